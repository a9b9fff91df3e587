// All of lessoncheck's colour, in one place: the terminal codes when the
// report goes to a terminal that wants them, else nothing; and the class
// page's colours, as CSS values.
#pragma once

#include "kinds.hpp"

#include <string>

namespace lessoncheck {

struct Colour {
    explicit Colour(bool on)
        : red(on ? "\x1b[31m" : ""), green(on ? "\x1b[32m" : ""), bold(on ? "\x1b[1m" : ""),
          plain(on ? "\x1b[0m" : "")
    {
    }
    std::string red, green, bold, plain;
};

// The class page's cell for a family of kinds: light backgrounds of hues
// far apart, each with a text colour dark enough to read on it.
struct PageColour {
    const char* background;
    const char* text;
};

inline PageColour page_colour(Family family)
{
    switch (family) {
    case Family::passed:
        return {"#cdebd0", "#14451c"};
    case Family::wrong_output:
        return {"#f5b8b1", "#5c140c"};
    case Family::whitespace:
        return {"#fbe7a1", "#4d3a00"};
    case Family::prompts:
        return {"#c6dcf7", "#0f3461"};
    case Family::limits:
        return {"#dcc3ee", "#3f1460"};
    case Family::not_run:
        break;
    }
    return {"#d6d6d6", "#262626"};
}

// The rest of the page: its text, lines, headings and boxes of screens, and
// a line that differs from the expected one.
struct PageColours {
    const char* text = "#1a1a1a";
    const char* background = "#ffffff";
    const char* muted = "#5a5a5a";
    const char* line = "#b9b9b9";
    const char* heading = "#eeeeee";
    const char* screen = "#f6f6f6";
    const char* differs = "#ffe0dc";
    const char* link = "#0b4f9c";
};

} // namespace lessoncheck

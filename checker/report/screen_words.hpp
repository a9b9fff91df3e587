// What two screens show differently, said exactly in a sentence or two:
// lines missing or added (lined up by runner::align_lines), lines whose
// numbers run otherwise than expected, and a line written over and over.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lessoncheck {

// "5,400".
std::string count_text(std::size_t count);

// What `expected` and `actual` (two screens or outputs) show differently,
// said so that a learner knows where to look: "One empty line is missing,
// after line 3.", "Your \"Count Down\" lines stop at 2, the expected ones
// at 1.", "After line 4 your screen shows one line 5,400 times: ...". ""
// where no more can be said than the first difference shows.
std::string screen_words(const std::string& expected, const std::string& actual);

// The shortest text that `line` repeats at least three times from its start,
// to its end or nearly (a last copy cut short), and how many times; times 0
// where it repeats none.
struct Repeated {
    std::string text;
    std::size_t times = 0;
};
Repeated repeated_text(const std::string& line);

// Whether the only lines `actual` lacks are empty ones, and it adds and
// changes none: every line there ends, but empty lines are missing. How
// many are missing, 0 where that is not so.
std::size_t missing_empty_lines(const std::string& expected, const std::string& actual);

// What the learner's own source has, for the hints that claim something of it: found by
// the engine from its tokens; `known` false where no source was handed in.
struct SourceFacts {
    bool known = false;
    bool has_int = false;    // a variable of a whole-number type: int, long, short, unsigned
    bool has_double = false; // double or float
    bool has_fixed = false;  // std::fixed
    bool has_loop = false;   // while, for or do
    std::size_t steps = 0;   // how many ++, -- and += stand in it
    std::vector<std::string> operators;  // each of + - * / that it has, once
    std::vector<std::string> texts;      // its string literals, as written between the quotes
    std::vector<std::string> loop_texts; // those of them inside a loop's body
};

// A hint for a wrong screen from what it shows and what the learner's source
// has, each claim checked against both: lines that run together, a whole
// number for a fraction in a program of ints, six decimals from std::fixed, a
// quoted text written otherwise, a line's last number worked out with another
// operator (one the program has) than the expected lines', a line written in a
// loop's body, lines that stop too soon or go on too long, every second line
// missing. `read_all_typed`: the terminal run read every one of the several
// lines the case types, so lines that stop too soon are not a loop that ended
// early. `typed`: all that the case types; lines that start late or run one value off are
// told so only where they are not prompts with a typed number. `one_change`: the words
// for the learner's one change from the lesson's program, where there is one, which take
// the place of lines told only by their values (they name the place). "" where none holds.
std::string observed_hint(const std::string& expected, const std::string& actual,
                          const SourceFacts& source, bool read_all_typed = false,
                          const std::string& typed = "", const std::string& one_change = "");

// A hint for a line that the expected screen shows once and yours more often, with
// other lines between them, whose label is a text inside a loop's body in the learner's
// source: it is written on every pass. "" where that is not so.
std::string line_in_loop_hint(const std::string& expected, const std::string& actual,
                              const SourceFacts& source);

// A hint for a screen that a loop flooded with one line: where the screen is right up
// to that line, which the expected screen shows once and then goes on to the next of
// its shape with other numbers, in a program with a loop. "" where that is not so.
std::string flood_hint(const std::string& expected, const std::string& actual,
                       const SourceFacts& source);

// A hint for the first line that differs, where its number (an average, a total) is
// worked out from the numbers `typed` (all that the case types) one way on the expected
// screen and another on yours, each way found by trying every run of the typed numbers
// and every near divisor: what yours adds or leaves out, what it divides by, in words.
// "" where the first line that differs is otherwise, where a word was typed that is no
// number, or where not exactly one way fits each.
std::string average_hint(const std::string& expected, const std::string& actual,
                         const std::string& typed);

} // namespace lessoncheck

// Text made safe for each kind of report file, and what a program or a
// compiler wrote made printable and cut to a size a report can hold.
#pragma once

#include "text.hpp"

#include <cstddef>
#include <string>

namespace lessoncheck {

// The most lines, and characters in a line, that a report shows of what a
// program or a compiler wrote; what is left out is counted.
constexpr std::size_t kMostLines = 40;
constexpr std::size_t kMostCharacters = 300;
// The most characters of a screen's line that every report shows (the
// terminal's, the files' and the class page's), and of a first difference's
// two lines past the column where they differ.
constexpr std::size_t kLineCharacters = 120;

// The first `most` characters of `line`, and how many more there were.
struct Kept {
    std::string text;
    std::size_t more = 0;
};
Kept first_characters(const std::string& line, std::size_t most);

// How many columns `text` takes on a screen: one each UTF-8 character.
std::size_t width(const std::string& text);

// `line` cut to `most` characters and made safe by
// `show` (printable, or text_report.hpp's visible), followed by how many
// characters were left out: how every report cuts a long line.
std::string cut_line(const std::string& line, std::size_t most = kLineCharacters,
                     std::string (*show)(const std::string&) = printable);

// How many characters of a first difference's line a report shows: up to
// kLineCharacters past `column`, where it differs, so that it is shown.
std::size_t difference_characters(std::size_t column);

// " … N more characters", or "" for none.
std::string more_characters(std::size_t count);

// "… N more lines", or "" for none.
std::string more_lines(std::size_t count);

// What a program or a compiler wrote, as a report shows it: printable, at
// most `most_lines` lines of at most `most_characters` characters, a cut
// told by how much was left out.
std::string shown(const std::string& text, std::size_t most_lines = kMostLines,
                  std::size_t most_characters = kMostCharacters);

// One CSV field: quoted, its quotes doubled, when it holds a comma, a
// semicolon, a quote, a carriage return or a line end; one that starts with
// =, +, -, @, a tab or a carriage return gets a ' first, so that a
// spreadsheet takes it as text, never as a formula.
std::string csv_field(const std::string& text);

// Text for an HTML page: &, <, > and " as entities.
std::string html_text(const std::string& text);

// A JSON string, quotes included: quotes, backslashes and control
// characters escaped, and a byte that is not UTF-8 as the text \xNN, so
// that the JSON is always UTF-8.
std::string json_text(const std::string& text);

} // namespace lessoncheck

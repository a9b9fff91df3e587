// Text as the checker reads it: UTF-8 characters, one decoder for every
// part, and what a program wrote made printable.
#pragma once

#include <cstddef>
#include <string>

namespace lessoncheck {

// The UTF-8 character at `at`: its code point and its size in bytes; size
// 0 where the bytes there are not one (a stray or missing continuation
// byte, an overlong form, a surrogate, past U+10FFFF, or the end of `text`).
struct Utf8Character {
    unsigned long code = 0;
    std::size_t size = 0;
};
Utf8Character utf8_at(const std::string& text, std::size_t at);

// A byte as the text \xNN: "\x1B" for 0x1b.
std::string hex(unsigned code);

// The size in bytes of the character at `at`: of its UTF-8 sequence, or 1
// for a byte that is not UTF-8.
std::size_t character_size(const std::string& text, std::size_t at);

// `text` with every byte that is not printable text shown as plain
// characters, so that nothing a program wrote can act on a terminal,
// a page or a spreadsheet: ESC as "␛" (the rest of its sequence follows as
// text), BEL as \a, CR as \r, NUL as \0, the other control characters
// (C0, DEL and C1) and bytes that are not UTF-8 as \xNN, and the
// characters that turn the direction of the text or break its line unseen
// (U+202E, U+2066, U+200F, U+2028, ...) as \uXXXX. Tabs, line ends and other
// UTF-8 characters stay as they are.
std::string printable(const std::string& text);

// A file name, a path or a case's name as printable shows it, on one line:
// a line end as \n and a tab as \t too, so that no name can start a line
// of a report of its own.
std::string printable_name(const std::string& name);

// True when `text` ends with `end`.
bool ends_with(const std::string& text, const std::string& end);

// `line` without its line end, if it has one.
std::string without_line_end(std::string line);

} // namespace lessoncheck

// The one UTF-8 decoder that every report and the JSON reader use.
#include "text.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Decoded {
    const char* what;
    std::string text;
    // Compared only when `size` is above 0, so the 0 in rejected rows is just a filler.
    unsigned long code;
    std::size_t size; // 0: not UTF-8
};

// The rejected rows sit at the limits of valid UTF-8: F4 90 80 80 would decode to 0x110000, one
// past the last code point, and C0 AF to 0x2F, which fits in one byte.
const std::vector<Decoded> kDecoded = {
    {"ASCII", "a", 0x61, 1},
    {"two bytes", "\xC3\xA9", 0xE9, 2},
    {"three bytes", "\xE2\x90\x9B", 0x241B, 3},
    {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
    {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
    {"an overlong form", "\xC0\xAF", 0, 0},
    {"an overlong three", "\xE0\x80\xAF", 0, 0},
    {"a surrogate", "\xED\xA0\x80", 0, 0},
    {"a stray continuation byte", "\x80", 0, 0},
    {"a missing continuation byte", "\xE2\x90", 0, 0},
    {"Latin-1", "\xE9t\xE9", 0, 0},
};

TEST(Text, DecodesUtf8)
{
    for (const Decoded& row : kDecoded) {
        const lessoncheck::Utf8Character decoded = lessoncheck::utf8_at(row.text, 0);
        EXPECT_EQ(decoded.size, row.size) << row.what;
        if (row.size > 0) {
            EXPECT_EQ(decoded.code, row.code) << row.what;
        }
        // Bytes that don't decode still count as one character of size 1: E2 90 expects 1, not 2.
        EXPECT_EQ(lessoncheck::character_size(row.text, 0), row.size == 0 ? 1U : row.size)
            << row.what;
    }
}

} // namespace

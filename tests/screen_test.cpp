// The screen model of the Windows side, on made-up bytes as a pseudo
// console sends them: text, line ends and escape sequences.
#include "screen.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Row {
    const char* what;
    const char* bytes;
    const char* shown;
};

const Row kRows[] = {
    {"lines", "n: 5\r\nfive\r\n", "n: 5\nfive\n"},
    {"a line end alone keeps the column", "ab\nc", "ab\n  c"},
    {"the console's first sequences show nothing",
     "\x1b[?25l\x1b[2J\x1b[m\x1b[H\x1b]0;C:\\runner-console.exe\a\x1b[?25h", ""},
    {"titles, colours and the cursor's visibility show nothing",
     "\x1b]0;bumpshow\a\x1b[?25l\x1b[1;32mok\x1b[m\x1b[?25h\x1b]0;title\x1b\\!", "ok!"},
    {"forward by its number, or by one", "a\x1b[3Cb\x1b[Cc", "a   b c"},
    {"a prompt's last space, written as forward, stays on the next line", "n:\x1b[1C\r\nfive",
     "n: \nfive"},
    {"the cursor's line reaches the cursor", "n:\x1b[1;4H", "n: "},
    {"forward over written cells keeps them", "abc\r\x1b[2Cx", "abx"},
    {"back, down, up and to a column", "abcd\x1b[3Dx\x1b[By\x1b[Az\x1b[6Gw", "axcz w\n  y"},
    {"to a place, its numbers 1 where left out", "\x1b[2;3Hx\x1b[Hy\x1b[;2Hz", "yz\n  x"},
    {"backspace and tab", "ab\b\bx\ty", "xb      y"},
    {"erase in the line: to its end, up to the cursor, all of it",
     "abcdef\x1b[4G\x1b[K\r\nabcdef\x1b[3G\x1b[1K\r\nabc\x1b[2K\r\n", "abc\n   def\n\n"},
    {"erase characters, amid the line and at its end",
     "abcdef\x1b[2G\x1b[2X\r\nabc\x1b[2G\x1b[2X\r\n", "a  def\na\n"},
    {"erase the screen", "ab\r\ncd\x1b[2J\x1b[Hx", "x"},
    {"erase from the cursor down", "ab\r\ncd\r\nef\x1b[2;2H\x1b[J", "ab\nc"},
};

TEST(Screen, ShowsWhatTheBytesWrite)
{
    for (const Row& row : kRows) {
        runner::Screen screen;
        screen.feed(row.bytes);
        EXPECT_EQ(screen.text(), row.shown) << row.what;
    }
}

// The console's output arrives in pieces that may split a sequence anywhere.
TEST(Screen, ShowsTheSameFedAByteAtATime)
{
    for (const Row& row : kRows) {
        runner::Screen screen;
        for (const char* c = row.bytes; *c != '\0'; ++c) {
            screen.feed(std::string(1, *c));
        }
        EXPECT_EQ(screen.text(), row.shown) << row.what;
    }
}

} // namespace

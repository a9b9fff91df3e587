/*
 * Cuts a finished input into the pieces typed at successive waits, and reads such an input whole
 * from standard input.
 */
#include "typed_input.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace lessoncheck {

std::vector<std::string> keys_of_input(const std::string& input)
{
    std::vector<std::string> keys;
    std::string line;
    for (const char c : input) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            keys.push_back(line + "\n");
            line.clear();
        }
        else if (c == '\x04') {
            // With nothing typed on the line, one Ctrl-D ends the input; after "2" it takes two
            // items, "2\x04" and then "\x04".
            if (!line.empty()) {
                keys.push_back(line + "\x04"); // handed over: the next Ctrl-D ends the input
            }
            keys.push_back("\x04");
            line.clear();
        }
        else {
            line += c;
        }
    }
    // An input that ends in a line end, or is empty, leaves nothing here, so no Ctrl-D is added
    // for it.
    if (!line.empty()) {
        keys.push_back(line + "\x04");
        keys.push_back("\x04");
    }
    return keys;
}

std::string whole_standard_input()
{
    std::string input;
    char buffer[4096];
    while (true) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, stdin);
        input.append(buffer, count);
        // A short count means the end or an error, which ferror tells apart below.
        if (count < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(stdin)) {
        throw std::runtime_error(std::string("cannot read standard input: ") +
                                 std::strerror(errno));
    }
    return input;
}

} // namespace lessoncheck

// What a terminal shows, rebuilt from the text and escape sequences that a
// Windows pseudo console sends: the cells that were written, and the
// cursor. Makes no system call, so it is built and tested everywhere.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace runner {

class Screen {
  public:
    // The next bytes that the console sent; an escape sequence may be split
    // between two of them.
    void feed(const std::string& bytes);

    // The lines as a POSIX terminal's screen would give them: each line up
    // to its last written cell, and the cursor's line up to the cursor, so
    // that a prompt's last space counts.
    std::string text() const;

  private:
    void step(char c);
    std::size_t number(std::size_t index, std::size_t otherwise) const;
    void command(char final);
    void erase_line(std::size_t how);
    std::string& line();
    char& cell();

    enum class State { text, escape, csi, osc };
    State state_ = State::text;
    std::string parameters_;
    std::vector<std::string> rows_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
};

} // namespace runner

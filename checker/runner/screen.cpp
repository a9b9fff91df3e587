#include "screen.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

namespace runner {

void Screen::feed(const std::string& bytes)
{
    for (const char c : bytes) {
        step(c);
    }
}

std::string Screen::text() const
{
    std::size_t last = row_;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        if (rows_[r].find_first_not_of('\0') != std::string::npos) {
            last = std::max(last, r);
        }
    }
    std::string shown;
    for (std::size_t r = 0; r <= last; ++r) {
        std::string line = r < rows_.size() ? rows_[r] : "";
        line.erase(line.find_last_not_of('\0') + 1);
        if (r == row_ && line.size() < column_) {
            line.resize(column_, ' ');
        }
        std::replace(line.begin(), line.end(), '\0', ' ');
        shown += line;
        if (r < last) {
            shown += '\n';
        }
    }
    return shown;
}

void Screen::step(char c)
{
    if (state_ == State::escape) {
        state_ = c == '[' ? State::csi : c == ']' ? State::osc : State::text;
        parameters_.clear();
        return;
    }
    if (state_ == State::osc) { // a window title: up to BEL or ESC
        if (c == '\a' || c == '\x1b') {
            state_ = c == '\x1b' ? State::escape : State::text;
        }
        return;
    }
    if (state_ == State::csi) {
        if ((c >= '0' && c <= '9') || c == ';' || c == '?') {
            parameters_ += c;
        }
        else {
            command(c);
            state_ = State::text;
        }
        return;
    }
    switch (c) {
    case '\x1b':
        state_ = State::escape;
        break;
    case '\r':
        column_ = 0;
        break;
    case '\n':
        ++row_;
        break;
    case '\b':
        column_ = column_ > 0 ? column_ - 1 : 0;
        break;
    case '\t':
        column_ = (column_ / 8 + 1) * 8;
        break;
    case '\a':
        break;
    default:
        cell() = c;
        ++column_;
    }
}

// The sequence's number at `index` (from 0), or `otherwise` where it has none.
std::size_t Screen::number(std::size_t index, std::size_t otherwise) const
{
    std::size_t start = parameters_.find_first_not_of('?');
    for (std::size_t i = 0; i < index && start != std::string::npos; ++i) {
        start = parameters_.find(';', start);
        start = start == std::string::npos ? start : start + 1;
    }
    if (start == std::string::npos || start >= parameters_.size() || parameters_[start] == ';') {
        return otherwise;
    }
    return static_cast<std::size_t>(std::stoul(parameters_.substr(start)));
}

void Screen::command(char final)
{
    switch (final) {
    case 'C': // forward: how the console writes spaces, so blank cells become spaces
        for (std::size_t i = 0, n = number(0, 1); i < n; ++i, ++column_) {
            if (cell() == '\0') {
                cell() = ' ';
            }
        }
        break;
    case 'D': // back
        column_ -= std::min(column_, number(0, 1));
        break;
    case 'A': // up
        row_ -= std::min(row_, number(0, 1));
        break;
    case 'B': // down
        row_ += number(0, 1);
        break;
    case 'G': // to a column
        column_ = number(0, 1) - 1;
        break;
    case 'H': // to a place
    case 'f':
        row_ = number(0, 1) - 1;
        column_ = number(1, 1) - 1;
        break;
    case 'K': // erase in the line
        erase_line(number(0, 0));
        break;
    case 'X': // erase characters
        for (std::size_t i = 0; i < number(0, 1); ++i) {
            line().resize(std::max(line().size(), column_ + i + 1), '\0');
            line()[column_ + i] = '\0';
        }
        break;
    case 'J': // erase in the screen
        if (number(0, 0) == 2) {
            rows_.clear();
        }
        else if (number(0, 0) == 0) {
            erase_line(0);
            rows_.resize(std::min(rows_.size(), row_ + 1));
        }
        break;
    default: // colours, the cursor's visibility and modes: nothing on the screen
        break;
    }
}

void Screen::erase_line(std::size_t how)
{
    std::string& here = line();
    if (how == 0) {
        here.resize(std::min(here.size(), column_));
    }
    else if (how == 1) {
        std::fill(here.begin(),
                  here.begin() + static_cast<std::ptrdiff_t>(std::min(here.size(), column_ + 1)),
                  '\0');
    }
    else {
        here.clear();
    }
}

std::string& Screen::line()
{
    if (rows_.size() <= row_) {
        rows_.resize(row_ + 1);
    }
    return rows_[row_];
}

char& Screen::cell()
{
    std::string& here = line();
    if (here.size() <= column_) {
        here.resize(column_ + 1, '\0');
    }
    return here[column_];
}

} // namespace runner

#include "screen_words.hpp"

#include "formats.hpp"
#include "judge.hpp"
#include "line_alignment.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <utility>
#include <vector>

namespace lessoncheck {

namespace {

using runner::AlignedRow;
using runner::kNoLine;

// The most characters of a line that a sentence quotes.
constexpr std::size_t kQuoted = 60;

// The most numbers of a list said one by one.
constexpr std::size_t kListed = 4;

bool is_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool is_alnum(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// A line as a sentence quotes it: without its line end, printable, cut.
std::string quoted(const std::string& line)
{
    const Kept kept = first_characters(without_line_end(line), kQuoted);
    return "\"" + printable(kept.text) + (kept.more > 0 ? "\xE2\x80\xA6" : "") + "\"";
}

// Where each number in `line` is (a minus sign, digits, a point and more
// digits), as [begin, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>> numbers_in(const std::string& line)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = 0; i < line.size();) {
        const bool starts = i == 0 || !is_alnum(line[i - 1]);
        const bool minus = line[i] == '-' && i + 1 < line.size() && is_digit(line[i + 1]);
        if (!starts || !(minus || is_digit(line[i]))) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        i += minus ? 1 : 0;
        while (i < line.size() && is_digit(line[i])) {
            ++i;
        }
        if (i + 1 < line.size() && line[i] == '.' && is_digit(line[i + 1])) {
            for (++i; i < line.size() && is_digit(line[i]); ++i) {
            }
        }
        found.emplace_back(begin, i);
    }
    return found;
}

// The numbers in `line`, as written.
std::vector<std::string> numbers_of(const std::string& line)
{
    std::vector<std::string> numbers;
    for (const auto& [begin, end] : numbers_in(line)) {
        numbers.push_back(line.substr(begin, end - begin));
    }
    return numbers;
}

bool has_fraction(const std::string& number)
{
    return number.find('.') != std::string::npos;
}

// A line with each number in it as "#": lines of one shape differ only in
// their numbers.
std::string shape_of(const std::string& line)
{
    std::string shape;
    std::size_t at = 0;
    for (const auto& [begin, end] : numbers_in(line)) {
        shape += line.substr(at, begin - at) + "#";
        at = end;
    }
    return shape + line.substr(at);
}

// How the lines of one shape are named and each shown in a sentence: where
// one number alone differs among them, at the end after a label, by the
// label and that number ("Count Down" and "2" for "Count Down = 2"); else
// by the line with "…" for each number that differs, and the whole line.
struct Naming {
    std::string name;
    bool number_alone = false;
};

Naming naming_of(const std::vector<std::string>& lines)
{
    const std::string first = without_line_end(lines.front());
    const auto numbers = numbers_in(first);
    std::vector<bool> varies(numbers.size(), false);
    for (const std::string& line : lines) {
        const std::string text = without_line_end(line);
        const auto others = numbers_in(text);
        for (std::size_t k = 0; k < numbers.size() && k < others.size(); ++k) {
            varies[k] = varies[k] ||
                        first.compare(numbers[k].first, numbers[k].second - numbers[k].first, text,
                                      others[k].first, others[k].second - others[k].first) != 0;
        }
    }
    std::string name;
    std::size_t at = 0;
    std::size_t varying = 0;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        name += first.substr(at, (varies[k] ? numbers[k].first : numbers[k].second) - at);
        name += varies[k] ? "\xE2\x80\xA6" : "";
        at = numbers[k].second;
        varying += varies[k] ? 1u : 0u;
    }
    std::string rest = first.substr(at);
    const bool last_varies =
        !numbers.empty() && varies.back() && rest.find_first_not_of(' ') == std::string::npos;
    if (varying == 1 && last_varies) {
        std::string label = first.substr(0, numbers.back().first);
        const std::size_t kept = label.find_last_not_of(" =:");
        if (kept != std::string::npos && kept + 1 < label.size() &&
            label.find_first_of("=:", kept) != std::string::npos) {
            label.erase(kept + 1);
            return {printable(first_characters(label, kQuoted).text), true};
        }
    }
    name += rest;
    return {printable(first_characters(name, kQuoted).text), false};
}

std::string shown_as(const Naming& naming, const std::string& line)
{
    const std::string text = without_line_end(line);
    const auto numbers = numbers_in(text);
    if (naming.number_alone && !numbers.empty()) {
        return text.substr(numbers.back().first, numbers.back().second - numbers.back().first);
    }
    return printable(first_characters(text, kQuoted).text);
}

// "6, 4, 2", or with more than kListed: "9, 7, 5, …, 1".
std::string listed(const Naming& naming, const std::vector<std::string>& lines)
{
    std::string list;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines.size() > kListed && i == kListed - 1) {
            list += ", \xE2\x80\xA6, " + shown_as(naming, lines.back());
            break;
        }
        list += (i == 0 ? "" : ", ") + shown_as(naming, lines[i]);
    }
    return list;
}

bool starts_with(const std::vector<std::string>& whole, const std::vector<std::string>& part)
{
    return part.size() < whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

bool ends_with(const std::vector<std::string>& whole, const std::vector<std::string>& part)
{
    return part.size() < whole.size() &&
           std::equal(part.begin(), part.end(), whole.end() - static_cast<long>(part.size()));
}

// Whether `fewer` is `more` with one line taken out; which, in `at`.
bool one_taken_out(const std::vector<std::string>& more, const std::vector<std::string>& fewer,
                   std::size_t& at)
{
    if (fewer.size() + 1 != more.size()) {
        return false;
    }
    at = 0;
    while (at < fewer.size() && fewer[at] == more[at]) {
        ++at;
    }
    return std::equal(fewer.begin() + static_cast<long>(at), fewer.end(),
                      more.begin() + static_cast<long>(at) + 1);
}

// Every second line of `lines`, from the first or from the second.
std::vector<std::string> every_second(const std::vector<std::string>& lines, std::size_t from)
{
    std::vector<std::string> kept;
    for (std::size_t i = from; i < lines.size(); i += 2) {
        kept.push_back(lines[i]);
    }
    return kept;
}

// Where the lines of one shape (as many on both screens, three at least) have the same
// numbers but one, which runs on the expected lines and stands still on yours: "the
// second number is 7 every time, where the expected ones run 1, 2, 3, …, 9."; "" where
// that is not so.
std::string still_number(const std::vector<std::string>& expected,
                         const std::vector<std::string>& actual)
{
    if (expected.size() != actual.size() || expected.size() < 3) {
        return "";
    }
    std::size_t place = std::string::npos;
    std::vector<std::string> running;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const std::vector<std::string> theirs = numbers_of(expected[k]);
        const std::vector<std::string> mine = numbers_of(actual[k]);
        if (theirs.size() != mine.size()) {
            return "";
        }
        for (std::size_t n = 0; n < theirs.size(); ++n) {
            if (theirs[n] == mine[n] || n == place) {
                continue;
            }
            if (place != std::string::npos) {
                return "";
            }
            place = n;
        }
        if (place == std::string::npos || place >= theirs.size() ||
            numbers_of(actual[0])[place] != mine[place]) {
            return "";
        }
        running.push_back(theirs[place]);
    }
    if (std::count(running.begin(), running.end(), running.front()) > 1) {
        return "";
    }
    const char* const ordinals[] = {"first", "second", "third", "fourth"};
    const std::string which = place < 4 ? std::string(ordinals[place]) + " number"
                                        : "number " + std::to_string(place + 1);
    std::string list;
    for (std::size_t k = 0; k < running.size(); ++k) {
        if (running.size() > kListed && k == kListed - 1) {
            list += ", \xE2\x80\xA6, " + running.back();
            break;
        }
        list += (k == 0 ? "" : ", ") + running[k];
    }
    return "the " + which + " is " + numbers_of(actual[0])[place] +
           " every time, where the expected ones run " + list + ".";
}

// Where each of `actual`'s lines is the expected one at its place with one whole number
// the same amount apart in every line, that amount (yours less theirs); else 0.
long long same_offset(const std::vector<std::string>& expected,
                      const std::vector<std::string>& actual)
{
    if (expected.size() != actual.size() || expected.size() < 2) {
        return 0;
    }
    long long off = 0;
    std::size_t place = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> theirs = numbers_of(expected[i]);
        const std::vector<std::string> mine = numbers_of(actual[i]);
        if (theirs.size() != mine.size() || shape_of(expected[i]) != shape_of(actual[i])) {
            return 0;
        }
        std::size_t differ = 0;
        for (std::size_t k = 0; k < theirs.size(); ++k) {
            if (theirs[k] == mine[k]) {
                continue;
            }
            // Whole numbers of a few digits: a loop's values, not a worked-out fraction.
            if (++differ > 1 || has_fraction(theirs[k]) || has_fraction(mine[k]) ||
                theirs[k].size() > 9 || mine[k].size() > 9) {
                return 0;
            }
            const long long by = std::stoll(mine[k]) - std::stoll(theirs[k]);
            if ((off != 0 && (by != off || k != place)) || by == 0) {
                return 0;
            }
            off = by;
            place = k;
        }
        if (differ == 0) {
            return 0;
        }
    }
    return off;
}

// How the lines of one shape run on the two screens, in a sentence; "" where
// they do not run in one of the ways said here.
std::string sequence_words(const std::vector<std::string>& expected,
                           const std::vector<std::string>& actual)
{
    std::vector<std::string> both = expected;
    both.insert(both.end(), actual.begin(), actual.end());
    const Naming naming = naming_of(both);
    const std::string yours = "Your \"" + naming.name + "\" lines ";
    const auto show = [&naming](const std::string& line) { return shown_as(naming, line); };
    std::size_t at = 0;
    if (starts_with(expected, actual)) {
        return yours + "stop at " + show(actual.back()) + ", the expected ones at " +
               show(expected.back()) + ".";
    }
    if (starts_with(actual, expected)) {
        const std::vector<std::string> more(actual.begin() + static_cast<long>(expected.size()),
                                            actual.end());
        return yours + "go on past " + show(expected.back()) + ": " +
               (more.size() == 1 ? "one more, " : count_text(more.size()) + " more, ") +
               listed(naming, more) + ".";
    }
    if (ends_with(expected, actual)) {
        return yours + "start at " + show(actual.front()) + ", the expected ones at " +
               show(expected.front()) + ".";
    }
    if (ends_with(actual, expected)) {
        const std::size_t more = actual.size() - expected.size();
        return yours + "start at " + show(actual.front()) + ": " +
               (more == 1 ? "one more" : count_text(more) + " more") +
               " before the expected first one, " + show(expected.front()) + ".";
    }
    const bool shifted = actual.size() == expected.size() && actual.size() >= 2 &&
                         (std::equal(actual.begin() + 1, actual.end(), expected.begin()) ||
                          std::equal(expected.begin() + 1, expected.end(), actual.begin()));
    if (shifted) {
        return yours + "run from " + show(actual.front()) + " to " + show(actual.back()) +
               ", the expected ones from " + show(expected.front()) + " to " +
               show(expected.back()) + ".";
    }
    const long long off = same_offset(expected, actual);
    if (off != 0) {
        const unsigned long long by = static_cast<unsigned long long>(off < 0 ? -off : off);
        return yours + "show " + listed(naming, actual) + ", each " + std::to_string(by) +
               (off < 0 ? " less" : " more") + " than the expected ones, " +
               listed(naming, expected) + ".";
    }
    if (expected.size() >= 4 &&
        (actual == every_second(expected, 0) || actual == every_second(expected, 1))) {
        return "Every second one of the \"" + naming.name + "\" lines is missing: yours show " +
               listed(naming, actual) + ", the expected ones " + listed(naming, expected) + ".";
    }
    if (one_taken_out(expected, actual, at)) {
        return "One of the \"" + naming.name + "\" lines is missing: " + show(expected[at]) +
               ", after " + show(expected[at - 1]) + ".";
    }
    if (one_taken_out(actual, expected, at)) {
        return yours + "have one more, " + show(actual[at]) + ", after " + show(actual[at - 1]) +
               ".";
    }
    const std::string still = still_number(expected, actual);
    return still.empty() ? "" : "In your \"" + naming.name + "\" lines " + still;
}

// The first shape of the expected lines whose lines differ between the two
// screens, where each has one at least and one has two or more, in words.
std::string number_words(const std::vector<std::string>& expected,
                         const std::vector<std::string>& actual)
{
    std::vector<std::string> expected_shapes;
    for (const std::string& line : expected) {
        expected_shapes.push_back(shape_of(line));
    }
    std::vector<std::string> actual_shapes;
    for (const std::string& line : actual) {
        actual_shapes.push_back(shape_of(line));
    }
    std::vector<std::string> tried;
    for (const std::string& shape : expected_shapes) {
        if (shape.find('#') == std::string::npos ||
            std::find(tried.begin(), tried.end(), shape) != tried.end()) {
            continue;
        }
        tried.push_back(shape);
        std::vector<std::string> left;
        std::vector<std::string> right;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (expected_shapes[i] == shape) {
                left.push_back(expected[i]);
            }
        }
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (actual_shapes[i] == shape) {
                right.push_back(actual[i]);
            }
        }
        if (left == right || right.empty() || std::max(left.size(), right.size()) < 2) {
            continue;
        }
        const std::string words = sequence_words(left, right);
        if (!words.empty()) {
            return words;
        }
    }
    return "";
}

// "after line 3", "at the start", by how many lines of yours come before.
std::string after_line(std::size_t before)
{
    return before == 0 ? "at the start" : "after line " + std::to_string(before);
}

// "One line", "3 lines".
std::string lines_text(std::size_t count, const std::string& what = "line")
{
    return (count == 1 ? "One " + what : count_text(count) + " " + what + "s");
}

} // namespace

std::string count_text(std::size_t count)
{
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

Repeated repeated_text(const std::string& line)
{
    const std::size_t most = std::min<std::size_t>(line.size() / 3, 200);
    for (std::size_t length = 1; length <= most; ++length) {
        if (line.compare(length, line.size() - length, line, 0, line.size() - length) == 0) {
            return {line.substr(0, length), line.size() / length};
        }
    }
    return {};
}

std::size_t missing_empty_lines(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> left = runner::lines_of(expected);
    const std::vector<std::string> right = runner::lines_of(actual);
    if (left == right || (!actual.empty() && actual.back() != '\n')) {
        return 0;
    }
    std::size_t missing = 0;
    for (const AlignedRow& row : runner::align_lines(left, right)) {
        if (row.same) {
            continue;
        }
        if (row.actual != kNoLine || left[row.expected] != "\n") {
            return 0;
        }
        missing += row.expected_times;
    }
    return missing;
}

std::string screen_words(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> left = runner::lines_of(expected);
    const std::vector<std::string> right = runner::lines_of(actual);
    const std::vector<AlignedRow> rows = runner::align_lines(left, right);
    std::size_t missing = 0;
    std::size_t added = 0;
    std::size_t changed = 0;
    bool all_missing_empty = true;
    std::size_t before_first = 0; // lines of yours before the first row that differs
    std::size_t seen = 0;
    const AlignedRow* first = nullptr;
    const AlignedRow* flood = nullptr;
    for (const AlignedRow& row : rows) {
        if (!row.same) {
            if (first == nullptr) {
                first = &row;
                before_first = seen;
            }
            if (row.expected != kNoLine && row.actual != kNoLine) {
                ++changed;
            }
            else if (row.expected != kNoLine) {
                missing += row.expected_times;
                all_missing_empty = all_missing_empty && left[row.expected] == "\n";
            }
            else {
                added += row.actual_times;
            }
            if (flood == nullptr && row.actual_times >= runner::kRepeatedRows) {
                flood = &row;
            }
        }
        seen += row.actual_times;
    }
    if (first == nullptr) {
        return "";
    }
    // A flood is the story: what else differs is what it pushed aside.
    if (flood != nullptr) {
        // The whole run, with any copies of the line that line up with the expected screen's.
        std::size_t begin = flood->actual;
        while (begin > 0 && right[begin - 1] == right[flood->actual]) {
            --begin;
        }
        std::size_t end = flood->actual + flood->actual_times;
        while (end < right.size() && right[end] == right[flood->actual]) {
            ++end;
        }
        return "Your screen shows this line " + count_text(end - begin) +
               " times: " + quoted(right[flood->actual]) + ".";
    }
    if (!right.empty()) {
        const Repeated repeated = repeated_text(without_line_end(right.back()));
        if (repeated.times >= runner::kRepeatedRows && right.back().size() > kQuoted) {
            return "Your screen ends with this text " + count_text(repeated.times) +
                   " times over: " + quoted(repeated.text) + ".";
        }
    }
    const std::string words = number_words(left, right);
    if (!words.empty() || changed > 0) {
        return words;
    }
    if (added == 0) {
        return all_missing_empty
                   ? lines_text(missing, "empty line") + (missing == 1 ? " is" : " are") +
                         " missing, " + (missing == 1 ? "" : "the first ") +
                         after_line(before_first) + "."
                   : lines_text(missing) + (missing == 1 ? " is" : " are") + " missing, " +
                         (missing == 1 ? "" : "the first ") + after_line(before_first) + ": " +
                         quoted(left[first->expected]) + ".";
    }
    if (missing == 0) {
        const bool at_end = before_first + added == right.size();
        const std::string where = at_end && added == 1 ? "at the end" : after_line(before_first);
        return (added == 1 ? "One more line " : count_text(added) + " more lines, the first ") +
               where + ": " + quoted(right[first->actual]) + ".";
    }
    return "";
}

} // namespace lessoncheck

namespace lessoncheck {

namespace {

// The lines of `text` without their line ends.
std::vector<std::string> bare_lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (const std::string& line : runner::lines_of(text)) {
        lines.push_back(without_line_end(line));
    }
    return lines;
}

std::size_t decimals_of(const std::string& number)
{
    const std::size_t point = number.find('.');
    return point == std::string::npos ? 0 : number.size() - point - 1;
}

// Lines k, k+1, ... of `expected` written as one line of yours, each followed by `joint`
// (the last one's optional): how many, 0 where that is not so.
std::size_t lines_run_together(const std::vector<std::string>& expected, std::size_t k,
                               const std::string& line)
{
    for (const std::string joint : {" ", "", "\t", ", "}) {
        std::string together;
        for (std::size_t n = 0; k + n < expected.size(); ++n) {
            together += (n > 0 ? joint : std::string()) + expected[k + n];
            if (together.size() > line.size()) {
                break;
            }
            if (n > 0 && !expected[k + n].empty() &&
                (line == together || line == together + joint)) {
                return n + 1;
            }
        }
    }
    return 0;
}

// The word (between spaces) around [begin, end) of `line`.
std::string words_around(const std::string& line, std::size_t begin, std::size_t end)
{
    while (begin > 0 && line[begin - 1] != ' ') {
        --begin;
    }
    while (end < line.size() && line[end] != ' ') {
        ++end;
    }
    return line.substr(begin, end - begin);
}

// Where two lines with the same numbers differ in their text: the words around the
// difference, the expected one's and yours; empty where they differ in spaces only.
std::pair<std::string, std::string> text_difference(const std::string& expected,
                                                    const std::string& yours)
{
    std::size_t prefix = 0;
    while (prefix < expected.size() && prefix < yours.size() && expected[prefix] == yours[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < expected.size() - prefix && suffix < yours.size() - prefix &&
           expected[expected.size() - 1 - suffix] == yours[yours.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::string theirs = expected.substr(prefix, expected.size() - prefix - suffix);
    const std::string mine = yours.substr(prefix, yours.size() - prefix - suffix);
    const auto spaces = [](const std::string& text) {
        return text.find_first_not_of(" \t") == std::string::npos;
    };
    if (spaces(theirs) && spaces(mine)) {
        return {};
    }
    return {words_around(expected, prefix, expected.size() - suffix),
            words_around(yours, prefix, yours.size() - suffix)};
}

// How many characters to change, add or take out to make `a` into `b`, counted up to `most` + 1.
std::size_t edits_between(const std::string& a, const std::string& b, std::size_t most)
{
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) {
        return most + 1;
    }
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0u : 1u)});
            diagonal = above;
        }
    }
    return std::min(row[b.size()], most + 1);
}

bool inside_any(const std::vector<std::string>& texts, const std::string& part)
{
    return !part.empty() && std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(part) != std::string::npos;
    });
}

// The part of `line` before its first number, spaces and ": =" at its end left out.
std::string label_of(const std::string& line)
{
    const auto numbers = numbers_in(line);
    std::string label = numbers.empty() ? line : line.substr(0, numbers.front().first);
    const std::size_t kept = label.find_last_not_of(" :=");
    label.erase(kept == std::string::npos ? 0 : kept + 1);
    return label;
}

std::string times_text(std::size_t count)
{
    return count == 1 ? "once" : count == 2 ? "twice" : count_text(count) + " times";
}

// The ways a line's last number can be worked out from the two before it.
struct Working {
    const char* token; // the operator in the source; "" for a number itself
    const char* shown; // "7 + 1"
    const char* doing; // "adds"
    int which = 0;     // for a number itself: 1 the first, 2 the second
};

const Working kWorkings[] = {
    {"+", "+", "adds", 0},
    {"-", "-", "subtracts", 0},
    {"*", "x", "multiplies", 0},
    {"/", "/", "divides", 0},
    {"", "", "is the second number itself", 2},
    {"", "", "is the first number itself", 1},
};

bool works_out(const Working& working, long long x, long long y, long long result)
{
    switch (working.token[0]) {
    case '+':
        return x + y == result;
    case '-':
        return x - y == result;
    case '*':
        return x * y == result;
    case '/':
        return y != 0 && x % y == 0 && x / y == result;
    default:
        return (working.which == 1 ? x : y) == result;
    }
}

// Lines of one shape, three whole numbers or more, that differ only in the last: where every
// expected one is the two before it worked out one way and every one of yours another way
// (and the source has that operator), in words.
std::string calculation_words(const std::vector<std::string>& expected,
                              const std::vector<std::string>& actual, const SourceFacts& source)
{
    std::vector<std::vector<long long>> theirs, mine;
    for (std::size_t k = 0; k < expected.size() && k < actual.size(); ++k) {
        const std::vector<std::string> e = numbers_of(expected[k]);
        const std::vector<std::string> a = numbers_of(actual[k]);
        if (e == a) {
            continue;
        }
        if (shape_of(expected[k]) != shape_of(actual[k]) || e.size() < 3 || a.size() != e.size() ||
            !std::equal(e.begin(), e.end() - 1, a.begin())) {
            return "";
        }
        const auto whole = [](const std::vector<std::string>& numbers) {
            std::vector<long long> values;
            for (std::size_t n = numbers.size() - 3; n < numbers.size(); ++n) {
                if (has_fraction(numbers[n]) || numbers[n].size() > 9) {
                    return std::vector<long long>();
                }
                values.push_back(std::stoll(numbers[n]));
            }
            return values;
        };
        theirs.push_back(whole(e));
        mine.push_back(whole(a));
        if (theirs.back().empty() || mine.back().empty()) {
            return "";
        }
    }
    if (theirs.size() < 2) {
        return "";
    }
    const auto way_of = [](const std::vector<std::vector<long long>>& lines) -> const Working* {
        for (const Working& working : kWorkings) {
            if (std::all_of(lines.begin(), lines.end(), [&](const std::vector<long long>& line) {
                    return works_out(working, line[0], line[1], line[2]);
                })) {
                return &working;
            }
        }
        return nullptr;
    };
    const Working* expected_way = way_of(theirs);
    const Working* your_way = way_of(mine);
    if (expected_way == nullptr || your_way == nullptr || expected_way == your_way ||
        expected_way->which != 0 ||
        (your_way->which == 0 && !inside_any(source.operators, your_way->token))) {
        return "";
    }
    const std::vector<long long>& first = mine.front();
    const std::string yours = your_way->which == 0
                                  ? std::to_string(first[0]) + " " + your_way->shown + " " +
                                        std::to_string(first[1]) + " = " + std::to_string(first[2])
                                  : std::to_string(first[2]);
    return "Your lines' last number is not worked out as the expected ones': yours " +
           std::string(your_way->doing) + " (" + yours + ") where the expected one " +
           std::string(expected_way->doing) + " (" + std::to_string(first[0]) + " " +
           expected_way->shown + " " + std::to_string(first[1]) + " = " +
           std::to_string(theirs.front()[2]) + "). Look at the calculation in your output line.";
}

// The numbers typed, in order, as written; none where anything else was typed (a read that
// fails is beyond what the numbers can tell).
std::vector<std::string> typed_numbers(const std::string& typed)
{
    std::vector<std::string> numbers;
    std::size_t at = 0;
    while ((at = typed.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
        const std::size_t end = std::min(typed.find_first_of(" \t\r\n", at), typed.size());
        const std::string word = typed.substr(at, end - at);
        char* after = nullptr;
        const double value = std::strtod(word.c_str(), &after);
        // As std::cin reads a number: no hexadecimal, no "inf".
        if (after != word.c_str() + word.size() || !std::isfinite(value) ||
            word.find_first_of("xXpP") != std::string::npos) {
            return {};
        }
        numbers.push_back(word);
        at = end;
    }
    return numbers;
}

// A number worked out from the numbers typed: typed[first, last) added up and divided
// by `divisor`, in whole numbers where `whole` (an int divided by an int).
struct Mean {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t divisor = 1;
    bool whole = false;
};

double value_of(const Mean& mean, const std::vector<double>& values)
{
    double total = 0;
    for (std::size_t k = mean.first; k < mean.last; ++k) {
        total += values[k];
    }
    const double value = total / static_cast<double>(mean.divisor);
    return mean.whole ? std::trunc(value) : value;
}

// Whether `printed` is `value` written with as many decimals as it has.
bool prints_as(const std::string& printed, double value)
{
    std::ostringstream written;
    written << std::fixed << std::setprecision(static_cast<int>(decimals_of(printed))) << value;
    const std::string text = written.str();
    return text == printed || (text == "-" + printed && std::fabs(value) < 1);
}

// The ways of working `printed` out from the typed numbers: every run of them added up and
// divided by their count, by one less or one more, by 1 (a total), in whole numbers or not.
std::vector<Mean> means_giving(const std::string& printed, const std::vector<double>& values,
                               bool whole_numbers_typed)
{
    std::vector<Mean> found;
    for (std::size_t first = 0; first < values.size(); ++first) {
        for (std::size_t last = first + 1; last <= values.size(); ++last) {
            const std::size_t count = last - first;
            for (const std::size_t divisor : {count, count - 1, count + 1, std::size_t{1}}) {
                for (const bool whole : {false, true}) {
                    const Mean mean{first, last, divisor, whole};
                    if (divisor == 0 || (whole && !whole_numbers_typed) ||
                        !prints_as(printed, value_of(mean, values))) {
                        continue;
                    }
                    if (std::none_of(found.begin(), found.end(), [&](const Mean& other) {
                            return other.first == first && other.last == last &&
                                   other.divisor == divisor && other.whole == whole;
                        })) {
                        found.push_back(mean);
                    }
                }
            }
        }
    }
    return found;
}

std::size_t apart(std::size_t a, std::size_t b)
{
    return a > b ? a - b : b - a;
}

// Whether `mean` divides against its count as the expected one does against its own.
bool same_divisor(const Mean& mean, const Mean& expected)
{
    return mean.divisor + (expected.last - expected.first) ==
           expected.divisor + (mean.last - mean.first);
}

// How far `mean` is from the expected one: each number added or left out at either
// end, another divisor, whole numbers.

std::size_t distance_of(const Mean& mean, const Mean& expected)
{
    return apart(mean.first, expected.first) + apart(mean.last, expected.last) +
           (same_divisor(mean, expected) ? 0u : 1u) + (mean.whole ? 1u : 0u);
}

// "80 + 85", with "…" for the middle of a long run.
std::string sum_text(const Mean& mean, const std::vector<std::string>& typed)
{
    std::string sum;
    const std::size_t count = mean.last - mean.first;
    for (std::size_t k = mean.first; k < mean.last; ++k) {
        if (count > 6 && k == mean.first + 2) {
            sum += " + \xE2\x80\xA6";
            k = mean.last - 2;
            continue;
        }
        sum += (k == mean.first ? "" : " + ") + typed[k];
    }
    return sum;
}

// "(80 + 85) / 2", "80 + 85 + 90, not divided", "85 alone".
std::string working_text(const Mean& mean, const std::vector<std::string>& typed)
{
    const std::size_t count = mean.last - mean.first;
    if (mean.divisor == 1) {
        return count == 1 ? typed[mean.first] + " alone" : sum_text(mean, typed) + ", not divided";
    }
    const std::string sum = count == 1 ? sum_text(mean, typed) : "(" + sum_text(mean, typed) + ")";
    return sum + " / " + std::to_string(mean.divisor) + (mean.whole ? " in whole numbers" : "");
}

// "80", "80 and 85", "80, 85 and 90".
std::string and_list(const std::vector<std::string>& typed, std::size_t first, std::size_t last)
{
    std::string list;
    for (std::size_t k = first; k < last; ++k) {
        list += (k == first ? "" : k + 1 == last ? " and " : ", ") + typed[k];
    }
    return list;
}

// A line's number that the expected screen works out from the typed numbers (their average,
// say) and that yours works out from them otherwise, each way found by trying them all:
// what yours adds or leaves out, what it divides by, in words. "" where either is not so
// found, or more than one way fits.
std::string mean_words(const std::string& label, const std::string& theirs, const std::string& mine,
                       const std::vector<std::string>& typed)
{
    if (typed.size() < 2 || typed.size() > 200) {
        return "";
    }
    std::vector<double> values;
    bool whole_numbers = true;
    for (const std::string& number : typed) {
        values.push_back(std::strtod(number.c_str(), nullptr));
        whole_numbers = whole_numbers && !has_fraction(number);
    }
    std::vector<Mean> expected_ways;
    // Divided by its count, or by a count typed apart from the numbers added.
    const auto typed_divisor = [&values](const Mean& mean) {
        for (std::size_t k = 0; k < values.size(); ++k) {
            if ((k < mean.first || k >= mean.last) &&
                values[k] == static_cast<double>(mean.divisor)) {
                return true;
            }
        }
        return false;
    };
    for (const Mean& mean : means_giving(theirs, values, whole_numbers)) {
        if (!mean.whole && (mean.divisor == mean.last - mean.first || typed_divisor(mean))) {
            expected_ways.push_back(mean);
        }
    }
    if (expected_ways.size() != 1) {
        return "";
    }
    const Mean expected = expected_ways.front();
    std::vector<Mean> nearest;
    std::size_t best = 3; // at most two changes from the expected working
    for (const Mean& mean : means_giving(mine, values, whole_numbers)) {
        const std::size_t distance = distance_of(mean, expected);
        if (distance < best) {
            best = distance;
            nearest.clear();
        }
        if (distance == best) {
            nearest.push_back(mean);
        }
    }
    const std::string named =
        "Your " + (label.empty() ? std::string("number") : "\"" + printable(label) + "\" number") +
        ", " + mine + ", is ";
    const std::string expected_is =
        "the expected " + theirs + " is " + working_text(expected, typed);
    // The division the other way up: the count over the total.
    const double total = value_of(Mean{expected.first, expected.last, 1, false}, values);
    const bool upside_down = nearest.empty() && total != 0 &&
                             prints_as(mine, static_cast<double>(expected.divisor) / total);
    const bool nothing_added =
        nearest.empty() && prints_as(mine, 0.0) && !prints_as(theirs, 0.0) &&
        std::none_of(values.begin(), values.end(), [](double value) { return value == 0; });
    const std::string over =
        std::to_string(expected.divisor) + " / (" + sum_text(expected, typed) + ")";
    if (upside_down && nothing_added) {
        return named +
               "what a total of no typed number gives, or the division the other way "
               "up, " +
               over + "; " + expected_is +
               ". Look at the line that works it out: the total over the count, after the loop "
               "has added every score.";
    }
    if (upside_down) {
        return named + over + ", the division the other way up: " + expected_is +
               ". Look at the division in the line that writes it.";
    }
    // The total over -1: a count that a loop counted down past 0 (while (n-- > 0) leaves -1).
    if (nearest.empty() && total != 0 && prints_as(mine, -total)) {
        return named + "(" + sum_text(expected, typed) + ") / -1, where " + expected_is +
               ": what yours divides by is -1 when the number is worked out, as a count is "
               "that a loop has counted down past 0 (while (n-- > 0) leaves it at -1). Divide "
               "by a count that the loop does not change.";
    }
    if (nothing_added) {
        return named + "what a total of no typed number gives, where " + expected_is +
               ". Look at where your total is added to, and where the number is worked out "
               "from it: after the loop has added every score.";
    }
    if (nearest.size() != 1) {
        return "";
    }
    const Mean yours = nearest.front();
    if (distance_of(yours, expected) == 0) {
        // The same working: only the number's decimals differ.
        const auto decimals = [](const std::string& number) {
            const std::size_t count = decimals_of(number);
            return std::to_string(count) + (count == 1 ? " decimal" : " decimals");
        };
        return named + working_text(expected, typed) + ", as the expected " + theirs +
               " is, written with " + decimals(mine) + " where the expected shows " +
               decimals(theirs) +
               ": look at std::fixed and std::setprecision in the line that writes it.";
    }
    const std::string start =
        "Your " + (label.empty() ? std::string("number") : "\"" + printable(label) + "\" number") +
        ", " + mine + ", is ";
    const std::string against =
        ", where the expected " + theirs + " is " + working_text(expected, typed) + ": ";
    if (yours.last == expected.last && yours.first + 1 == yours.last &&
        yours.first > expected.first && yours.divisor == expected.divisor && !yours.whole) {
        return start + typed[yours.first] + " / " + std::to_string(yours.divisor) + against +
               "your total holds the last number alone when it is divided. Look at where your "
               "total is given its start, and where each number is added to it.";
    }
    std::vector<std::string> differences;
    if (yours.first > expected.first) {
        differences.push_back("leaves out " + and_list(typed, expected.first, yours.first) +
                              (expected.first + 1 == yours.first ? " (the first one)" : ""));
    }
    if (yours.first < expected.first) {
        differences.push_back("adds in " + and_list(typed, yours.first, expected.first) +
                              " (typed before them)");
    }
    if (yours.last < expected.last) {
        differences.push_back("leaves out " + and_list(typed, yours.last, expected.last) +
                              (yours.last + 1 == expected.last ? " (the last one)" : ""));
    }
    if (yours.last > expected.last) {
        differences.push_back("adds in " + and_list(typed, expected.last, yours.last) +
                              " (typed after them)");
    }
    const std::size_t count = yours.last - yours.first;
    if (yours.divisor == 1 && count > 1) {
        differences.push_back("is the total alone: not divided, or divided by a count that is 1");
    }
    else if (!same_divisor(yours, expected)) {
        differences.push_back(
            "divides by " + std::to_string(yours.divisor) +
            (expected.divisor == expected.last - expected.first
                 ? " where it adds " + std::to_string(count) + (count == 1 ? " number" : " numbers")
                 : ", not " + std::to_string(expected.divisor)));
    }
    if (yours.whole) {
        differences.push_back("drops the fraction, as an int divided by an int does");
    }
    std::string said;
    for (std::size_t k = 0; k < differences.size(); ++k) {
        said += (k == 0 ? "" : k + 1 == differences.size() ? " and " : ", ") + differences[k];
    }
    const bool range = yours.first != expected.first || yours.last != expected.last;
    const std::string look =
        range ? "Look at which typed numbers your program adds to its total: where it reads "
                "one, where it adds it, and what ends the loop."
        : yours.whole ? "Make the total (or the division's other side) a double, so that the "
                        "fraction stays."
        : yours.divisor == 1
            ? "Look at the line that writes it (the total divided by the count), and at the "
              "count: where it starts, and where it is stepped (inside the loop, once a score)."
            : "Look at your count: where it starts, and where it is stepped.";
    return start + working_text(yours, typed) + against + "yours " + said + ". " + look;
}

} // namespace

namespace {

// Where one line of yours, of a shape that both screens show once, stands elsewhere than
// the expected one and every other line is the same and in order: its place, in words;
// "" where that is not so.
std::string moved_line_words(const std::vector<std::string>& expected,
                             const std::vector<std::string>& actual)
{
    if (expected.size() != actual.size() || expected.size() < 3) {
        return "";
    }
    const auto once = [](const std::vector<std::string>& lines, const std::string& shape) {
        return std::count_if(lines.begin(), lines.end(), [&shape](const std::string& line) {
                   return shape_of(line) == shape;
               }) == 1;
    };
    const auto without = [](std::vector<std::string> lines, std::size_t at) {
        lines.erase(lines.begin() + static_cast<long>(at));
        return lines;
    };
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const std::string shape = shape_of(expected[p]);
        if (without_line_end(expected[p]).find_first_not_of(' ') == std::string::npos ||
            !once(expected, shape) || !once(actual, shape)) {
            continue;
        }
        const std::size_t q = static_cast<std::size_t>(
            std::find_if(actual.begin(), actual.end(),
                         [&shape](const std::string& line) { return shape_of(line) == shape; }) -
            actual.begin());
        if (q == p || without(expected, p) != without(actual, q)) {
            continue;
        }
        const std::string neighbour = q < p ? actual[q + 1] : actual[q - 1];
        const std::string same =
            expected[p] == actual[q] ? "" : " (the expected one " + quoted(expected[p]) + ")";
        return "Your line " + quoted(actual[q]) + same + " stands " +
               (q < p ? "before " : "after ") + quoted(neighbour) +
               ", where the expected screen has it " + (q < p ? "after" : "before") +
               " that line: your program writes it too " + (q < p ? "early" : "late") +
               ". Look at where its output statement stands among the others.";
    }
    return "";
}

} // namespace

std::string line_in_loop_hint(const std::string& expected, const std::string& actual,
                              const SourceFacts& source)
{
    const std::vector<std::string> left = bare_lines(expected);
    const std::vector<std::string> right = bare_lines(actual);
    for (const std::string& line : left) {
        const std::string shape = shape_of(line);
        const auto count = [&shape](const std::vector<std::string>& lines) {
            return static_cast<std::size_t>(
                std::count_if(lines.begin(), lines.end(),
                              [&shape](const std::string& one) { return shape_of(one) == shape; }));
        };
        const std::string label = label_of(line);
        // Other lines stand between yours (a prompt, say): it is written on every pass with
        // them, not in a loop of its own lines that ran once more.
        const auto is_one = [&shape](const std::string& one) { return shape_of(one) == shape; };
        const auto first = std::find_if(right.begin(), right.end(), is_one);
        const auto last = std::find_if(right.rbegin(), right.rend(), is_one).base();
        const bool between =
            first != right.end() && static_cast<std::size_t>(std::count_if(first, last, is_one)) <
                                        static_cast<std::size_t>(last - first);
        if (label.size() >= 3 && count(left) == 1 && count(right) >= 2 && between &&
            inside_any(source.loop_texts, label)) {
            return "Your screen shows the line \"" + printable(label) + " …\" " +
                   times_text(count(right)) +
                   ", the expected screen once: your program writes it inside the loop, on "
                   "every pass. Write it after the loop's closing }.";
        }
    }
    return "";
}

std::string observed_hint(const std::string& expected, const std::string& actual,
                          const SourceFacts& source, bool read_all_typed, const std::string& typed,
                          const std::string& one_change)
{
    if (!source.known) {
        return "";
    }
    const std::vector<std::string> left = bare_lines(expected);
    const std::vector<std::string> right = bare_lines(actual);
    std::size_t k = 0;
    while (k < left.size() && k < right.size() && left[k] == right[k]) {
        ++k;
    }
    if (k < left.size() && k < right.size()) {
        const std::size_t together = lines_run_together(left, k, right[k]);
        if (together >= 2) {
            return "Your line " + quoted(right[k]) + " holds " + count_text(together) +
                   " of the expected lines, one after another: each of them must end. Write "
                   "std::endl (or \"\\n\") at the end of each line, in place of what you write "
                   "between them.";
        }
        const std::vector<std::string> theirs = numbers_of(left[k]);
        const std::vector<std::string> mine = numbers_of(right[k]);
        if (shape_of(left[k]) == shape_of(right[k]) && theirs.size() == mine.size()) {
            for (std::size_t n = 0; n < theirs.size(); ++n) {
                if (theirs[n] == mine[n]) {
                    continue;
                }
                const std::string shows = "Your line " + quoted(right[k]) + " shows " + mine[n] +
                                          " where " + theirs[n] + " is expected";
                // Where the program has std::fixed (or no double), a number with no point is no
                // double's.
                if (has_fraction(theirs[n]) && !has_fraction(mine[n]) && source.has_int &&
                    (source.has_fixed || !source.has_double)) {
                    return shows +
                           ": a whole number, with no fraction. An int holds no fraction, and an "
                           "int divided by an int drops it: the variables that this number is "
                           "worked out from (a total, a score, an average) must be double, or "
                           "one side of the division made a double.";
                }
                if (decimals_of(mine[n]) == 6 && decimals_of(theirs[n]) < 6 && source.has_fixed &&
                    mine[n].compare(0, theirs[n].size(), theirs[n]) == 0) {
                    return shows +
                           ": six decimals, which std::fixed prints until a std::setprecision "
                           "says how many. Leave std::fixed out where the expected screen shows "
                           "numbers as they are, or set the precision that it shows.";
                }
                break;
            }
        }
        if (theirs == mine) {
            const auto [want, have] = text_difference(left[k], right[k]);
            // A few characters apart, as a slip of the hand; not another line altogether.
            const std::size_t most =
                std::min<std::size_t>(3, std::min(left[k].size(), right[k].size()) / 3);
            if (!have.empty() && inside_any(source.texts, have) &&
                edits_between(left[k].substr(0, kQuoted * 2), right[k].substr(0, kQuoted * 2),
                              most) <= most) {
                const bool unended = k + 1 == right.size() && actual.back() != '\n' &&
                                     (k + 1 < left.size() || expected.back() == '\n');
                return "Your line " + quoted(right[k]) + " has the text \"" + printable(have) +
                       "\" where the expected line has \"" + printable(want) +
                       "\": copy the quoted text in your program exactly, character by "
                       "character." +
                       (unended ? " That line does not end, either: end it with std::endl (or "
                                  "\"\\n\")."
                                : "");
            }
        }
    }
    const std::string worked = calculation_words(left, right, source);
    if (!worked.empty()) {
        return worked;
    }
    const std::string in_loop = line_in_loop_hint(expected, actual, source);
    if (!in_loop.empty()) {
        return in_loop;
    }
    const std::string moved = moved_line_words(left, right);
    if (!moved.empty()) {
        return moved;
    }
    // The whole expected screen, then lines of a shape that it never shows.
    if (right.size() > left.size() && std::equal(left.begin(), left.end(), right.begin())) {
        const std::string& first_more = right[left.size()];
        const bool new_shape =
            without_line_end(first_more).find_first_not_of(' ') != std::string::npos &&
            std::none_of(left.begin(), left.end(), [&first_more](const std::string& line) {
                return shape_of(line) == shape_of(first_more);
            });
        if (new_shape) {
            const std::size_t more = right.size() - left.size();
            return "Your screen is the whole expected screen, then " +
                   (more == 1 ? std::string("one more line") : count_text(more) + " more lines") +
                   " from " + quoted(first_more) +
                   ", which the expected screen never shows: your program writes more than "
                   "this screen holds. Leave out the statements that write them.";
        }
    }
    const std::string words = screen_words(expected, actual);
    if (source.has_loop && read_all_typed && words.find("\" lines stop at ") != std::string::npos) {
        return words + " Your program read every line that was typed, though, so its loop "
                       "went on: that line is written fewer times than the program reads. "
                       "Look at where it is written: before the loop, or inside it on every "
                       "pass.";
    }
    if (source.has_loop && words.find("\" lines stop at ") != std::string::npos) {
        return words + " Your loop ends too soon: check its test (the comparison and the "
                       "number it compares with) and what each pass does to the value that "
                       "it tests.";
    }
    if (source.has_loop && words.find("\" lines go on past ") != std::string::npos) {
        return words + " Your loop goes on too long, or a line after it writes one more: check "
                       "the loop's test (the comparison and the number it compares with).";
    }
    // A line of the loop's own, not a prompt with its typed answer (whose numbers are the
    // typed ones, not the loop's).
    const std::size_t named_at = words.find("Your \"");
    const std::size_t named_end = words.find("\" lines ");
    const std::string named = named_at == 0 && named_end != std::string::npos
                                  ? words.substr(6, named_end - 6)
                                  : std::string();
    const std::vector<std::string> typed_words = typed_numbers(typed);
    // Each such line shows a typed number: a prompt with its answer. (A loop's first line
    // may show the number typed to start it, the next ones not.)
    std::vector<std::string> shown; // the last number of each such line
    for (const std::string& line : left) {
        const std::vector<std::string> numbers = numbers_of(line);
        if (!named.empty() && line.compare(0, named.size(), named) == 0 && !numbers.empty()) {
            shown.push_back(numbers.back());
        }
    }
    const bool a_prompt =
        !shown.empty() && std::all_of(shown.begin(), shown.end(), [&](const std::string& number) {
            return std::find(typed_words.begin(), typed_words.end(), number) != typed_words.end();
        });
    // Fewer lines than expected, the first ones missing (not a line more before them).
    if (source.has_loop && !a_prompt && words.find("\" lines start at ") != std::string::npos &&
        words.find(", the expected ones at ") != std::string::npos) {
        return words + " Look at the value that your loop starts from (where it is given it, "
                       "before the loop) and whether a step comes before the first line is "
                       "written.";
    }
    if (source.has_loop && !a_prompt &&
        (words.find("\" lines run from ") != std::string::npos ||
         words.find(" than the expected ones, ") != std::string::npos)) {
        if (!one_change.empty()) {
            return one_change;
        }
        return words + " Your loop writes as many lines as expected, but each shows another "
                       "value: look at what your output line writes (the value itself, or one "
                       "worked out from it) and whether the step comes before it or after.";
    }
    if (words.find(" every time, where the expected ones run ") != std::string::npos) {
        return words + " Look at what your output line writes in that place.";
    }
    if (source.has_loop && source.steps >= 1 && words.compare(0, 20, "Every second one of ") == 0) {
        return words + " Each pass of your loop moves on by two: look at its step (a step of 2, "
                       "or a second ++ in its body or its header).";
    }
    return "";
}

std::string flood_hint(const std::string& expected, const std::string& actual,
                       const SourceFacts& source)
{
    if (!source.has_loop) {
        return "";
    }
    const std::vector<std::string> left = bare_lines(expected);
    std::vector<std::string> right = bare_lines(actual);
    if (!actual.empty() && actual.back() != '\n' && !right.empty()) {
        right.pop_back(); // the last line, cut off by the limit
    }
    if (right.size() < 3) {
        return "";
    }
    // The line that the screen ends with again and again, and where it first stands.
    const std::string& line = right.back();
    std::size_t first = right.size() - 1;
    while (first > 0 && right[first - 1] == line) {
        --first;
    }
    const std::size_t times = right.size() - first;
    if (times < 3 ||
        !std::equal(right.begin(), right.begin() + static_cast<long>(first), left.begin(),
                    left.begin() + static_cast<long>(std::min(first, left.size())))) {
        return "";
    }
    // It is an expected line that the next one of its shape follows with other numbers.
    if (first >= left.size() || left[first] != line || first + 1 >= left.size() ||
        shape_of(left[first + 1]) != shape_of(line) || left[first + 1] == line ||
        numbers_in(line).empty()) {
        return "";
    }
    return "Your screen shows " + quoted(line) + " over and over (" + count_text(times) +
           " times before it was stopped), where the expected screen goes on to " +
           quoted(left[first + 1]) +
           ": the value in it never moves on, so the loop never ends. Look at your loop's step, "
           "and at anything in its body that sets that value back to its start.";
}

std::string average_hint(const std::string& expected, const std::string& actual,
                         const std::string& typed)
{
    const std::vector<std::string> left = bare_lines(expected);
    const std::vector<std::string> right = bare_lines(actual);
    std::size_t k = 0;
    while (k < left.size() && k < right.size() && left[k] == right[k]) {
        ++k;
    }
    if (k == left.size() || k == right.size() || shape_of(left[k]) != shape_of(right[k])) {
        return "";
    }
    const auto places = numbers_in(right[k]);
    const std::vector<std::string> theirs = numbers_of(left[k]);
    const std::vector<std::string> mine = numbers_of(right[k]);
    for (std::size_t n = 0; n < theirs.size() && n < mine.size(); ++n) {
        if (theirs[n] != mine[n]) {
            // Its label: the words right before it, after any prompt on the same line.
            std::string label = right[k].substr(0, places[n].first);
            label.erase(0, n == 0 ? 0 : places[n - 1].second);
            const std::size_t colon = label.rfind(": ", label.size() > 2 ? label.size() - 2 : 0);
            label = label_of(colon == std::string::npos ? label : label.substr(colon + 2));
            return mean_words(label, theirs[n], mine[n], typed_numbers(typed));
        }
    }
    return "";
}

} // namespace lessoncheck

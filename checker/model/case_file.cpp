/*
 * Turns case files into Case values and writes cases back as text. Reading ends up in
 * case_from_text, which splits the text at its "---" line, fills the case from the headers above
 * it, and then takes the screen either from the text below or from another case, which is read the
 * same way. The chain of cases being read is handed along that recursion so that a cycle is found.
 * case_text goes the other way, from a screen and its keystrokes to text that the reader accepts,
 * and with_new_screen replaces only the part after the rule. read_cases reads the program folders,
 * ordering each program's cases by name, then by header, then by the order file.
 */
#include "case_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace runner {

namespace {

namespace fs = std::filesystem;

// compare stops at the end of `text`, so a text shorter than `start` compares unequal and gives
// false.
bool starts_with(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The message has the form path:line: why. Being [[noreturn]], it lets callers go on below a
// failed check without a return of their own.
[[noreturn]] void fail(const std::string& path, int line, const std::string& why)
{
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + why);
}

std::string in_quotes(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string kind_of_file(fs::file_type type)
{
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::fifo:
        return "a FIFO (a named pipe)";
    case fs::file_type::character:
    case fs::file_type::block:
        return "a device";
    case fs::file_type::socket:
        return "a socket";
    // Reached by any type not listed, such as one that the system cannot tell, so the message in
    // file_text always has a noun.
    default:
        return "a file of another kind";
    }
}

// A file whose first line ends with "\r\n" was written with Windows line
// ends: each "\r\n" becomes "\n". Any other file is kept byte for byte, so
// that a screen can still hold a "\r" of its own.
std::string with_unix_line_ends(const std::string& text)
{
    const std::size_t first_end = text.find('\n');
    // The first line alone decides for the whole text. The test for 0 comes before the index,
    // since a text that starts with "\n" has no character before it.
    if (first_end == std::string::npos || first_end == 0 || text[first_end - 1] != '\r') {
        return text;
    }
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Only a "\r" directly before a "\n" is dropped, so in a converted text "a\rb\r\n" becomes
        // "a\rb\n". The size test keeps a "\r" at the very end and stops the look at the next
        // character from going past it.
        if (text[at] != '\r' || at + 1 == text.size() || text[at + 1] != '\n') {
            converted += text[at];
        }
    }
    return converted;
}

// The text of a case file: a regular file, or a link to one, of at most
// kLargestCaseFile bytes. A FIFO or a device is refused before it is opened.
std::string file_text(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before `error`, so that a missing file gets its own plain message whatever the error
    // code holds.
    if (status.type() == fs::file_type::not_found) {
        throw std::runtime_error(path + ": cannot be read: there is no such file");
    }
    if (error) {
        throw std::runtime_error(path + ": cannot be read: " + error.message());
    }
    // status follows links, so a link to a regular file passes. The test has to come before the
    // open, because opening a FIFO for reading can wait until something writes to it.
    if (status.type() != fs::file_type::regular) {
        // symlink_status does not follow the link, which is how the message can tell a link to a
        // folder from the folder itself.
        const bool link = fs::is_symlink(fs::symlink_status(path, error));
        throw std::runtime_error(path + ": is " + (link ? "a link to " : "") +
                                 kind_of_file(status.type()) +
                                 ", not a regular file: a case is read from a regular file only");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(path + ": cannot be read: " + std::strerror(errno));
    }
    std::string text;
    char chunk[4096];
    // The last read is usually short: it fails, yet gcount tells how many bytes came. A file of
    // 5000 bytes gives 4096, then a failed read with 904 that must still be kept, then 0, which
    // ends the loop.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
        // Checked after each chunk, so reading stops at most one chunk past the limit. A file of
        // exactly 1048576 bytes is accepted.
        if (text.size() > kLargestCaseFile) {
            throw std::runtime_error(
                path + ": is larger than " + std::to_string(kLargestCaseFile / 1024 / 1024) +
                " MiB, the most that a case file may be: a case is one screen");
        }
    }
    // Reaching the end of the file sets the fail bit but not the bad bit, so this catches only a
    // real read error and not the normal end of the loop.
    if (file.bad()) {
        throw std::runtime_error(path + ": cannot be read");
    }
    return with_unix_line_ends(text);
}

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields no entries, and the caller
    // gets an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no set order. Sorting here gives the by-name order that
    // programs_with_cases and read_cases build on.
    std::sort(names.begin(), names.end());
    return names;
}

// Fills in the typing, the screen and the pipe's input and output from the
// screen as the case file writes it.
void read_screen(Case& test_case, const std::string& body, int first_line)
{
    // `line` follows the position in the file, not in the body, so that an error names the line an
    // editor shows. It moves on with the line ends in the shown text and with each Enter.
    int line = first_line;
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t start = body.find(kTypedStart, at);
        const std::string shown = body.substr(at, start == std::string::npos ? start : start - at);
        line += static_cast<int>(std::count(shown.begin(), shown.end(), '\n'));
        // Shown text goes to both screen and pipe_output, typed text only to screen and
        // pipe_input. The body "Enter: «80»\nYou: 80\n" gives the keystrokes "80\n" after "Enter:
        // ", the screen "Enter: 80\nYou: 80\n", the pipe input "80\n" and the pipe output "Enter:
        // You: 80\n".
        test_case.screen += shown;
        test_case.pipe_output += shown;
        if (start == std::string::npos) {
            break;
        }
        const std::size_t text_start = start + kTypedStart.size();
        const std::size_t end = body.find(kTypedEnd, text_start);
        if (end == std::string::npos) {
            fail(test_case.path, line,
                 "typed input opened with " + kTypedStart + " is never closed with " + kTypedEnd);
        }
        const std::string typed = body.substr(text_start, end - text_start);
        // When a closing mark is forgotten, the search above runs on to the close of a later typed
        // input. A line end or a second opening mark inside the found text gives that away.
        if (typed.find('\n') != std::string::npos || typed.find(kTypedStart) != std::string::npos) {
            fail(test_case.path, line,
                 "typed input must stand on one line: close it with " + kTypedEnd);
        }
        at = end + kTypedEnd.size();
        // Ctrl-D leaves no trace on the screen, and nothing is added to pipe_input, because a pipe
        // ends by itself when its text runs out.
        if (typed == kEndOfInput) {
            test_case.typing.push_back({test_case.screen, "\x04"});
            continue;
        }
        // `at` may equal the body's size when typed input closes the file. The size test guards
        // the index here, and compare below accepts that position and finds no match.
        const bool enter = at < body.size() && body[at] == '\n';
        const std::string end_of_input = kTypedStart + kEndOfInput + kTypedEnd;
        if (enter) {
            test_case.typing.push_back({test_case.screen, typed + "\n"});
            test_case.screen += typed + "\n";
            test_case.pipe_input += typed + "\n";
            ++at; // the Enter is echoed, and not written by the program
            ++line;
        }
        else if (body.compare(at, end_of_input.size(), end_of_input) == 0) {
            // Typed without Enter: Ctrl-D hands it over, and a second one ends the input.
            test_case.typing.push_back({test_case.screen, typed + "\x04"});
            // `at` stays in front of the «^D», so the next round records it as a keystroke of its
            // own. «2»«^D» becomes "2\x04" and then "\x04", the second with a screen_before that
            // already ends in "2".
            test_case.screen += typed;
            test_case.pipe_input += typed;
        }
        else {
            fail(test_case.path, line,
                 "typed input must end with Enter (a line end) or with " + end_of_input);
        }
    }
}

// A case file's text, split at its line "---".
struct Parts {
    std::string headers;
    std::string screen;
    int screen_line = 0; // the number of the screen's first line
};

// The first line that is exactly "---" divides the text, so a later one belongs to the screen.
// "level: edge\n---\nHi\n" gives the headers "level: edge\n", the screen "Hi\n" and screen_line 3.
Parts split_at_rule(const std::string& path, const std::string& text)
{
    std::size_t start = 0;
    int line = 1;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        if (text.compare(start, length, "---") == 0) {
            // A rule that ends the text without a line end still counts and gives an empty screen.
            const std::string screen = end == std::string::npos ? "" : text.substr(end + 1);
            return {text.substr(0, start), screen, line + 1};
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
        ++line;
    }
    throw std::runtime_error(path + ": no line \"---\" between the headers and the screen");
}

// A whole number from 0 to `most`, or -1 when `value` is not one.
int whole_number(const std::string& value, int most)
{
    if (value.empty()) {
        return -1;
    }
    int status = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return -1;
        }
        status = status * 10 + (c - '0');
        // Checked after every digit, so the number never grows far enough to overflow, however
        // long the value. With `most` 255, "256" passes through 2 and 25 and is refused at 256,
        // while "007" is accepted as 7.
        if (status > most) {
            return -1;
        }
    }
    return status;
}

// "case" or "program/case".
bool names_a_case(const std::string& value)
{
    const std::size_t slash = value.find('/');
    const std::string program = slash == std::string::npos ? "" : value.substr(0, slash);
    const std::string name = slash == std::string::npos ? value : value.substr(slash + 1);
    auto is_name = [](const std::string& part) {
        return !part.empty() && part != "." && part != ".." &&
               part.find_first_of("/\\") == std::string::npos;
    };
    // The value is split at its first slash only, so in "a/b/c" the name is "b/c" and is refused
    // for its slash. "/c" has an empty program and is refused too. As "." and ".." are no names,
    // the path built from the value in take_shared_screen steps up one folder at most.
    return is_name(name) && (slash == std::string::npos || is_name(program));
}

// "the wrong text => the advice"; a part not given is left empty.
Hint hint_from(const std::string& value)
{
    Hint hint;
    const std::size_t arrow = value.find(" => ");
    // Without an arrow both parts stay empty, and read_headers reports that. The first arrow
    // divides, so the advice may hold another.
    if (arrow == std::string::npos) {
        return hint;
    }
    hint.wrong_text = value.substr(0, arrow);
    hint.advice = value.substr(arrow + 4);
    // The "$" is taken off before the escapes are replaced, so "Total 5\n$ => Check" with a
    // written-out \n gives the text "Total 5" and a real line end, with at_the_end set.
    if (!hint.wrong_text.empty() && hint.wrong_text.back() == '$') {
        hint.wrong_text.pop_back();
        hint.at_the_end = true;
    }
    std::size_t escape = 0;
    while ((escape = hint.wrong_text.find("\\n", escape)) != std::string::npos) {
        hint.wrong_text.replace(escape, 2, "\n");
    }
    return hint;
}

// "asked N", "code has: TOKENS", "code lacks: TOKENS" or "test has: TOKENS"; false where
// `value` is none of those.
bool need_from(const std::string& value, HintNeed& need)
{
    static const std::pair<const char*, HintNeed::What> kCode[] = {
        {"code has: ", HintNeed::What::code_has},
        {"code lacks: ", HintNeed::What::code_lacks},
        {"test has: ", HintNeed::What::test_has},
    };
    for (const auto& [start, what] : kCode) {
        if (starts_with(value, start) && value.size() > std::string(start).size()) {
            // `need` is filled in before the text is checked, so it means something only when the
            // result is true. A text of spaces alone is refused.
            need.what = what;
            need.text = value.substr(std::string(start).size());
            return need.text.find_first_not_of(' ') != std::string::npos;
        }
    }
    if (!starts_with(value, "asked ")) {
        return false;
    }
    // The 6 is the length of "asked ", and the rest must be a bare number: "asked 12" gives a
    // count of 12, "asked -1" gives false.
    const int count = whole_number(value.substr(6), 9999);
    need.what = HintNeed::What::asked;
    need.count = count < 0 ? 0 : static_cast<std::size_t>(count);
    return count >= 0;
}

// The headers that the screen needs: the case that it is shared with, and
// the lines typed after it.
struct ScreenHeaders {
    std::string same_screen_as;
    int line = 0; // of the header "same screen as"
    std::string then_typed;
};

// Fills in the case from its headers.
ScreenHeaders read_headers(Case& test_case, const std::string& headers)
{
    ScreenHeaders shared;
    std::istringstream lines(headers);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines and comments are skipped. The headers start at the file's
        // first line, so this is also the line number in the file.
        ++number;
        if (line.empty() || starts_with(line, "#")) {
            continue;
        }
        if (line.find('\r') != std::string::npos) {
            fail(test_case.path, number,
                 "a header ends with \"\\r\": the file's first line ends with \"\\n\" alone, "
                 "so its line ends are taken as they are; end every line the same way");
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            fail(test_case.path, number, "not a header: " + line);
        }
        const std::string key = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        // One space after the colon is taken as a separator and any further ones belong to the
        // value, which matters for typed text: "then typed:  x" types " x". The split is at the
        // first colon, so a value may hold colons itself.
        if (!value.empty() && value[0] == ' ') {
            value.erase(0, 1);
        }
        if (key == "level") {
            if (value != "lesson" && value != "edge") {
                fail(test_case.path, number, "level is lesson or edge, not " + in_quotes(value));
            }
            test_case.level = value;
        }
        else if (key == "exit") {
            // whole_number answers -1 for anything outside the range, and the fail below keeps
            // that value from leaving this function as a status. `points` and `order` work the
            // same way.
            test_case.exit_status = whole_number(value, 255);
            if (test_case.exit_status < 0) {
                fail(test_case.path, number,
                     "exit is a whole number from 0 to 255, not " + in_quotes(value));
            }
        }
        else if (key == "points") {
            test_case.points = whole_number(value, 100);
            if (test_case.points < 0) {
                fail(test_case.path, number,
                     "points is a whole number from 0 to 100, not " + in_quotes(value));
            }
        }
        else if (key == "order") {
            // A given order is 0 or more, so the -1 that Case starts with goes on meaning that
            // there was no such header.
            test_case.order = whole_number(value, 9999);
            if (test_case.order < 0) {
                fail(test_case.path, number,
                     "order is a whole number from 0 to 9999, not " + in_quotes(value));
            }
        }
        else if (key == "hidden") {
            if (value != "yes" && value != "no") {
                fail(test_case.path, number, "hidden is yes or no, not " + in_quotes(value));
            }
            test_case.hidden = value == "yes";
        }
        else if (key == "arguments") {
            std::istringstream words(value);
            std::string word;
            // Words are split at white space and quotes have no meaning, so one argument cannot
            // hold a space. A second header of this kind adds to the list.
            while (words >> word) {
                test_case.arguments.push_back(word);
            }
        }
        else if (key == "then typed") {
            // Each header adds one line with its Enter, and an empty value adds an empty line.
            // case_from_text appends them to the pipe input after the screen has been read.
            shared.then_typed += value + "\n";
        }
        else if (key == "hint") {
            test_case.hints.push_back(hint_from(value));
            if (test_case.hints.back().wrong_text.empty() ||
                test_case.hints.back().advice.empty()) {
                fail(test_case.path, number, "a hint is: the wrong text => the advice");
            }
        }
        else if (key == "hint needs") {
            HintNeed need;
            // A need belongs to the nearest hint above it, so the order of these header lines
            // matters, and several needs may stand under one hint.
            if (test_case.hints.empty()) {
                fail(test_case.path, number, "hint needs comes under the hint that it is for");
            }
            if (!need_from(value, need)) {
                fail(test_case.path, number,
                     "hint needs is \"asked N\", \"code has: TOKENS\", \"code lacks: "
                     "TOKENS\" or \"test has: TOKENS\", not " +
                         in_quotes(value));
            }
            test_case.hints.back().needs.push_back(need);
        }
        else if (key == "same screen as") {
            if (!names_a_case(value)) {
                fail(test_case.path, number,
                     "same screen as names a case, \"case\" or \"program/case\", not " +
                         in_quotes(value));
            }
            // names_a_case has refused an empty value, so case_from_text can take a non-empty
            // same_screen_as as the sign that the header was given.
            shared.same_screen_as = value;
            shared.line = number;
        }
        else {
            fail(test_case.path, number, "unknown header " + key);
        }
    }
    return shared;
}

// The cases being read, each waiting for the screen of the next: the first
// is the one asked for.
struct Reading {
    std::string file; // the file, with links and ".." resolved
    std::string name; // "program/case"
};

Reading reading(const std::string& path)
{
    std::error_code error;
    // Different spellings of one path must compare equal, or take_shared_screen would miss a
    // cycle. "cases/b/../a/x.case" resolves to the same file as "cases/a/x.case", with the name
    // "a/x". When resolving fails, the path is tidied as text only.
    fs::path file = fs::weakly_canonical(path, error);
    if (error) {
        file = fs::path(path).lexically_normal();
    }
    return {file.string(), file.parent_path().filename().string() + "/" + file.stem().string()};
}

// Declared ahead because take_shared_screen reads the other case through it, and that case may
// share a screen in turn. The chain is passed by value, so each level adds to a copy of its own.
Case read_case_in(const std::string& path, const std::string& program, std::vector<Reading> chain);

// Takes the screen of the case that `same screen as` names. A case already
// on `chain` would never end: that is a cycle.
void take_shared_screen(Case& test_case, const ScreenHeaders& shared, const std::string& program,
                        const std::vector<Reading>& chain)
{
    const std::size_t slash = test_case.path.find_last_of('/');
    const std::string folder = test_case.path.substr(0, slash == std::string::npos ? 0 : slash);
    // For the file "cases/avg/b.case", "a" means "cases/avg/a.case", and "sum/a" means
    // "cases/avg/../sum/a.case".
    const std::string other_path = shared.same_screen_as.find('/') == std::string::npos
                                       ? folder + "/" + shared.same_screen_as + ".case"
                                       : folder + "/../" + shared.same_screen_as + ".case";
    std::error_code error;
    // Checked here so that the error points at the header in this case, and not at a file that the
    // reader of the message never named.
    if (!fs::exists(other_path, error)) {
        fail(test_case.path, shared.line,
             "same screen as names no case: there is no " + other_path);
    }
    const Reading other = reading(other_path);
    const auto seen = std::find_if(chain.begin(), chain.end(), [&](const Reading& on_chain) {
        return on_chain.file == other.file;
    });
    // The chain already ends with this case, so one that names itself is found too. The message
    // starts at the repeated case: when a leads to b, b to c and c back to b, it shows b -> c -> b
    // and leaves a out.
    if (seen != chain.end()) {
        std::string cycle;
        for (auto link = seen; link != chain.end(); ++link) {
            cycle += link->name + " -> ";
        }
        fail(test_case.path, shared.line,
             "same screen as goes round in a cycle: " + cycle + other.name);
    }
    // The other case is read in full, so a fault in its headers fails this one as well. Its level,
    // exit status, points and arguments are not taken over.
    const Case screen = read_case_in(other_path, program, chain);
    test_case.typing = screen.typing;
    test_case.screen = screen.screen;
    // This already ends with the other case's own "then typed" lines. Those of this case are added
    // after them, once control is back in case_from_text.
    test_case.pipe_input = screen.pipe_input;
    test_case.pipe_output = screen.pipe_output;
    // The same screen shows the same mistakes: a case with no hints of its own takes the other's.
    if (test_case.hints.empty()) {
        test_case.hints = screen.hints;
    }
}

Case case_from_text(const std::string& text, const std::string& path, const std::string& program,
                    std::vector<Reading> chain);

Case read_case_in(const std::string& path, const std::string& program, std::vector<Reading> chain)
{
    return case_from_text(file_text(path), path, program, std::move(chain));
}

Case case_from_text(const std::string& text, const std::string& path, const std::string& program,
                    std::vector<Reading> chain)
{
    Case test_case;
    test_case.program = program;
    test_case.path = path;
    const std::size_t slash = path.find_last_of('/');
    test_case.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // `path` is expected to end with ".case", as the last five characters are cut without a look:
    // "cases/avg/one.case" gives "one".
    test_case.name = test_case.name.substr(0, test_case.name.size() - std::string(".case").size());

    // Text handed to read_case_text has not been through file_text, so its line ends are converted
    // here, before anything counts lines or compares them.
    const Parts parts = split_at_rule(path, with_unix_line_ends(text));
    const ScreenHeaders shared = read_headers(test_case, parts.headers);
    test_case.same_screen_as = shared.same_screen_as;
    if (shared.same_screen_as.empty()) {
        read_screen(test_case, parts.screen, parts.screen_line);
    }
    else {
        if (!parts.screen.empty()) {
            fail(path, parts.screen_line, "a case with \"same screen as\" has no screen");
        }
        // The case puts itself on the chain before the other one is read. Without this, two cases
        // that name each other would be read without end.
        chain.push_back(reading(path));
        take_shared_screen(test_case, shared, program, chain);
    }
    test_case.pipe_input += shared.then_typed;
    return test_case;
}

} // namespace

Case read_case(const std::string& path, const std::string& program)
{
    return read_case_in(path, program, {});
}

// `path` is not opened for the text. It serves the messages, the case's name, and the search for a
// case whose screen is shared.
Case read_case_text(const std::string& text, const std::string& path, const std::string& program)
{
    return case_from_text(text, path, program, {});
}

namespace {

// What a program wrote, as a case's screen holds it: never a mark.
std::string program_text(const std::string& text)
{
    // A mark in the program's own output would be read back by read_screen as the start or end of
    // typed input, so it is refused here.
    if (text.find(kTypedStart) != std::string::npos || text.find(kTypedEnd) != std::string::npos) {
        throw std::invalid_argument("the program wrote " + kTypedStart + " or " + kTypedEnd +
                                    ", which a case keeps for marking typed input");
    }
    return text;
}

// Text typed before Enter or Ctrl-D, between its marks.
std::string typed_text(const std::string& text)
{
    if (text.find_first_of("\n\r\x04") != std::string::npos) {
        throw std::invalid_argument(
            "typed text holds a line end, a carriage return or Ctrl-D inside it, which a case "
            "cannot write: " +
            in_quotes(text));
    }
    // read_screen compares the whole text between the marks with "^D", so only that exact text is
    // refused, and "a^D" can be typed.
    if (text == kEndOfInput) {
        throw std::invalid_argument("the text " + kEndOfInput +
                                    " typed would read back as Ctrl-D, the end of the input");
    }
    // program_text is used for its check: typed text must not hold a mark either.
    return kTypedStart + program_text(text) + kTypedEnd;
}

} // namespace

// Walks the screen once, copying what the program wrote and putting marks round each echo. With
// the screen "Enter: 80\nYou: 80\n" and "80\n" typed after "Enter: ", `at` goes from 0 to 7 and
// then to 10, and the body is "Enter: «80»\nYou: 80\n".
std::string case_text(const std::string& headers, const std::vector<Keystrokes>& typing,
                      const std::string& screen)
{
    std::string body;
    std::size_t at = 0; // how much of the screen is written
    for (std::size_t i = 0; i < typing.size(); ++i) {
        const Keystrokes& keys = typing[i];
        const std::string& before = keys.screen_before;
        const std::string which = "typed input " + std::to_string(i + 1);
        // Each screen_before must be a beginning of the final screen and no shorter than what is
        // already written. The size tests come first, since the subtraction in the substr below
        // would wrap round otherwise.
        if (before.size() < at || before.size() > screen.size() ||
            screen.compare(0, before.size(), before) != 0) {
            throw std::invalid_argument("the screen before " + which +
                                        " is not the start of the screen after it");
        }
        body += program_text(screen.substr(at, before.size() - at));
        at = before.size();
        // Nothing is echoed for Ctrl-D alone, so `at` stays where it is.
        if (keys.keys == "\x04") {
            body += kTypedStart + kEndOfInput + kTypedEnd;
            continue;
        }
        if (keys.keys.empty() || (keys.keys.back() != '\n' && keys.keys.back() != '\x04')) {
            throw std::invalid_argument(which + " ends with neither Enter nor Ctrl-D");
        }
        const bool enter = keys.keys.back() == '\n';
        const std::string text = keys.keys.substr(0, keys.keys.size() - 1);
        // Enter shows on the terminal as a line end, while Ctrl-D shows nothing, so the echo is
        // then the text alone.
        const std::string echo = enter ? text + "\n" : text;
        if (screen.compare(at, echo.size(), echo) != 0) {
            throw std::invalid_argument("the screen does not show " + which + ", " +
                                        in_quotes(text) + ", where it was typed");
        }
        // Text that a Ctrl-D hands over is written with the second Ctrl-D,
        // which ends the input, as one: the program may write nothing between.
        if (!enter && (i + 1 == typing.size() || typing[i + 1].keys != "\x04" ||
                       typing[i + 1].screen_before != before + text)) {
            throw std::invalid_argument(
                which + ", " + in_quotes(text) +
                " without Enter, is handed over by Ctrl-D, and a case writes it only when a "
                "second Ctrl-D, the end of the input, follows it before the program writes more");
        }
        body += typed_text(text) + (enter ? "\n" : kTypedStart + kEndOfInput + kTypedEnd);
        // Steps over the echo, which would otherwise be copied a second time as the program's
        // output.
        at += echo.size();
        // The second Ctrl-D was written together with the text, so its own entry in `typing` is
        // skipped.
        i += enter ? 0 : 1;
    }
    body += program_text(screen.substr(at));
    // `headers` must be empty or end with a line end, or the rule would join the last header and
    // split_at_rule would not find it.
    return headers + "---\n" + body;
}

std::vector<std::string> programs_with_cases(const std::string& folder)
{
    std::vector<std::string> programs;
    for (const std::string& name : entries(folder)) {
        // Plain files beside the program folders are passed over. A folder counts even when it
        // holds no case.
        if (is_folder(folder + "/" + name)) {
            programs.push_back(name);
        }
    }
    return programs;
}

namespace {

// `cases`, one program's by name, in the order that the file `order` in
// `program_folder` gives, where there is one: the cases it names first, as
// it lists them, then the rest by name.
void put_in_order(std::vector<Case>& cases, const std::string& program_folder)
{
    const std::string path = program_folder + "/" + kOrderFile;
    std::error_code error;
    // symlink_status sees the link itself, so an order file that is a broken link does not count
    // as absent: file_text then reports it.
    if (fs::symlink_status(path, error).type() == fs::file_type::not_found) {
        return;
    }
    std::istringstream lines(file_text(path));
    std::vector<Case> ordered;
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || starts_with(line, "#")) {
            continue;
        }
        // The line ".case" alone is left as it is, since taking the ending off would leave no
        // name.
        if (line.size() > 5 && line.compare(line.size() - 5, 5, ".case") == 0) {
            line.resize(line.size() - 5);
        }
        const auto found = std::find_if(cases.begin(), cases.end(), [&line](const Case& test_case) {
            return test_case.name == line;
        });
        if (found == cases.end()) {
            // A case that has been listed is no longer in `cases`, so looking through `ordered`
            // tells a repeated name from an unknown one.
            const bool twice =
                std::any_of(ordered.begin(), ordered.end(),
                            [&line](const Case& test_case) { return test_case.name == line; });
            fail(path, number,
                 twice ? "the case " + in_quotes(line) + " is listed twice"
                       : "there is no case " + in_quotes(line) + " (" + line + ".case) beside it");
        }
        // Moved out before the erase, which ends the use of `found`. What is left in `cases` keeps
        // its order: a, b, c with the lines "c" and "a" gives c, a, b.
        ordered.push_back(std::move(*found));
        cases.erase(found);
    }
    ordered.insert(ordered.end(), std::make_move_iterator(cases.begin()),
                   std::make_move_iterator(cases.end()));
    cases = std::move(ordered);
}

} // namespace

std::string with_new_screen(const std::string& old_text, const std::string& new_body)
{
    const std::size_t first_end = old_text.find('\n');
    // The same test as in with_unix_line_ends, so a file is written back with the line ends that
    // the reader takes it to have.
    const bool crlf =
        first_end != std::string::npos && first_end > 0 && old_text[first_end - 1] == '\r';
    std::size_t start = 0;
    while (start < old_text.size()) {
        std::size_t end = old_text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? old_text.size() : end;
        std::size_t length = stop - start;
        // Leaves the "\r" out of the comparison, so that "---\r\n" is recognised as the rule in a
        // file with Windows line ends.
        if (crlf && length > 0 && old_text[stop - 1] == '\r') {
            --length;
        }
        if (old_text.compare(start, length, "---") == 0 && length == 3) {
            std::string headers = old_text.substr(0, start + length);
            // The rule's line end is written anew and not copied, so the result is also right when
            // "---" was the last line and had none.
            headers += crlf ? "\r\n" : "\n";
            if (!crlf) {
                return headers + new_body;
            }
            std::string body;
            for (const char c : new_body) {
                // `new_body` is expected with "\n" alone: a "\r\n" in it would come out as
                // "\r\r\n".
                body += c == '\n' ? std::string("\r\n") : std::string(1, c);
            }
            return headers + body;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    throw std::runtime_error("no line \"---\" between the headers and the screen");
}

std::vector<Case> read_cases(const std::string& folder, const std::string& only_program)
{
    std::vector<Case> cases;
    for (const std::string& program : programs_with_cases(folder)) {
        // A name that matches no program is no error here and gives an empty list.
        if (!only_program.empty() && program != only_program) {
            continue;
        }
        const std::string program_folder = folder + "/" + program;
        std::vector<Case> its;
        for (const std::string& name : entries(program_folder)) {
            const std::string suffix = ".case";
            // A file named just ".case" has no name before the ending and is passed over, like the
            // file that gives the order.
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                // An exception from one bad case is not caught, so it ends the whole reading.
                its.push_back(read_case(program_folder + "/" + name, program));
            }
        }
        // Those with an order of their own first, by it; the rest stay by name.
        std::stable_sort(its.begin(), its.end(), [](const Case& a, const Case& b) {
            // read_headers allows orders up to 9999, so 10000 puts cases without one last. With a
            // at none, b at 2 and c at 1 the result is c, b, a. The sort must be stable, as equal
            // orders rely on the by-name order from `entries`.
            return (a.order < 0 ? 10000 : a.order) < (b.order < 0 ? 10000 : b.order);
        });
        // Runs after the sort, so the order file wins over the headers, and the cases it does not
        // list keep their sorted places after those it does.
        put_in_order(its, program_folder);
        cases.insert(cases.end(), std::make_move_iterator(its.begin()),
                     std::make_move_iterator(its.end()));
    }
    return cases;
}

bool is_folder(const std::string& path)
{
    std::error_code error;
    // With the error code given, a path that is missing or cannot be examined counts as no folder
    // instead of throwing.
    return std::filesystem::is_directory(path, error);
}

} // namespace runner

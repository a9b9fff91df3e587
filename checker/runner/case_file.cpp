#include "case_file.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace runner {

namespace {

bool starts_with(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

std::string file_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(path + ": cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool is_folder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Fills in the typing, the screen and the pipe's input and output from the
// screen as the case file writes it.
void read_screen(Case& run, const std::string& body, int first_line)
{
    int line = first_line;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(run.path + ":" + std::to_string(line) + ": " + why);
    };
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t start = body.find(kTypedStart, at);
        const std::string shown = body.substr(at, start == std::string::npos ? start : start - at);
        line += static_cast<int>(std::count(shown.begin(), shown.end(), '\n'));
        run.screen += shown;
        run.pipe_output += shown;
        if (start == std::string::npos) {
            break;
        }
        const std::size_t text_start = start + kTypedStart.size();
        const std::size_t end = body.find(kTypedEnd, text_start);
        if (end == std::string::npos) {
            fail("typed input opened with " + kTypedStart + " is never closed with " + kTypedEnd);
        }
        const std::string typed = body.substr(text_start, end - text_start);
        if (typed.find('\n') != std::string::npos || typed.find(kTypedStart) != std::string::npos) {
            fail("typed input must stand on one line: close it with " + kTypedEnd);
        }
        at = end + kTypedEnd.size();
        if (typed == kEndOfInput) {
            run.typing.push_back({run.screen, "\x04"});
            continue;
        }
        const bool enter = at < body.size() && body[at] == '\n';
        const std::string end_of_input = kTypedStart + kEndOfInput + kTypedEnd;
        if (enter) {
            run.typing.push_back({run.screen, typed + "\n"});
            run.screen += typed + "\n";
            run.pipe_input += typed + "\n";
            ++at; // the Enter is echoed, and not written by the program
            ++line;
        }
        else if (body.compare(at, end_of_input.size(), end_of_input) == 0) {
            // Typed without Enter: Ctrl-D hands it over, and a second one ends the input.
            run.typing.push_back({run.screen, typed + "\x04"});
            run.screen += typed;
            run.pipe_input += typed;
        }
        else {
            fail("typed input must end with Enter (a line end) or with " + end_of_input);
        }
    }
}

} // namespace

Case read_case(const std::string& path, const std::string& program)
{
    Case run;
    run.program = program;
    run.path = path;
    const std::size_t slash = path.find_last_of('/');
    run.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    run.name = run.name.substr(0, run.name.size() - std::string(".case").size());

    const std::string text = file_text(path);
    const std::size_t rule = text.find("---\n");
    if (rule == std::string::npos || (rule > 0 && text[rule - 1] != '\n')) {
        throw std::runtime_error(path + ": no line \"---\" between the headers and the screen");
    }
    std::istringstream headers(text.substr(0, rule));
    std::string line;
    int number = 0;
    std::string same_screen_as;
    std::string then_typed;
    while (std::getline(headers, line)) {
        ++number;
        const std::size_t colon = line.find(':');
        if (line.empty() || starts_with(line, "#")) {
            continue;
        }
        if (colon == std::string::npos) {
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": not a header: " + line);
        }
        const std::string key = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == ' ') {
            value.erase(0, 1);
        }
        if (key == "level") {
            if (value != "lesson" && value != "edge") {
                throw std::runtime_error(path + ":" + std::to_string(number) +
                                         ": the level is lesson or edge");
            }
            run.level = value;
        }
        else if (key == "exit") {
            run.exit_status = std::stoi(value);
        }
        else if (key == "arguments") {
            std::istringstream words(value);
            std::string word;
            while (words >> word) {
                run.arguments.push_back(word);
            }
        }
        else if (key == "then typed") {
            then_typed += value + "\n";
        }
        else if (key == "hint") {
            const std::size_t arrow = value.find(" => ");
            if (arrow == std::string::npos) {
                throw std::runtime_error(path + ":" + std::to_string(number) +
                                         ": a hint is: the wrong text => the advice");
            }
            Hint hint;
            hint.wrong_text = value.substr(0, arrow);
            hint.advice = value.substr(arrow + 4);
            if (!hint.wrong_text.empty() && hint.wrong_text.back() == '$') {
                hint.wrong_text.pop_back();
                hint.at_the_end = true;
            }
            std::size_t escape = 0;
            while ((escape = hint.wrong_text.find("\\n", escape)) != std::string::npos) {
                hint.wrong_text.replace(escape, 2, "\n");
            }
            run.hints.push_back(hint);
        }
        else if (key == "same screen as") {
            same_screen_as = value;
        }
        else {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": unknown header " +
                                     key);
        }
    }

    const std::string body = text.substr(rule + 4);
    if (!same_screen_as.empty()) {
        if (!body.empty()) {
            throw std::runtime_error(path + ": a case with \"same screen as\" has no screen");
        }
        const std::string folder = path.substr(0, slash == std::string::npos ? 0 : slash);
        const std::size_t other_slash = same_screen_as.find('/');
        const std::string other_path = other_slash == std::string::npos
                                           ? folder + "/" + same_screen_as + ".case"
                                           : folder + "/../" + same_screen_as + ".case";
        const Case other = read_case(other_path, program);
        run.typing = other.typing;
        run.screen = other.screen;
        run.pipe_input = other.pipe_input;
        run.pipe_output = other.pipe_output;
    }
    else {
        const std::string header_part = text.substr(0, rule);
        const auto header_lines = std::count(header_part.begin(), header_part.end(), '\n');
        const int first_line = static_cast<int>(header_lines) + 2;
        read_screen(run, body, first_line);
    }
    run.pipe_input += then_typed;
    return run;
}

std::vector<std::string> programs_with_cases(const std::string& folder)
{
    std::vector<std::string> programs;
    for (const std::string& name : entries(folder)) {
        if (is_folder(folder + "/" + name)) {
            programs.push_back(name);
        }
    }
    return programs;
}

std::vector<Case> read_cases(const std::string& folder, const std::string& only_program)
{
    std::vector<Case> cases;
    for (const std::string& program : programs_with_cases(folder)) {
        if (!only_program.empty() && program != only_program) {
            continue;
        }
        const std::string program_folder = folder + "/" + program;
        for (const std::string& name : entries(program_folder)) {
            const std::string suffix = ".case";
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                cases.push_back(read_case(program_folder + "/" + name, program));
            }
        }
    }
    return cases;
}

} // namespace runner

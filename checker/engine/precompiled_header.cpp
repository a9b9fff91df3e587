/*
 * Builds one precompiled header from the include lines that open a source, and gives its path to
 * later compiles with the same includes, compiler and flags. for_source takes the lines out and,
 * under the mutex, lets make run once at most; how that went, good or bad, stands for the object's
 * life. make compiles in a temporary folder, in the sandbox, and sets header_ as its last step.
 * The folder goes with the object, so a compile that uses the path must end before then.
 */
#include "precompiled_header.hpp"

#include "submission.hpp"
#include "tokens.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace lessoncheck {

namespace fs = std::filesystem;
using variants::trimmed;

namespace {

// The `#include <name>` of `line` written plainly; "" where it is none.
std::string system_include(const std::string& line)
{
    if (line.empty() || line[0] != '#') {
        return "";
    }
    const std::string directive = trimmed(line.substr(1));
    const std::string include = "include";
    // Only the start is compared, so `#include_next <x>` passes here; its rest, `_next <x>`, is
    // refused below for not starting with `<`.
    if (directive.compare(0, include.size(), include) != 0) {
        return "";
    }
    const std::string name = trimmed(directive.substr(include.size()));
    // The first `>` must be the last character: `<map> // text` is refused, and so is `<>`, which
    // is too short.
    if (name.size() < 3 || name.front() != '<' || name.find('>') != name.size() - 1) {
        return "";
    }
    // Written in one form, so `#  include   <map>` and `#include <map>` give the same text and can
    // share a header.
    return "#include " + name + "\n";
}

} // namespace

std::string leading_includes(const std::string& source)
{
    std::string includes;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string text = trimmed(line);
        if (text.empty() || text.compare(0, 2, "//") == 0) {
            continue;
        }
        const std::string include = system_include(text);
        if (include.empty()) {
            break;
        }
        includes += include;
    }
    return includes;
}

PrecompiledHeader::PrecompiledHeader(const Sandbox& sandbox) : sandbox_(sandbox) {}

PrecompiledHeader::~PrecompiledHeader()
{
    if (!folder_.empty()) {
        std::error_code error;
        // The form with an error code does not throw for a folder that cannot be removed, as a
        // destructor must not.
        fs::remove_all(folder_, error);
    }
}

std::string PrecompiledHeader::folder() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return folder_;
}

std::string PrecompiledHeader::for_source(const std::string& source,
                                          const std::string& compiler_path,
                                          const std::vector<std::string>& flags)
{
    const std::string includes = leading_includes(source);
    // Flags that open with /nologo are for Microsoft's compiler, which takes no such header.
    // Leaving before the lock keeps the one try for a source that can use it.
    if (includes.empty() || flags.empty() || flags.front() == "/nologo") {
        return "";
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!tried_) {
        // Set before the try, so a failure is not tried again by the next compile. The lock is
        // held throughout, so other threads wait for the header.
        tried_ = true;
        includes_ = includes;
        compiler_path_ = compiler_path;
        flags_ = flags;
        if (!make(includes, compiler_path, flags)) {
            header_.clear();
        }
    }
    const bool same = includes == includes_ && compiler_path == compiler_path_ && flags == flags_;
    return same ? header_ : "";
}

// Runs with mutex_ held by for_source. On false, the folder may exist already; the destructor
// removes it.
bool PrecompiledHeader::make(const std::string& includes, const std::string& compiler_path,
                             const std::vector<std::string>& flags)
{
    static std::mt19937 random(std::random_device{}());
    const fs::path temporary = fs::temp_directory_path();
    std::error_code error;
    for (int tries = 0; tries < 100 && folder_.empty(); ++tries) {
        const fs::path folder =
            temporary / ("lessoncheck-header-" + std::to_string(random() % 1000000000u));
        // create_directory gives false for a folder that is there already, so another's folder is
        // not taken over; a new name is tried instead.
        if (fs::create_directory(folder, error)) {
            folder_ = folder.string();
        }
    }
    if (folder_.empty()) {
        return false;
    }
    // Read by every compile's user, written by lessoncheck alone.
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write |
                               fs::perms::group_read | fs::perms::others_read;
    fs::permissions(
        folder_, readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
        error);
    const std::string name = "leading.hpp";
    const std::string header = folder_ + "/" + name;
    {
        // The inner block ends the stream, so the text has left its buffer before the compiler
        // opens the file.
        std::ofstream out(header, std::ios::binary);
        out << includes;
        if (!out) {
            return false;
        }
    }
    fs::permissions(header, readable, error);

    // Compiled as a submission is: as the check's user, in its box, writing
    // in a folder of that user's alone, with the bounds of a compile.
    const CheckUser user(sandbox_);
    const std::string output_folder = compile_folder(folder_, user);
    // GCC looks for a precompiled header under the header's own name with .gch added.
    const std::string output = output_folder + "/" + name + ".gch";
    std::vector<std::string> command = {compiler_path};
    command.insert(command.end(), flags.begin(), flags.end());
    command.insert(command.end(), {"-x", "c++-header", "-o", output, header});
    runner::RunOptions options;
    options.input = "";
    options.limits.time = std::chrono::seconds(120);
    options.limits.memory_bytes = kCompileMemory;
    options.environment = compiler_environment(output_folder, sandbox_);
    options.folder = output_folder;
    options.user = user.id();
    const runner::RunResult ran =
        runner::run_program(boxed_compile(command, header, output_folder, sandbox_), options);
    if (!ran.start_error.empty() || ran.exit_code != 0) {
        return false;
    }
    if (output_folder != folder_) {
        // The compiler's user could still change its own folder: a copy of lessoncheck's is taken.
        std::string bytes;
        {
            std::ifstream in(output, std::ios::binary);
            std::ostringstream read;
            read << in.rdbuf();
            if (!in) {
                return false;
            }
            bytes = read.str();
        }
        // The copy must lie beside leading.hpp, where the compiler looks when it is given that
        // name.
        const std::string kept = header + ".gch";
        std::ofstream out(kept, std::ios::binary);
        out << bytes;
        // Closed before the test below, so a write that fails only when the buffer is emptied is
        // noticed too.
        out.close();
        fs::remove_all(output_folder, error);
        if (!out) {
            return false;
        }
        fs::permissions(kept, readable, error);
    }
    // The path of the plain header, without .gch, is what `-include` is given.
    header_ = header;
    return true;
}

} // namespace lessoncheck

// The leading includes of a source, and the header of them compiled once
// and taken by a compile in the sandbox: the same program, its parse of the
// standard headers done by the precompiled one.
#include "files.hpp"
#include "precompiled_header.hpp"
#include "run_program.hpp"
#include "submission.hpp"
#include "support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(PrecompiledHeader, TakesTheSystemsHeadersThatASourceIncludesFirst)
{
    struct Row {
        const char* source;
        const char* includes;
    };
    const Row rows[] = {
        {"// a lesson\n// two lines\n#include <cstdio>\n\n#include <iostream>\nint main() {}\n",
         "#include <cstdio>\n#include <iostream>\n"},
        {"#  include   <iomanip>  \r\n#include<string>\nint x;\n#include <vector>\n",
         "#include <iomanip>\n#include <string>\n"},
        {"int main() {}\n", ""},
        {"", ""},
        // Anything else first ends them: a header of its own, a macro, a block comment.
        {"#include <iostream>\n#include \"mine.hpp\"\n#include <string>\n",
         "#include <iostream>\n"},
        {"#define N 3\n#include <iostream>\n", ""},
        {"/* a comment */\n#include <iostream>\n", ""},
        {"#include <iostream> // the streams\n", ""},
        {"#include <>\n", ""},
        {"#import <iostream>\n", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(lessoncheck::leading_includes(row.source), row.includes) << row.source;
    }
}

class Scratch : public testing_support::ScratchFolder {
  public:
    Scratch() : ScratchFolder("precompiled_header_test-") {}
};

// Writes `text` to `path`.
void write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(PrecompiledHeader, IsMadeOnceAndTakenByTheCompilesOfSourcesThatIncludeTheSame)
{
    const std::string compiler_path = lessoncheck::find_on_path(lessoncheck::compiler());
    if (compiler_path.empty() || lessoncheck::compiler_flags(compiler_path).front() == "/nologo") {
        GTEST_SKIP() << "no GCC or Clang compiler to precompile a header with";
    }
    const Scratch scratch;
    lessoncheck::Settings settings = lessoncheck::check_settings(10, 0, 1);
    settings.compile_cache.clear();
    settings.header = std::make_shared<lessoncheck::PrecompiledHeader>(settings.sandbox);
    const std::string includes = "// a program\n#include <cstdio>\n#include <iostream>\n";
    const std::string one = scratch.folder() + "/one.cpp";
    write(one, includes + "int main() { std::cout << \"one\" << std::endl; }\n");
    const std::string other = scratch.folder() + "/other.cpp";
    write(other, "#include <iostream>\nint main() { std::cout << \"other\" << std::endl; }\n");

    lessoncheck::Prepared first;
    lessoncheck::prepare(first, one, "one", settings);
    ASSERT_FALSE(first.command.empty()) << first.submission.compiler_messages;
    const std::string folder = settings.header->folder();
    ASSERT_FALSE(folder.empty());
    const std::string header = folder + "/leading.hpp";
    EXPECT_TRUE(fs::is_regular_file(header + ".gch"));

    // The flags of a submission's compile take it: GCC marks a header read
    // from its precompiled form with "!" (-H).
    std::vector<std::string> flags = lessoncheck::compiler_flags(compiler_path);
    const std::vector<std::string> optional = lessoncheck::optional_compiler_flags(compiler_path);
    flags.insert(flags.end(), optional.begin(), optional.end());
    EXPECT_EQ(settings.header->for_source(includes, compiler_path, flags), header);
    std::vector<std::string> command = {compiler_path};
    command.insert(command.end(), flags.begin(), flags.end());
    command.insert(command.end(), {"-H", "-fsyntax-only", "-include", header, one});
    runner::RunOptions options;
    options.input = "";
    const runner::RunResult shown = runner::run_program(command, options);
    EXPECT_EQ(shown.exit_code, 0) << shown.errors;
    if (compiler_path.find("clang") == std::string::npos) {
        EXPECT_NE(shown.errors.find("! " + header + ".gch"), std::string::npos) << shown.errors;
    }

    // Other includes, or other flags: none is taken, and the source still compiles.
    EXPECT_EQ(settings.header->for_source("#include <iostream>\n", compiler_path, flags), "");
    flags.push_back("-O2");
    EXPECT_EQ(settings.header->for_source(includes, compiler_path, flags), "");
    lessoncheck::Prepared second;
    lessoncheck::prepare(second, other, "other", settings);
    ASSERT_FALSE(second.command.empty()) << second.submission.compiler_messages;

    // It goes with the last copy of the settings.
    settings.header.reset();
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace

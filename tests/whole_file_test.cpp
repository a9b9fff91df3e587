// A whole file read back, and a read that fails says why.
#include "whole_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// Turns the thrown message into a value to compare; any exception other than a runtime_error
// passes through to the test.
std::string read_error(const std::string& path)
{
    try {
        lessoncheck::read_whole_file(path);
    }
    catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST(WholeFile, ReadsBackWhatWasWrittenAndTellsWhyAReadFails)
{
    const fs::path folder = fs::path(::testing::TempDir()) / "whole-file-test";
    fs::create_directories(folder);
    // The length, 7 + 1 + 15 + 2 = 25, is spelled out because a bare literal would stop at the
    // zero byte.
    const std::string text("a line\n\0and a byte of 0\r\n", 25);
    lessoncheck::write_whole_file((folder / "kept.txt").string(), text);
    EXPECT_EQ(lessoncheck::read_whole_file((folder / "kept.txt").string()), text);

    const std::string missing = (folder / "missing.txt").string();
    EXPECT_EQ(read_error(missing), "cannot read " + missing + ": No such file or directory");
    // Reached even after a mismatch, since EXPECT_EQ records a failure and carries on.
    fs::remove_all(folder);
}

} // namespace

// A learner's file copied into a scratch folder: read once, as the file
// itself, never through a link, and never more than a bound.
#pragma once

#include <cstddef>
#include <string>

namespace lessoncheck {

// The most bytes of a source file, and of a program, that a submission
// may hand in.
constexpr std::size_t kLargestSource = std::size_t(1) << 20;
constexpr std::size_t kLargestProgram = std::size_t(64) << 20;

// Copies the regular file at `from` into the new file `to`, a piece at a
// time, so that a large file never sits in memory whole. `from` is opened
// without following a link: a link, a folder, a device or a FIFO there is
// refused, and so is a file of more than `most` bytes (a sparse file too,
// by the size it claims). "" once copied; else why not, in words that
// follow the file's name ("is a symbolic link ..."). `to` is not left
// behind on a failure.
std::string copy_regular_file(const std::string& from, const std::string& to, std::size_t most);

// "" when only this user can change the folder at `path` (its owner, with
// no write for its group or others; on Windows, a folder of the user's own
// profile is taken as such); else why not, in a sentence.
std::string folder_of_others(const std::string& path);

// "1 MiB", "64 MiB": a bound in the words the reports use.
inline std::string size_words(std::size_t bytes)
{
    return std::to_string(bytes >> 20) + " MiB";
}

} // namespace lessoncheck

// A file's whole text, read, and written whole or not at all: into a file
// of its own beside it first, then put in its place, so that a reader
// never sees half of it. Record's cases, the variants' data files and the
// cache of compiled programs are written so.
#pragma once

#include <string>

namespace lessoncheck {

// Writes `text` into `path` whole or not at all. Throws std::runtime_error,
// with the cause, when it cannot; nothing is left beside it then.
void write_whole_file(const std::string& path, const std::string& text);

// The bytes of the file at `path`; throws std::runtime_error when it
// cannot be read.
std::string read_whole_file(const std::string& path);

} // namespace lessoncheck

// The standard headers that every variant of one reference answer includes
// first, compiled once and taken by each variant's compile: the parse of
// <iostream> and the rest is most of a small program's compile.
#pragma once

#include "sandbox.hpp"

#include <mutex>
#include <string>

namespace lessoncheck {

// The header that `source` includes first: its first lines, each blank, a
// `//` comment or an `#include <name>` of a header of the system's, as the
// text of a header that includes those in their order; "" where it
// includes none there, or where anything else (a #define, a header of its
// own, a /* comment) comes before the last of them. The standard's headers
// may be included again with no other effect, so a source compiled after
// this text is the same program.
std::string leading_includes(const std::string& source);

// A header of the leading includes, made at the first compile that asks
// for it (from that source's), with the compiler and the flags of a
// submission's compile, in the sandbox, and kept in a folder of its own
// until this goes. Only GCC's and Clang's compilers take one.
class PrecompiledHeader {
  public:
    explicit PrecompiledHeader(const Sandbox& sandbox);
    ~PrecompiledHeader();
    PrecompiledHeader(const PrecompiledHeader&) = delete;
    PrecompiledHeader& operator=(const PrecompiledHeader&) = delete;

    // The header to give `-include` for a compile of `source` with
    // `compiler_path` and `flags`: made at the first call; "" where
    // `source`, the compiler or the flags are not those it was made for, or
    // it could not be made (the compile then goes without it).
    std::string for_source(const std::string& source, const std::string& compiler_path,
                           const std::vector<std::string>& flags);

    // The folder that holds it, which a compile's box must show; "" before it is made.
    std::string folder() const;

  private:
    bool make(const std::string& includes, const std::string& compiler_path,
              const std::vector<std::string>& flags);

    Sandbox sandbox_;
    mutable std::mutex mutex_;
    bool tried_ = false;
    std::string includes_, compiler_path_;
    std::vector<std::string> flags_;
    std::string folder_, header_; // header_: "" where it could not be made
};

} // namespace lessoncheck

// A compile error in the plain words a learner reads: the mistakes a
// beginner's loop or average meets most, as GCC and Clang each word them.
#pragma once

#include <string>

namespace lessoncheck {

// The compiler's first error in `messages` (GCC's and Clang's form,
// "file:line:column: error: text"), said in one sentence with its line
// where it is a known one, then as the compiler wrote it, with how many
// more it gave: "Line 5: a semicolon (;) is missing before ‘while’, most
// often at the end of the line above. The compiler's first error:
// \"expected ‘,’ or ‘;’ before ‘while’\", and 2 more errors." "" where it
// gave no error.
std::string compiler_error(const std::string& messages);

} // namespace lessoncheck

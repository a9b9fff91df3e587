// What a verdict means, in the plain words a learner reads.
#pragma once

#include "case_file.hpp"
#include "judge.hpp"

#include <string>

namespace lessoncheck {

// One plain sentence: what happened.
std::string why(const runner::Case& test_case, const runner::Verdict& verdict);

// The hint: for a carriage return before a line end at the first
// difference, the one for a Windows line end; else the case's own where its
// wrong text is on the screen, else the kind's; "" for a case that passed.
// Where the verdict names a variant of the reference answer, its words
// take the place of a wrong screen's hint of the kind, and lead any other
// but the case's own. `first_warning` (compiler_warning's sentence, if any) leads it.
std::string hint(const runner::Case& test_case, const runner::Verdict& verdict,
                 const std::string& first_warning = "");

// Where the program tried to start another (system, popen, fork) and was
// refused: how many times, and that a check allows its own process alone;
// "" where it did not (or it was not counted). Beside any kind: a run that
// met a limit was stopped while it still tried, and its count is at least so many.
std::string refused_starts_note(const runner::Verdict& verdict);

// A hint, without the compiler's warning, and the family of mistakes it
// tells of, one for each way hint() finds it whatever its words: two
// wordings of one mistake (a prompt written without end once the input
// ended, or once a read failed) are one family. A case's own hint is of
// kCaseHint, whose mistake its words tell.
struct Advice {
    std::string family;
    std::string text;
};
inline const std::string kCaseHint = "case";
Advice advice(const runner::Case& test_case, const runner::Verdict& verdict);

// The compiler's first warning in `messages` (GCC's and Clang's form,
// "file:line:column: warning: text [-Wflag]") in plain words, with its
// line: of the warnings that a beginner's loop or average meets, the first;
// else the first of any; "" when it did not warn.
std::string compiler_warning(const std::string& messages);

// A signal (Windows: an exception code) that ends a program, named by the
// system with a few plain words: "SIGSEGV (a bad memory access)".
std::string signal_words(int signal);

} // namespace lessoncheck

// Variants of a reference answer: programs that differ from it by one
// small change of the kinds beginners make (a comparison, a number one
// off, a step the other way, a statement left out or moved, ...), each
// with the words that name it. Pure logic: no file is read, nothing runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace variants {

// The kinds of change, simplest first: where two variants give the same
// screens, the simpler one is named.
enum class ChangeKind {
    comparison,        // < <= > >= == != for another
    number_off_by_one, // a whole number one more or one less
    number_sign,       // a whole number's sign changed
    step_direction,    // ++ for -- and back
    prefix_postfix,    // ++x for x++ and back, where the value is used
    arithmetic,        // + for -, += for -=, * for / and back
    compound,          // -= typed =-, /= or *=; += typed =+ or *=
    unstored_step,     // a step whose value is used written x + 1 or x - 1, or left out
    while_as_if,       // while written as if
    decimals,          // std::fixed or setprecision(N) left out, or N changed
    line_end,          // std::endl or "\n" left out or added
    start_value,       // a declaration's starting value changed or left out
    type,              // a declaration's type changed: double to int, int to unsigned
    variable,          // a variable in an output or a test replaced by another in scope
    statement_removed, // a statement left out
    statement_moved,   // a statement one line up or down, into or out of a loop's body
    statement_twice,   // a loop's step written a second time in its body
    reset_in_loop,     // a variable that a loop adds to set back to its start in the body
};

// "comparison", "number-off-by-one", ...: the kind's name in a data file.
std::string kind_name(ChangeKind kind);
// The kind of `name`; false when no kind has it.
bool kind_of_name(const std::string& name, ChangeKind& kind);

struct Variant {
    ChangeKind kind = ChangeKind::comparison;
    std::size_t line = 0;       // where the change is, from 1
    std::string before;         // the reference's text there: "counter > 0"
    std::string after;          // the variant's: "counter > 1"; "" where it was left out
    std::string lesson_words;   // for a lesson, whose source the learner has
    std::string exercise_words; // for an exercise: in words only, no code of the answer's
    std::string source;         // the whole variant
};

// Every variant of `source`, the one function `main` of a short program,
// simplest kind first and each source once (of two that are the same, the
// simpler kind's). `file_name` names the source in the lesson's words
// ("launchtick.cpp"). Error paths (an if whose body calls perror or
// returns) are left alone: no case reaches them.
std::vector<Variant> make_variants(const std::string& source, const std::string& file_name);

} // namespace variants

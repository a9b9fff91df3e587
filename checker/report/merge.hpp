// lessoncheck merge: a class checked in parts (lessoncheck ... --shard K/N
// --json PART.json, one run a part), read back from the parts' JSON as one
// class, which every report writes as one run over the whole class would.
#pragma once

#include "results.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace lessoncheck {

// What is wrong with the parts: not this lessoncheck's JSON, or of another
// program, level, version or cases than the first.
struct MergeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The parts, each the whole text of a part's JSON report and its name (for
// an error), in the class's order: the class as its parts' JSON keeps it,
// each case with what the reports show of it (CaseResult::shown) in place
// of its runs. Its results point into its own cases: move it, never copy
// it. Throws MergeError.
Class merge_parts(const std::vector<std::string>& texts, const std::vector<std::string>& names);

} // namespace lessoncheck

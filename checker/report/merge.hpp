// lessoncheck merge: the CSV and the JSON of a class checked in parts
// (lessoncheck ... --shard K/N --json PART.json, one run a part), made from
// the parts' JSON as one run over the whole class would make them.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace lessoncheck {

// What is wrong with the parts: not lessoncheck's JSON, or of another
// program, level, version or cases than the first.
struct MergeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Merged {
    std::string csv;
    std::string json;
    std::size_t submissions = 0;
    std::size_t passed = 0;
};

// The parts, each the whole text of a part's JSON report and its name (for
// an error), in the class's order. Throws MergeError.
Merged merge_parts(const std::vector<std::string>& texts, const std::vector<std::string>& names);

} // namespace lessoncheck

// The changes to a reference answer that pass every case and are accepted
// so, each with its reason, as a file beside the cases keeps them
// (accepted-variants): a change on a line of its own, as change_text names
// it, and under it its reason, on one indented line or more; a blank line
// or one that starts with `#` is a comment.
//
//     # launchtick: the changes that no case can show
//     line 8's `int counter = 0` is `int counter = 1`
//         the read at line 12 gives counter its value, or line 17 gives it 0,
//         before the loop uses it
//
// Pure logic: the file's text in.
#pragma once

#include "variant_file.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace variants {

struct AcceptedVariant {
    std::string change; // as change_text names it
    std::string reason; // its lines joined by spaces
    std::size_t line = 0;
};

// Reads the file's text. Throws std::runtime_error, naming the line, where
// a change has no reason, a reason no change, or a change comes twice.
std::vector<AcceptedVariant> read_accepted(const std::string& text);

// The variants of `file` that pass every case, sorted by the accepted ones.
struct PassingVariants {
    std::vector<std::pair<const StoredVariant*, const AcceptedVariant*>> accepted;
    std::vector<const StoredVariant*> not_accepted;
    std::vector<const AcceptedVariant*> stale; // listed, but no variant of that change passes
};
PassingVariants sort_passing(const VariantFile& file, const std::vector<AcceptedVariant>& accepted);

} // namespace variants

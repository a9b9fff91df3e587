// Whether a variant's claim fits the learner's own source: a lesson's
// learner edits the lesson's program, so a token diff against it shows
// where the learner changed it; an exercise's learner writes a program of
// their own, which still shows what constructs it has. Pure logic.
#pragma once

#include "tokens.hpp"
#include "variant_file.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace variants {

// Of the code tokens of a reference and a learner's source, lined up along
// their longest common subsequence of texts: which reference tokens the
// learner kept, and which learner tokens are the learner's own (not kept).
struct TokenDiff {
    std::vector<Token> reference, learner;
    std::vector<bool> reference_kept, learner_kept;
    // For each learner token: the reference token it is (kept), or before which it stands.
    std::vector<std::size_t> inserted_before;
};
TokenDiff token_diff(const std::string& reference, const std::string& learner);

// The names that the learner gave the reference's variables: each learner's name that the
// reference does not use, standing (the two lined up with every name the same as any other)
// where one reference name stands more than half the times it is used, where the learner does
// not use that name itself; by the learner's name. Nothing for a source too large to line up.
std::map<std::string, std::string> renames(const std::string& reference,
                                           const std::string& learner);

// The most cells of token_diff's table (reference tokens times learner tokens) that
// fits_source lines up: a lesson's program and a learner's version of it take a few
// hundred thousand; a larger source is not checked, and no variant is named for it.
constexpr std::size_t kMostDiffCells = std::size_t(1) << 22;

// Where a learner's code differs from the program they edited at one place alone: the
// reference's lines there (two at most, next to each other) and the texts of both there
// ("" for the learner's where it is left out); first_line 0 where the code is the same,
// differs in more places than one, or is too large to line up.
struct OnlyChange {
    std::size_t first_line = 0;
    std::size_t last_line = 0;
    std::string before, after;
};
OnlyChange only_change(const std::string& reference, const std::string& learner);

// Whether `variant` can be what the learner did. The learner's names are first given the
// reference's where the learner renamed a variable (`renames`). For a lesson (`lesson`,
// `reference` the program that the learner edited): the learner changed the
// variant's place (a reference token there is gone, or one of their own
// stands in it), and every operator, number, text or keyword that the change
// brings in is among the learner's own tokens. For an exercise: the learner's
// program has what the claim is about (a double for a precision, an if for a
// while written as if, ...), and where the answer is given as `reference`,
// has the change as the variant makes it (`std::` aside): each operator, number or keyword
// that it brings in, where the answer has none, and the text that it changes or takes away
// fewer times than the answer; a variant that neither tells, or that is not found again, is
// not named. For
// both, a statement moved is not what the learner did where the learner keeps
// it in the answer's order against each statement that the move crosses. True
// where the learner's source is empty: nothing to check (a program handed in).
bool fits_source(const StoredVariant& variant, const std::string& reference,
                 const std::string& learner, bool lesson);

// How many tokens the variant's code and the learner's differ by, left out or added (the
// learner's names given the reference's): of two variants that both fit, the nearer is what
// the learner did. For an exercise (`lesson` false), whose variants are stored by their
// words, the nearest of the answer's changes with those words. The most a size_t holds
// where that cannot be told.
std::size_t distance_from(const StoredVariant& variant, const std::string& reference,
                          const std::string& learner, bool lesson = true);

// Whether some statement of `source`'s code (its tokens after a `{`, `}` or a statement's
// `;`, up to its own `;`: a for's header with its parts is one) holds `pattern`'s tokens in order:
// each part between " ... " as it is written (white space aside), "..." standing for any tokens
// between two parts.
bool code_has(const std::string& source, const std::string& pattern);
// The same, of the tests of `source`'s if, while and for statements alone (a for's middle part).
bool test_has(const std::string& source, const std::string& pattern);

} // namespace variants

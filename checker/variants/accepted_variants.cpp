/*
 * Turns the text of accepted changes into a list, and sorts the passing variants of a file against
 * that list. read_accepted goes line by line, and a line's first character decides whether it
 * names a change or adds to the reason of the change above it. sort_passing then ties entries to
 * variants by comparing the change's text with change_text, letter for letter. Its result points
 * into the accepted list, so that list must outlive it.
 */
#include "accepted_variants.hpp"

#include "tokens.hpp"

#include <set>
#include <sstream>
#include <stdexcept>

namespace variants {

namespace {

[[noreturn]] void refuse(std::size_t line, const std::string& why)
{
    throw std::runtime_error("line " + std::to_string(line) + ": " + why);
}

} // namespace

std::vector<AcceptedVariant> read_accepted(const std::string& text)
{
    std::vector<AcceptedVariant> accepted;
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    std::size_t number = 0;
    // Asked when the next change starts, and once more after the loop, because the last change has
    // no later line to trigger the check.
    auto without_reason = [&accepted]() {
        return !accepted.empty() && accepted.back().reason.empty();
    };
    while (std::getline(lines, line)) {
        ++number;
        const std::string words = trimmed(line);
        if (words.empty() || words[0] == '#') {
            continue;
        }
        // Looks at the raw line, since trimming has already taken the indentation off `words`.
        if (line[0] == ' ' || line[0] == '\t') {
            if (accepted.empty()) {
                refuse(number, "a reason with no change above it");
            }
            std::string& reason = accepted.back().reason;
            reason += (reason.empty() ? "" : " ") + words;
            continue;
        }
        if (without_reason()) {
            refuse(accepted.back().line,
                   "`" + accepted.back().change +
                       "` has no reason: give it on the indented lines under it");
        }
        if (!seen.insert(words).second) {
            refuse(number, "`" + words + "` is listed twice");
        }
        AcceptedVariant entry;
        entry.change = words;
        entry.line = number;
        accepted.push_back(entry);
    }
    if (without_reason()) {
        refuse(accepted.back().line, "`" + accepted.back().change +
                                         "` has no reason: give it on the indented lines under it");
    }
    return accepted;
}

PassingVariants sort_passing(const VariantFile& file, const std::vector<AcceptedVariant>& accepted)
{
    PassingVariants sorted;
    std::set<const AcceptedVariant*> used;
    for (const StoredVariant* variant : passing_variants(file)) {
        const std::string change = change_text(*variant, file.lesson);
        const AcceptedVariant* found = nullptr;
        for (const AcceptedVariant& entry : accepted) {
            if (entry.change == change) {
                // No break is needed: read_accepted refuses a change listed twice, so at most one
                // entry of its list matches.
                found = &entry;
            }
        }
        if (found != nullptr) {
            sorted.accepted.emplace_back(variant, found);
            used.insert(found);
        }
        else {
            sorted.not_accepted.push_back(variant);
        }
    }
    for (const AcceptedVariant& entry : accepted) {
        if (used.count(&entry) == 0) {
            sorted.stale.push_back(&entry);
        }
    }
    return sorted;
}

} // namespace variants

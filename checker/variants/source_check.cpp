#include "source_check.hpp"

#include "tokens.hpp"

#include <algorithm>
#include <map>

namespace variants {

namespace {

// The words of the language (and the standard names a change can bring in) that are
// identifiers to the tokenizer: a change that brings one in is a claim about the learner's code.
bool is_keyword(const std::string& text)
{
    static const char* const kWords[] = {
        "if",       "else",  "while",    "for",          "do",   "int",   "double", "float",
        "long",     "short", "unsigned", "char",         "bool", "const", "return", "break",
        "continue", "endl",  "fixed",    "setprecision", "true", "false",
    };
    return std::find_if(std::begin(kWords), std::end(kWords),
                        [&](const char* word) { return text == word; }) != std::end(kWords);
}

// The texts that `after` has more often than `before`, the learner's own names left out.
std::vector<std::string> brought_in(const std::string& before, const std::string& after)
{
    std::map<std::string, int> count;
    for (const Token& token : code_tokens(tokenize(after))) {
        ++count[token.text];
    }
    for (const Token& token : code_tokens(tokenize(before))) {
        --count[token.text];
    }
    std::vector<std::string> texts;
    for (const auto& [text, more] : count) {
        const TokenKind kind = tokenize(text).front().kind;
        if (more > 0 && (kind != TokenKind::identifier || is_keyword(text))) {
            texts.push_back(text);
        }
    }
    return texts;
}

bool has_token(const std::vector<Token>& tokens, const std::string& text)
{
    return std::any_of(tokens.begin(), tokens.end(),
                       [&](const Token& token) { return token.text == text; });
}

// The reference tokens [first, last) of the variant's place: its text on its line
// (the whole line where the text is not found there); for a statement moved, the lines
// around it too, where it went.
std::pair<std::size_t, std::size_t> place_of(const StoredVariant& variant,
                                             const std::vector<Token>& reference)
{
    const std::size_t reach = variant.kind == ChangeKind::statement_moved ? 2 : 0;
    const std::size_t top = variant.line > reach ? variant.line - reach : 1;
    const std::size_t bottom = variant.line + reach;
    std::size_t first = reference.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        if (reference[i].line >= top && reference[i].line <= bottom) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    if (first >= last || reach > 0) {
        return {first, last};
    }
    const std::vector<Token> text = code_tokens(tokenize(variant.before));
    for (std::size_t at = first; !text.empty() && at + text.size() <= last; ++at) {
        if (std::equal(text.begin(), text.end(), reference.begin() + static_cast<long>(at),
                       [](const Token& a, const Token& b) { return a.text == b.text; })) {
            return {at, at + text.size()};
        }
    }
    return {first, last};
}

} // namespace

TokenDiff token_diff(const std::string& reference, const std::string& learner)
{
    TokenDiff diff;
    diff.reference = code_tokens(tokenize(reference));
    diff.learner = code_tokens(tokenize(learner));
    const std::size_t n = diff.reference.size();
    const std::size_t m = diff.learner.size();
    // The lessons' programs are a few hundred tokens: the whole table is small.
    std::vector<std::vector<unsigned>> longest(n + 1, std::vector<unsigned>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            longest[i][j] = diff.reference[i].text == diff.learner[j].text
                                ? longest[i + 1][j + 1] + 1
                                : std::max(longest[i + 1][j], longest[i][j + 1]);
        }
    }
    diff.reference_kept.assign(n, false);
    diff.learner_kept.assign(m, false);
    diff.inserted_before.assign(m, n);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n && j < m) {
        if (diff.reference[i].text == diff.learner[j].text) {
            diff.reference_kept[i++] = true;
            diff.learner_kept[j++] = true;
        }
        else if (longest[i + 1][j] >= longest[i][j + 1]) {
            ++i;
        }
        else {
            diff.inserted_before[j++] = i;
        }
    }
    for (; j < m; ++j) {
        diff.inserted_before[j] = n;
    }
    return diff;
}

bool fits_source(const StoredVariant& variant, const std::string& reference,
                 const std::string& learner)
{
    if (learner.empty()) {
        return true;
    }
    if (reference.empty()) {
        const std::vector<Token> own = code_tokens(tokenize(learner));
        switch (variant.kind) {
        case ChangeKind::decimals: // a precision shows only on a double
            return has_token(own, "double") || has_token(own, "float");
        case ChangeKind::while_as_if:
            return has_token(own, "if");
        case ChangeKind::type:
            return has_token(own, "int") || has_token(own, "unsigned");
        case ChangeKind::step_direction:
        case ChangeKind::prefix_postfix:
            return has_token(own, "++") || has_token(own, "--");
        default:
            return true;
        }
    }
    const TokenDiff diff = token_diff(reference, learner);
    const auto [first, last] = place_of(variant, diff.reference);
    bool changed = false;
    for (std::size_t i = first; i < last && !changed; ++i) {
        changed = !diff.reference_kept[i];
    }
    std::vector<Token> own;
    for (std::size_t j = 0; j < diff.learner.size(); ++j) {
        if (!diff.learner_kept[j]) {
            own.push_back(diff.learner[j]);
            changed =
                changed || (diff.inserted_before[j] >= first && diff.inserted_before[j] <= last);
        }
    }
    if (!changed) {
        return false;
    }
    const std::vector<std::string> texts = brought_in(variant.before, variant.after);
    return std::all_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return has_token(own, text); });
}

} // namespace variants

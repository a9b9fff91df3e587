#include "source_check.hpp"

#include "make_variants.hpp"
#include "tokens.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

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

// The texts that `after` has more often than `before`; names too only `with_names`.
std::vector<std::string> brought_in(const std::string& before, const std::string& after,
                                    bool with_names = false)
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
        if (more > 0 && (with_names || kind != TokenKind::identifier || is_keyword(text))) {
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

using Texts = std::vector<std::string>;

Texts texts_of(const std::vector<Token>& tokens)
{
    Texts texts;
    for (const Token& token : tokens) {
        texts.push_back(token.text);
    }
    return texts;
}

// The code tokens of `source` on `line`.
Texts line_texts(const std::vector<Token>& tokens, std::size_t line)
{
    Texts texts;
    for (const Token& token : tokens) {
        if (token.line == line) {
            texts.push_back(token.text);
        }
    }
    return texts;
}

// Where `part` first stands in `whole`; npos where nowhere.
std::size_t find_texts(const Texts& whole, const Texts& part)
{
    if (part.empty() || part.size() > whole.size()) {
        return std::string::npos;
    }
    const auto found = std::search(whole.begin(), whole.end(), part.begin(), part.end());
    return found == whole.end() ? std::string::npos
                                : static_cast<std::size_t>(found - whole.begin());
}

std::size_t count_texts(const Texts& whole, const Texts& part)
{
    std::size_t count = 0;
    for (auto at = whole.begin();
         !part.empty() && whole.end() - at >= static_cast<long>(part.size());) {
        at = std::search(at, whole.end(), part.begin(), part.end());
        if (at == whole.end()) {
            break;
        }
        ++count;
        ++at;
    }
    return count;
}

// The variant of `reference` that `variant` was made as: its statement's text (for a
// statement moved) and its whole source. Empty where none, or more than one that differ.
const Variant* made_as(const std::vector<Variant>& made, const StoredVariant& variant, bool lesson)
{
    const Variant* found = nullptr;
    for (const Variant& one : made) {
        const bool same = one.kind == variant.kind && one.line == variant.line &&
                          (lesson ? one.before == variant.before && one.after == variant.after
                                  : one.exercise_words == variant.exercise_words);
        if (same) {
            if (found != nullptr && found->before != one.before) {
                return nullptr;
            }
            found = found == nullptr ? &one : found;
        }
    }
    return found;
}

// `texts` without `std ::`, which a learner may leave to a using-directive.
Texts without_std(const Texts& texts)
{
    Texts plain;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == "std" && i + 1 < texts.size() && texts[i + 1] == "::") {
            ++i;
            continue;
        }
        plain.push_back(texts[i]);
    }
    return plain;
}

// A step that is a statement of its own written one way: `x++;` as `++x;`, `x--;` as `--x;`
// (the two are the same there).
Texts steps_as_prefix(Texts texts)
{
    for (std::size_t i = 0; i + 2 < texts.size(); ++i) {
        const bool starts =
            i == 0 || texts[i - 1] == ";" || texts[i - 1] == "{" || texts[i - 1] == "}";
        if (starts && (texts[i + 1] == "++" || texts[i + 1] == "--") && texts[i + 2] == ";" &&
            texts[i] != "++" && texts[i] != "--") {
            std::swap(texts[i], texts[i + 1]);
        }
    }
    return texts;
}

// A statement `x = x + y;` written as `x += y;` (and so for - * /): the two are the same.
Texts compound_written_short(Texts texts)
{
    for (std::size_t i = 0; i + 4 < texts.size(); ++i) {
        const bool starts =
            i == 0 || texts[i - 1] == ";" || texts[i - 1] == "{" || texts[i - 1] == "}";
        const std::string& op = texts[i + 3];
        // Only where the rest up to its ; is one value: no other operator to bind first.
        const bool one_value = i + 5 < texts.size() && texts[i + 4] != ";" && texts[i + 5] == ";";
        if (starts && one_value && texts[i + 1] == "=" && texts[i + 2] == texts[i] &&
            (op == "+" || op == "-" || op == "*" || op == "/")) {
            texts[i + 1] = op + "=";
            texts.erase(texts.begin() + static_cast<long>(i) + 2,
                        texts.begin() + static_cast<long>(i) + 4);
        }
    }
    return texts;
}

// `texts` (a whole program, or a statement without its `;`) with each `x = x + y` as
// `x += y`.
Texts one_form(Texts texts)
{
    texts.push_back(";"); // as a statement ends: the form is told by it
    texts = compound_written_short(std::move(texts));
    texts.pop_back();
    return texts;
}

// For a statement moved: whether the learner keeps it in the reference's order, against
// every statement it crosses that the learner has too, or has the variant's order; or
// neither can be told (the learner has not the statement, or none that it crosses).
enum class MoveOrder { cannot_tell, kept, moved };

MoveOrder order_of_move(const Variant& variant, const std::vector<Token>& reference,
                        const Texts& learner_texts)
{
    // std:: aside and a step of its own written either way, as a learner may write them.
    const auto plain = [](const Texts& texts) { return steps_as_prefix(without_std(texts)); };
    const Texts moved = plain(texts_of(code_tokens(tokenize(variant.before))));
    const Texts changed = plain(texts_of(code_tokens(tokenize(variant.source))));
    const Texts original = plain(texts_of(reference));
    const Texts learner = plain(learner_texts);
    const std::size_t in_reference = find_texts(original, moved);
    const std::size_t in_variant = find_texts(changed, moved);
    const std::size_t in_learner = find_texts(learner, moved);
    if (in_reference == std::string::npos || in_variant == std::string::npos ||
        in_learner == std::string::npos) {
        return MoveOrder::cannot_tell;
    }
    // Into a loop's body or out of it: how deep in braces the statement stands tells.
    const auto depth = [](const Texts& texts, std::size_t at) {
        long open = 0;
        for (std::size_t i = 0; i < at; ++i) {
            open += texts[i] == "{" ? 1 : texts[i] == "}" ? -1 : 0;
        }
        return open;
    };
    const long reference_depth = depth(original, in_reference);
    const long variant_depth = depth(changed, in_variant);
    if (reference_depth != variant_depth) {
        const long learner_depth = depth(learner, in_learner);
        return learner_depth == variant_depth     ? MoveOrder::moved
               : learner_depth == reference_depth ? MoveOrder::kept
                                                  : MoveOrder::cannot_tell;
    }
    bool crossed_any = false;
    const std::size_t top = variant.line > 2 ? variant.line - 2 : 1;
    for (std::size_t line = top; line <= variant.line + 2; ++line) {
        const Texts other = plain(line_texts(reference, line));
        if (other.size() < 2 || find_texts(other, moved) != std::string::npos ||
            find_texts(moved, other) != std::string::npos) {
            continue;
        }
        Texts crossed = other;
        // A loop's or an if's line, where the learner writes its test another way: its
        // keyword, where the reference and the learner have one such statement alone.
        const bool opens = other[0] == "while" || other[0] == "for" || other[0] == "if";
        if (opens && find_texts(learner, other) == std::string::npos) {
            const Texts keyword = {other[0], "("};
            if (count_texts(original, keyword) == 1 && count_texts(learner, keyword) == 1 &&
                count_texts(changed, keyword) == 1) {
                crossed = keyword;
            }
        }
        const std::size_t r = find_texts(original, crossed);
        const std::size_t v = find_texts(changed, crossed);
        const std::size_t l = find_texts(learner, crossed);
        if (r == std::string::npos || v == std::string::npos ||
            (r < in_reference) == (v < in_variant)) {
            continue; // not one that the move crosses
        }
        if (l == std::string::npos) {
            continue;
        }
        if ((l < in_learner) != (r < in_reference)) {
            return MoveOrder::moved; // the learner's order is the variant's
        }
        crossed_any = true;
    }
    return crossed_any ? MoveOrder::kept : MoveOrder::cannot_tell;
}

} // namespace

namespace {

// The longest common subsequence table of `a` and `b` by `same`: [i][j] is the longest of
// a[i..] and b[j..].
template <typename Same>
std::vector<std::vector<unsigned>> longest_common(const std::vector<Token>& a,
                                                  const std::vector<Token>& b, Same same)
{
    // The lessons' programs are a few hundred tokens: the whole table is small.
    std::vector<std::vector<unsigned>> longest(a.size() + 1,
                                               std::vector<unsigned>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            longest[i][j] = same(a[i], b[j]) ? longest[i + 1][j + 1] + 1
                                             : std::max(longest[i + 1][j], longest[i][j + 1]);
        }
    }
    return longest;
}

bool is_name(const Token& token)
{
    return token.kind == TokenKind::identifier && !is_keyword(token.text);
}

TokenDiff diff_tokens(std::vector<Token> reference, std::vector<Token> learner)
{
    TokenDiff diff;
    diff.reference = std::move(reference);
    diff.learner = std::move(learner);
    const std::size_t n = diff.reference.size();
    const std::size_t m = diff.learner.size();
    const auto longest =
        longest_common(diff.reference, diff.learner,
                       [](const Token& a, const Token& b) { return a.text == b.text; });
    diff.reference_kept.assign(n, false);
    diff.learner_kept.assign(m, false);
    diff.inserted_before.assign(m, n);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n && j < m) {
        if (diff.reference[i].text == diff.learner[j].text) {
            diff.inserted_before[j] = i;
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

} // namespace

std::map<std::string, std::string> renames(const std::string& reference, const std::string& learner)
{
    std::map<std::string, std::string> renamed;
    const std::vector<Token> ours = code_tokens(tokenize(reference));
    const std::vector<Token> theirs = code_tokens(tokenize(learner));
    if (ours.empty() || theirs.empty() || ours.size() * theirs.size() > kMostDiffCells) {
        return renamed;
    }
    // Lined up with every name the same as any other, each learner's name votes for the
    // reference's names that it stands where.
    const auto same = [](const Token& a, const Token& b) {
        return is_name(a) && is_name(b) ? true : a.text == b.text;
    };
    const auto longest = longest_common(ours, theirs, same);
    std::map<std::string, std::map<std::string, std::size_t>> votes;
    std::map<std::string, std::size_t> uses;
    std::map<std::string, bool> in_reference, in_learner;
    for (const Token& token : ours) {
        in_reference[token.text] = true;
    }
    for (const Token& token : theirs) {
        in_learner[token.text] = true;
        uses[token.text] += is_name(token) ? 1U : 0U;
    }
    for (std::size_t i = 0, j = 0; i < ours.size() && j < theirs.size();) {
        if (same(ours[i], theirs[j]) && longest[i][j] == longest[i + 1][j + 1] + 1) {
            if (is_name(ours[i]) && ours[i].text != theirs[j].text) {
                ++votes[theirs[j].text][ours[i].text];
            }
            ++i;
            ++j;
        }
        else if (longest[i + 1][j] >= longest[i][j + 1]) {
            ++i;
        }
        else {
            ++j;
        }
    }
    // A name of the learner's own, that stands where one reference name stands more than half
    // the times it is used, which the learner does not use: that name, renamed.
    std::map<std::string, bool> taken;
    for (const auto& [name, counts] : votes) {
        const auto best =
            std::max_element(counts.begin(), counts.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        if (!in_reference[name] && !in_learner[best->first] && !taken[best->first] &&
            best->second * 2 > uses[name]) {
            renamed[name] = best->first;
            taken[best->first] = true;
        }
    }
    return renamed;
}

TokenDiff token_diff(const std::string& reference, const std::string& learner)
{
    return diff_tokens(code_tokens(tokenize(reference)), code_tokens(tokenize(learner)));
}

namespace {

// The learner's code tokens, each renamed name given the reference's.
std::vector<Token> renamed_tokens(const std::string& reference, const std::string& learner)
{
    std::vector<Token> tokens = code_tokens(tokenize(learner));
    const std::map<std::string, std::string> names = renames(reference, learner);
    for (Token& token : tokens) {
        const auto found = names.find(token.text);
        if (found != names.end() && token.kind == TokenKind::identifier) {
            token.text = found->second;
        }
    }
    return tokens;
}

// A number as its value reads: -999.0 and -999, 0.0 and 0 are one number to a learner.
std::string plain_number(std::string number)
{
    if (number.find('.') == std::string::npos ||
        number.find_first_of("eExXfFlLuU'") != std::string::npos) {
        return number;
    }
    while (!number.empty() && number.back() == '0') {
        number.pop_back();
    }
    if (!number.empty() && number.back() == '.') {
        number.pop_back();
    }
    return number.empty() ? "0" : number;
}

// The texts of `tokens` without `std ::`, which a learner may leave to a using-directive,
// and each number as its value reads.
Texts plain_texts(const std::vector<Token>& tokens)
{
    Texts texts;
    for (const Token& token : tokens) {
        // const changes nothing that a screen shows: a learner may leave it out.
        if (token.text != "const") {
            texts.push_back(token.kind == TokenKind::number ? plain_number(token.text)
                                                            : token.text);
        }
    }
    return without_std(texts);
}

} // namespace

namespace {

// Lines `first` to `last` of `source`, each without its indent, one after another.
std::string lines_text(const std::string& source, std::size_t first, std::size_t last)
{
    std::string text;
    std::size_t line = 1;
    std::size_t at = 0;
    while (at <= source.size() && line <= last) {
        const std::size_t end = std::min(source.find('\n', at), source.size());
        if (line >= first) {
            std::string one = source.substr(at, end - at);
            const std::size_t begin = one.find_first_not_of(" \t");
            one = begin == std::string::npos ? "" : one.substr(begin);
            while (!one.empty() && (one.back() == ' ' || one.back() == '\r')) {
                one.pop_back();
            }
            text += (text.empty() || one.empty() ? "" : " ") + one;
        }
        at = end + 1;
        ++line;
    }
    return text;
}

} // namespace

OnlyChange only_change(const std::string& reference, const std::string& learner)
{
    OnlyChange change;
    const std::size_t cells =
        code_tokens(tokenize(reference)).size() * code_tokens(tokenize(learner)).size();
    if (reference.empty() || learner.empty() || cells > kMostDiffCells) {
        return change;
    }
    const TokenDiff diff =
        diff_tokens(code_tokens(tokenize(reference)), renamed_tokens(reference, learner));
    if (diff.reference.empty()) {
        return change;
    }
    std::size_t first = 0;
    std::size_t last = 0;
    const auto take = [&first, &last](std::size_t line) {
        first = first == 0 ? line : std::min(first, line);
        last = std::max(last, line);
    };
    for (std::size_t i = 0; i < diff.reference.size(); ++i) {
        if (!diff.reference_kept[i]) {
            take(diff.reference[i].line);
        }
    }
    for (std::size_t j = 0; j < diff.learner.size(); ++j) {
        if (!diff.learner_kept[j]) {
            const std::size_t at = std::min(diff.inserted_before[j], diff.reference.size() - 1);
            take(diff.reference[at].line);
        }
    }
    if (first == 0 || last > first + 1) {
        return change;
    }
    // The learner's lines there: their own tokens, and those kept from the reference's lines.
    std::size_t own_first = 0;
    std::size_t own_last = 0;
    for (std::size_t j = 0; j < diff.learner.size(); ++j) {
        const std::size_t at = std::min(diff.inserted_before[j], diff.reference.size() - 1);
        const std::size_t line = diff.reference[at].line;
        if (!diff.learner_kept[j] || (line >= first && line <= last)) {
            own_first = own_first == 0 ? diff.learner[j].line : own_first;
            own_last = diff.learner[j].line;
        }
    }
    if (own_first != 0 && own_last > own_first + 2) {
        return change;
    }
    change.first_line = first;
    change.last_line = last;
    change.before = lines_text(reference, first, last);
    change.after = own_first == 0 ? "" : lines_text(learner, own_first, own_last);
    return change;
}

namespace {

// Each ++ and -- of `texts` whose value is used, in turn, told as written before its
// variable or after it: "-x" for --x, "x-" for x--. A step that is a statement of its own
// (or a for's step) is left out: there the two are the same.
std::string step_forms(const Texts& texts)
{
    const auto at = [&](std::size_t i) { return i < texts.size() ? texts[i] : std::string(); };
    const auto starts = [](const std::string& text) {
        return text.empty() || text == ";" || text == "{" || text == "}";
    };
    const auto ends = [](const std::string& text) { return text == ";" || text == ")"; };
    std::string forms;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] != "++" && texts[i] != "--") {
            continue;
        }
        const std::string& before = i > 0 ? texts[i - 1] : std::string();
        const bool after_a_name =
            !before.empty() && (std::isalnum(static_cast<unsigned char>(before.back())) != 0 ||
                                before.back() == '_' || before == ")" || before == "]");
        const bool alone = after_a_name ? starts(i >= 2 ? texts[i - 2] : "") && ends(at(i + 1))
                                        : starts(before) && ends(at(i + 2));
        if (!alone) {
            forms += after_a_name ? std::string("x") + texts[i][0] + " "
                                  : std::string(1, texts[i][0]) + "x ";
        }
    }
    return forms;
}

// For an exercise, whose learner writes a program of their own: whether the learner's code
// (`renamed`, `std::` aside) has each operator, number or keyword that the variant brings in
// where the answer has none of it, and has the text that it takes away or changes fewer times
// than the answer. False where neither tells, or the
// variant is not found again: a claim that the code cannot bear out is no hint.
bool has_the_change(const Variant* as_made, const std::vector<Token>& reference,
                    const std::vector<Token>& renamed)
{
    if (as_made == nullptr) {
        return false;
    }
    const Texts mine = plain_texts(renamed);
    const Texts answer = plain_texts(reference);
    const Texts changed = plain_texts(code_tokens(tokenize(as_made->source)));
    const Texts before = plain_texts(code_tokens(tokenize(as_made->before)));
    const Texts before_form = one_form(before);
    bool told = false;
    for (const std::string& brought : brought_in(as_made->before, as_made->after)) {
        const std::string text =
            tokenize(brought).front().kind == TokenKind::number ? plain_number(brought) : brought;
        if (text != "::" && std::find(answer.begin(), answer.end(), text) == answer.end()) {
            if (std::find(mine.begin(), mine.end(), text) == mine.end()) {
                return false;
            }
            told = true;
        }
    }
    // Counted with `x = x + y` as `x += y`: the learner may write it either way.
    const std::size_t answer_before = count_texts(one_form(answer), before_form);
    if (!before.empty() && count_texts(one_form(changed), before_form) < answer_before) {
        if (count_texts(one_form(mine), before_form) >= answer_before) {
            return false;
        }
        told = true;
    }
    // Steps swapped between two lines keep their counts: the order of prefix and postfix
    // tells, where the learner's code has the variant's order and the answer's is another.
    const std::string changed_forms = step_forms(changed);
    if (as_made->kind == ChangeKind::prefix_postfix && changed_forms != step_forms(answer) &&
        step_forms(mine) == changed_forms) {
        told = true;
    }
    // What it adds (a line end after a text): the learner's code has the whole of it, more
    // often than the answer.
    const Texts after = plain_texts(code_tokens(tokenize(as_made->after)));
    const std::size_t answer_after = count_texts(answer, after);
    if (!after.empty() && count_texts(changed, after) > answer_after &&
        count_texts(mine, after) > answer_after) {
        told = true;
    }
    return told;
}

// Every variant of the answer that `variant` can have been made as: its kind, line and words.
std::vector<const Variant*> all_made_as(const std::vector<Variant>& made,
                                        const StoredVariant& variant)
{
    std::vector<const Variant*> found;
    for (const Variant& one : made) {
        if (one.kind == variant.kind && one.line == variant.line &&
            one.exercise_words == variant.exercise_words) {
            found.push_back(&one);
        }
    }
    return found;
}

} // namespace

bool fits_source(const StoredVariant& variant, const std::string& reference,
                 const std::string& learner, bool lesson)
{
    if (learner.empty()) {
        return true;
    }
    const std::vector<Token> own_tokens = code_tokens(tokenize(learner));
    const Texts own_texts = texts_of(own_tokens);
    if (!lesson) {
        bool has = true;
        switch (variant.kind) {
        case ChangeKind::decimals: // a precision shows only on a double
            has = has_token(own_tokens, "double") || has_token(own_tokens, "float");
            break;
        case ChangeKind::while_as_if:
            has = has_token(own_tokens, "if");
            break;
        case ChangeKind::type:
            has = has_token(own_tokens, "int") || has_token(own_tokens, "unsigned");
            break;
        case ChangeKind::step_direction:
        case ChangeKind::prefix_postfix:
            has = has_token(own_tokens, "++") || has_token(own_tokens, "--");
            break;
        default:
            break;
        }
        if (!has || reference.empty()) {
            return has;
        }
    }
    if (reference.empty()) {
        return true;
    }
    const std::vector<Token> reference_tokens = code_tokens(tokenize(reference));
    if (reference_tokens.size() * own_tokens.size() > kMostDiffCells) {
        return false; // too large to line up: no claim that cannot be checked
    }
    // A name that the learner gave a variable of the reference's is no change of the code.
    const std::vector<Token> renamed = renamed_tokens(reference, learner);
    const std::vector<Variant> made = make_variants(reference, "answer.cpp");
    const Variant* as_made = made_as(made, variant, lesson);
    const MoveOrder order = variant.kind == ChangeKind::statement_moved && as_made != nullptr
                                ? order_of_move(*as_made, reference_tokens, texts_of(renamed))
                                : MoveOrder::cannot_tell;
    if (order == MoveOrder::kept) {
        return false;
    }
    if (!lesson) {
        if (variant.kind == ChangeKind::statement_moved) {
            // An exercise's words say where the statement went: only where the code shows it.
            return order == MoveOrder::moved;
        }
        // Several of the answer's changes may share the words: any one that the code has.
        const std::vector<const Variant*> candidates = all_made_as(made, variant);
        return std::any_of(candidates.begin(), candidates.end(), [&](const Variant* one) {
            return has_the_change(one, reference_tokens, renamed);
        });
    }
    const TokenDiff diff = diff_tokens(reference_tokens, renamed);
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
    if (variant.kind == ChangeKind::statement_moved) {
        return true; // its after is words, not code
    }
    if (variant.kind == ChangeKind::statement_removed) {
        // "Left out" only where the learner's code has it fewer times than the reference (a
        // step in a for's header, written either way, counts).
        Texts removed = without_std(texts_of(code_tokens(tokenize(variant.before))));
        if (!removed.empty() && removed.back() == ";") {
            removed.pop_back();
        }
        removed = compound_written_short(removed);
        const Texts mine = compound_written_short(steps_as_prefix(without_std(texts_of(renamed))));
        const Texts theirs =
            compound_written_short(steps_as_prefix(without_std(texts_of(reference_tokens))));
        // A step also as written the other way round, as a for's header may hold it.
        const auto times = [&removed](const Texts& texts) {
            std::size_t found = count_texts(texts, removed);
            if (removed.size() == 2 && (removed[0] == "++" || removed[0] == "--")) {
                found += count_texts(texts, {removed[1], removed[0]});
            }
            return found;
        };
        // Its names must be the learner's too: a program written anew with names of its own
        // may hold the statement in another form, which no count tells.
        const bool names_kept =
            std::all_of(removed.begin(), removed.end(), [&](const std::string& text) {
                const bool name =
                    !text.empty() &&
                    (std::isalpha(static_cast<unsigned char>(text[0])) != 0 || text[0] == '_');
                return !name || std::find(mine.begin(), mine.end(), text) != mine.end();
            });
        if (!names_kept || times(mine) >= times(theirs)) {
            return false;
        }
    }
    // A name that the change brings in (another variable printed or stepped) must be the
    // learner's too: a statement left out is not the same as one that names another variable.
    const std::vector<std::string> texts = brought_in(variant.before, variant.after, true);
    if (!std::all_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return has_token(own, text); })) {
        return false;
    }
    const Texts before = texts_of(code_tokens(tokenize(variant.before)));
    const Texts after = texts_of(code_tokens(tokenize(variant.after)));
    const bool written_in =
        after.size() > before.size() &&
        std::search(after.begin(), after.end(), before.begin(), before.end()) != after.end();
    // Where the learner's code holds the text that the variant changes as often as the
    // reference does (`total = total + score` for `total += score`, say), the learner kept
    // it: their mistake is elsewhere.
    // (Not a type: `unsigned int count` holds `int count` too.)
    if (variant.kind != ChangeKind::statement_removed && variant.kind != ChangeKind::type &&
        !written_in) {
        const Texts kept = one_form(plain_texts(code_tokens(tokenize(variant.before))));
        const std::size_t theirs = count_texts(one_form(plain_texts(reference_tokens)), kept);
        if (kept.size() >= 3 && theirs > 0 &&
            count_texts(one_form(plain_texts(renamed)), kept) >= theirs) {
            return false;
        }
    }
    // A statement written in (a total set back inside the loop, say) must be in the
    // learner's code where the variant writes it: a learner who wrote the program anew
    // differs from the lesson's everywhere, so the place alone does not tell.
    const std::vector<const Variant*> candidates = all_made_as(made, variant);
    return !written_in ||
           std::any_of(candidates.begin(), candidates.end(), [&](const Variant* one) {
               return has_the_change(one, reference_tokens, renamed);
           });
}

std::size_t distance_from(const StoredVariant& variant, const std::string& reference,
                          const std::string& learner, bool lesson)
{
    const std::size_t unknown = static_cast<std::size_t>(-1);
    if (learner.empty()) {
        return unknown;
    }
    const std::vector<Variant> made = make_variants(reference, "answer.cpp");
    // An exercise's variant is stored by its words: the nearest of the answer's changes
    // that share them.
    std::vector<const Variant*> candidates;
    if (lesson) {
        if (const Variant* as_made = made_as(made, variant, true)) {
            candidates.push_back(as_made);
        }
    }
    else {
        candidates = all_made_as(made, variant);
    }
    const std::vector<Token> theirs = renamed_tokens(reference, learner);
    std::size_t nearest = unknown;
    for (const Variant* one : candidates) {
        const std::vector<Token> ours = code_tokens(tokenize(one->source));
        if (ours.size() * theirs.size() > kMostDiffCells) {
            continue;
        }
        const auto longest = longest_common(
            ours, theirs, [](const Token& a, const Token& b) { return a.text == b.text; });
        nearest = std::min(nearest, ours.size() + theirs.size() - 2 * std::size_t(longest[0][0]));
    }
    return nearest;
}

namespace {

// `pattern`'s parts, each as its code tokens' texts.
std::vector<Texts> pattern_parts(const std::string& pattern)
{
    std::vector<Texts> parts;
    std::size_t at = 0;
    while (at <= pattern.size()) {
        const std::size_t gap = std::min(pattern.find("...", at), pattern.size());
        Texts part = texts_of(code_tokens(tokenize(pattern.substr(at, gap - at))));
        if (!part.empty()) {
            parts.push_back(part);
        }
        at = gap + 3;
    }
    return parts;
}

bool holds_parts(const Texts& stretch, const std::vector<Texts>& parts)
{
    auto at = stretch.begin();
    for (const Texts& part : parts) {
        at = std::search(at, stretch.end(), part.begin(), part.end());
        if (at == stretch.end()) {
            return false;
        }
        at += static_cast<long>(part.size());
    }
    return !parts.empty();
}

// The statements of `tokens` (or, with `tests`, the tests of its if, while and for).
std::vector<Texts> stretches(const std::vector<Token>& tokens, bool tests)
{
    std::vector<Texts> found(1);
    int parentheses = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& text = tokens[i].text;
        if (!tests) {
            // A statement ends with its `;` (not a for's own) or at a brace.
            parentheses += text == "(" ? 1 : text == ")" && parentheses > 0 ? -1 : 0;
            if (text == "{" || text == "}") {
                found.emplace_back();
                parentheses = 0;
                continue;
            }
            found.back().push_back(text);
            if (text == ";" && parentheses == 0) {
                found.emplace_back();
            }
            continue;
        }
        const bool loop = text == "for";
        if ((text != "if" && text != "while" && !loop) || i + 1 >= tokens.size() ||
            tokens[i + 1].text != "(") {
            continue;
        }
        Texts test;
        int depth = 0;
        int clause = 0;
        for (std::size_t j = i + 1; j < tokens.size(); ++j) {
            const std::string& one = tokens[j].text;
            depth += one == "(" ? 1 : one == ")" ? -1 : 0;
            if (depth == 0) {
                break;
            }
            if (depth == 1 && one == ";") {
                ++clause;
            }
            else if (j > i + 1 && (!loop || clause == 1)) {
                test.push_back(one);
            }
        }
        found.push_back(test);
    }
    return found;
}

bool stretch_has(const std::string& source, const std::string& pattern, bool tests)
{
    const std::vector<Texts> parts = pattern_parts(pattern);
    const std::vector<Texts> all = stretches(code_tokens(tokenize(source)), tests);
    return std::any_of(all.begin(), all.end(),
                       [&parts](const Texts& stretch) { return holds_parts(stretch, parts); });
}

} // namespace

bool code_has(const std::string& source, const std::string& pattern)
{
    return stretch_has(source, pattern, false);
}

bool test_has(const std::string& source, const std::string& pattern)
{
    return stretch_has(source, pattern, true);
}

} // namespace variants

/*
 * Takes the source of a small C++ program and makes altered programs from it, each with a slip in
 * the code and the sentences that tell a learner about it. Maker tokenizes the source, pairs its
 * brackets, parses main's body into a tree of statements and walks that tree with the variables
 * known so far. The methods for the kinds of change describe their work as byte edits against the
 * untouched source and hand them to add(), which collects the finished variants. make() then sorts
 * these and drops repeats. Nothing is compiled here, so a variant may be a program that a compiler
 * refuses.
 */
#include "make_variants.hpp"

#include "tokens.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace variants {

namespace {

// Stands for "no such token" in the index fields as well as "not found" in string searches.
constexpr std::size_t npos = std::string::npos;

// Indexed by the numeric value of ChangeKind in kind_name, and searched to get that value back in
// kind_of_name. The order must therefore be the order of the enum: a kind put into the middle of
// one and not the other shifts the names after it.
const char* const kKindNames[] = {
    "comparison",      "number-off-by-one", "number-sign",   "step-direction", "prefix-postfix",
    "arithmetic",      "compound",          "unstored-step", "while-as-if",    "decimals",
    "line-end",        "start-value",       "type",          "variable",       "statement-removed",
    "statement-moved", "statement-twice",   "reset-in-loop",
};

// One change of the source: `length` bytes at `offset` become `text`.
struct Edit {
    // Counted in the unchanged source, also where several edits belong to one change; apply() sees
    // to it that they do not disturb each other.
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string text;
};

// Works from the back of the source to the front, so that a replacement does not shift the offsets
// of the edits still to come. With edits at 10 and 40, the one at 40 goes first, and offset 10
// still means the same byte. The edits of one call must not overlap.
std::string apply(const std::string& source, std::vector<Edit> edits)
{
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.offset > b.offset; });
    std::string changed = source;
    for (const Edit& edit : edits) {
        changed.replace(edit.offset, edit.length, edit.text);
    }
    return changed;
}

// `text` on one line: each run of white space one space, none at the ends.
std::string one_line(const std::string& text)
{
    std::string line;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // White space only raises the flag; the one space is written when another character
            // follows. Trailing white space therefore leaves nothing behind, and the test for an
            // empty line keeps leading white space out.
            space = !line.empty();
            continue;
        }
        if (space) {
            line += ' ';
            space = false;
        }
        line += c;
    }
    return line;
}

// What one() took a statement for. walk() chooses the changes by it; give_back is a return
// statement, which gets none.
enum class Shape {
    simple,
    declaration,
    give_back,
    loop_while,
    loop_for,
    loop_do,
    branch_if,
    block
};

// A node of the tree that one() builds. Its positions are indices into the token list, not byte
// offsets. A body without braces leaves body_open and body_close at npos but still has its one
// statement in `body`, so code that needs the braces must test for npos first.
struct Statement {
    Shape shape = Shape::simple;
    std::size_t first = 0, last = 0;                 // code token indices, inclusive
    std::size_t test_open = npos, test_close = npos; // the ( ) of while, for, if
    std::size_t body_open = npos, body_close = npos; // the { } of its first body
    std::vector<Statement> body;                     // the statements of that body
    std::vector<std::vector<Statement>> more;        // the bodies of an if's else parts
    // walk() passes over such an if whole: its test, its body and its else parts stay as they are.
    bool error_path = false;                         // an if whose body calls perror or returns
};

// Used twice: declares() knows a declaration by one of these as its first word, and declaration()
// skips the further words of a type such as `unsigned long`.
const std::set<std::string> kTypeWords = {"int",  "double", "float", "long",     "short",
                                          "char", "bool",   "auto",  "unsigned", "signed"};
// char, bool and auto are left out on purpose of the scope: a variable of another type than these
// is recorded with an empty type, and the changes that put one variable in place of another pass
// over it.
const std::set<std::string> kNumberTypes = {"int",   "double",   "float", "long",
                                            "short", "unsigned", "signed"};

// A variable as declaration() records it for the statements after it. An empty `type` means not a
// number, and an empty `start` means that the starting value is missing or is more than one number
// with its sign; resets() needs a start.
struct Declared {
    std::string name;
    std::string type;
    std::string start; // its starting value where that is a number: "0.0", "-1"
};

// Does the work for one source. The token list and the bracket tables are filled by the
// constructor and only read afterwards, while made_ grows during the walk. make() moves the
// variants out of made_, so a Maker is good for one call.
class Maker {
  public:
    Maker(const std::string& source, const std::string& file_name)
        : source_(source), file_(file_name), t_(code_tokens(tokenize(source)))
    {
        // Has to come before make(): main_body() and the parser index close_ directly and need it
        // to be as long as the token list.
        pair_brackets();
        find_templates();
    }

    // Changes are made in the body of main only. A source without a main that has a body gives an
    // empty list, not an error.
    std::vector<Variant> make()
    {
        const std::size_t open = main_body();
        if (open == npos) {
            return {};
        }
        // The range leaves out both braces: it starts after the opening one and ends before its
        // partner. The null loop given to walk() below says that main's own statements are in no
        // loop.
        std::vector<Statement> body = block(open + 1, close_[open]);
        std::vector<Declared> scope;
        walk(body, scope, nullptr);
        // Of two changes that make the same program, the one of fewer words is named.
        std::stable_sort(made_.begin(), made_.end(), [](const Variant& a, const Variant& b) {
            // The kind comes first, so where two kinds make the same program, the one that stands
            // earlier in ChangeKind keeps it. Between variants equal in kind and length, the
            // stable sort leaves the order in which the walk made them.
            return a.kind != b.kind ? a.kind < b.kind : a.before.size() < b.before.size();
        });
        std::vector<Variant> unique;
        // Starting with the source itself drops a change that alters nothing. The set keeps its
        // own copy of each program, so moving the variant out afterwards does not disturb later
        // comparisons.
        std::set<std::string> seen = {source_};
        for (Variant& variant : made_) {
            if (seen.insert(variant.source).second) {
                unique.push_back(std::move(variant));
            }
        }
        return unique;
    }

  private:
    // A reference, not a copy: the string given to the constructor must live as long as the Maker.
    const std::string& source_;
    std::string file_;
    std::vector<Token> t_;
    std::vector<std::size_t> close_; // for each ( [ {, its partner; npos elsewhere
    // Token indices of the < and > that are no comparisons; comparisons() and
    // numbers_compared_with() pass over them.
    std::set<std::size_t> template_brackets_;
    // add() is the one place that appends. Callers that want other words for the lesson change
    // made_.back() straight after their add(), before another variant can take that place.
    std::vector<Variant> made_;

    // An index past the end gives an empty string, so callers may look ahead, as with text(i + 4),
    // without a check of their own. An index of 0 - 1 wraps round to a huge number and gives the
    // empty string too. Direct access through t_[i] has no such guard.
    const std::string& text(std::size_t i) const
    {
        static const std::string none;
        return i < t_.size() ? t_[i].text : none;
    }
    // The byte just past the token, so that end_of(i) minus a token's offset is a length. It
    // counts on a token's text being as long as its stretch of the source, and on `i` being a
    // valid index.
    std::size_t end_of(std::size_t i) const
    {
        return t_[i].offset + t_[i].text.size();
    }

    // Keeps the open brackets on a stack and gives each closing one to the newest of them. In `f (
    // a [ 0 ] )`, with f as token 0, close_[3] becomes 5 and then close_[1] becomes 6. The kinds
    // of the two are not compared, so the source's brackets must nest properly. An opening bracket
    // without a partner keeps npos, which the parser takes as "not a bracket to jump over".
    void pair_brackets()
    {
        close_.assign(t_.size(), npos);
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < t_.size(); ++i) {
            const std::string& s = t_[i].text;
            if (t_[i].kind != TokenKind::punctuation) {
                continue;
            }
            if (s == "(" || s == "[" || s == "{") {
                open.push_back(i);
            }
            else if ((s == ")" || s == "]" || s == "}") && !open.empty()) {
                close_[open.back()] = i;
                open.pop_back();
            }
        }
    }

    // The < > of a template's arguments (numeric_limits<int>, static_cast<double>):
    // right after a name, holding only names, :: and commas.
    void find_templates()
    {
        for (std::size_t i = 1; i < t_.size(); ++i) {
            // The name must touch the <, so `a < b` stays a comparison.
            if (text(i) != "<" || t_[i - 1].kind != TokenKind::identifier ||
                end_of(i - 1) != t_[i].offset) {
                continue;
            }
            std::size_t j = i + 1;
            while (j < t_.size() &&
                   (t_[j].kind == TokenKind::identifier || text(j) == "::" || text(j) == ",")) {
                ++j;
            }
            // What follows the names decides. In `i<n;` the scan passes n and stops at the
            // semicolon, so that < is a comparison; in `static_cast<double>(x)` it stops at the >,
            // and both brackets are recorded. At least one token must stand between them.
            if (j < t_.size() && j > i + 1 && text(j) == ">") {
                template_brackets_.insert(i);
                template_brackets_.insert(j);
            }
        }
    }

    // Gives the index of the brace that opens main's body, or npos. The parameters are jumped over
    // by way of close_, so it does not matter what they hold, and the brace must follow at once: a
    // mere declaration `int main();` is passed over.
    std::size_t main_body() const
    {
        for (std::size_t i = 0; i + 3 < t_.size(); ++i) {
            if (text(i) == "main" && text(i + 1) == "(" && close_[i + 1] != npos &&
                text(close_[i + 1] + 1) == "{") {
                return close_[i + 1] + 1;
            }
        }
        return npos;
    }

    // The statements from token `from` up to (not with) `to`.
    std::vector<Statement> block(std::size_t from, std::size_t to)
    {
        std::vector<Statement> statements;
        std::size_t i = from;
        while (i < to) {
            Statement statement = one(i, to);
            // `last` is inclusive, so the next statement starts one token further on. A statement
            // takes up at least its first token, which keeps this loop moving.
            i = statement.last + 1;
            statements.push_back(std::move(statement));
        }
        return statements;
    }

    // A statement's body that starts at `i`: a block, or one statement.
    std::size_t body_of(Statement& statement, std::size_t i, std::size_t to)
    {
        // Returns the last token of the body, which the caller takes as the end of the whole
        // statement or goes on from.
        if (text(i) == "{" && close_[i] != npos) {
            statement.body_open = i;
            statement.body_close = close_[i];
            statement.body = block(i + 1, close_[i]);
            return close_[i];
        }
        Statement inner = one(i, to);
        // Without braces, body_open stays npos, and is_loop() then does not offer this loop as a
        // place to move statements into.
        statement.body.push_back(inner);
        return inner.last;
    }

    // Parses the statement that starts at token `i`, which must lie before `to`. Blocks, tests and
    // loops go down through block() and body_of(), which come back here for the statements inside;
    // everything else runs to its semicolon. A keyword whose bracket has no partner falls through
    // to that last case.
    Statement one(std::size_t i, std::size_t to)
    {
        Statement statement;
        statement.first = i;
        const std::string& word = text(i);
        if (word == "{" && close_[i] != npos) {
            statement.shape = Shape::block;
            statement.body_open = i;
            statement.body_close = close_[i];
            statement.body = block(i + 1, close_[i]);
            statement.last = close_[i];
            return statement;
        }
        if ((word == "while" || word == "for" || word == "if") && text(i + 1) == "(" &&
            close_[i + 1] != npos) {
            statement.shape = word == "while" ? Shape::loop_while
                              : word == "for" ? Shape::loop_for
                                              : Shape::branch_if;
            statement.test_open = i + 1;
            statement.test_close = close_[i + 1];
            statement.last = body_of(statement, close_[i + 1] + 1, to);
            // An `else if` is one nested if to body_of(), and that inner if takes the rest of the
            // chain. So `if (a) {} else if (b) {} else {}` leaves one entry in `more`, an if with
            // an entry of its own. The body of the else starts two tokens past the end of what
            // came before, behind the word else.
            while (statement.shape == Shape::branch_if && text(statement.last + 1) == "else") {
                Statement rest;
                const std::size_t at = statement.last + 2;
                rest.last = body_of(rest, at, to);
                statement.more.push_back(std::move(rest.body));
                statement.last = rest.last;
            }
            // Only the first body is looked at; a return in an else part does not mark the if. `if
            // (!in) { perror("in"); return 1; }` is marked.
            if (statement.shape == Shape::branch_if) {
                for (const Statement& inside : statement.body) {
                    if (inside.shape != Shape::simple && inside.shape != Shape::give_back) {
                        continue; // only its own statements tell, not those of an if inside it
                    }
                    for (std::size_t k = inside.first; k <= inside.last; ++k) {
                        statement.error_path =
                            statement.error_path || text(k) == "perror" || text(k) == "return";
                    }
                }
            }
            return statement;
        }
        if (word == "do") {
            statement.shape = Shape::loop_do;
            // For a body in braces, this gives the closing brace, and the scan below goes on to
            // the semicolon behind the loop's test. test_open is not set for a do loop, so the
            // walk makes no changes in its test.
            std::size_t end = body_of(statement, i + 1, to);
            while (end + 1 < to && text(end) != ";") {
                ++end;
            }
            statement.last = end;
            return statement;
        }
        std::size_t end = i;
        while (end < to && text(end) != ";") {
            // Jumps over a bracket pair in one step, so a semicolon inside one, as in the body of
            // a lambda, does not end the statement.
            end = close_[end] != npos ? close_[end] + 1 : end + 1;
        }
        // Where no semicolon comes before `to`, the statement ends with the last token of the
        // range instead of running into the code after it.
        statement.last = std::min(end, to - 1);
        statement.shape = word == "return" ? Shape::give_back
                          : declares(i)    ? Shape::declaration
                                           : Shape::simple;
        return statement;
    }

    // Where the type of a declaration at `i` starts and ends, past const.
    bool declares(std::size_t i) const
    {
        // Tells whether the statement at `i` is a declaration, judged by its first words after
        // const and static.
        while (text(i) == "const" || text(i) == "static") {
            ++i;
        }
        if (kTypeWords.count(text(i)) != 0) {
            return true;
        }
        // In `std::string name` the token three past std is a name, so this is a declaration. In
        // `std::cout << x` it is the <<, and in `std::getline(in, s)` the bracket, so these are
        // not. A name followed by a bracket, as in `std::string s(3, 'a')`, does not count either.
        // Near the end of the tokens the index falls back to `i` to stay in range.
        return text(i) == "std" && text(i + 1) == "::" &&
               t_[i + 3 < t_.size() ? i + 3 : i].kind == TokenKind::identifier &&
               text(i + 4) != "(" && text(i + 3) != "<<";
    }

    // --- words -------------------------------------------------------------------------------

    // Where a statement's part is, for "look at your ...".
    static std::string place_of(const Statement& statement, std::size_t token, bool in_loop,
                                const std::vector<Token>& t)
    {
        // Inside the brackets of a test, the token's position gives the place; elsewhere
        // describe() names the statement as a whole.
        if (statement.test_open != npos && token > statement.test_open &&
            token < statement.test_close) {
            if (statement.shape == Shape::loop_for) {
                // In `for (int i = 0; i < 3; ++i)`, no semicolon stands between the bracket and
                // the 0, one before the 3 and two before the ++, which gives start, test and step.
                std::size_t semicolons = 0;
                for (std::size_t k = statement.test_open; k < token; ++k) {
                    semicolons += t[k].text == ";" ? 1U : 0U;
                }
                return semicolons == 0   ? "loop's start"
                       : semicolons == 1 ? "loop's test"
                                         : "loop's step";
            }
            return statement.shape == Shape::branch_if ? "if's test" : "loop's test";
        }
        return describe(statement, t, in_loop);
    }

    // Names a statement by the tokens it holds, and the first match in the order below wins: `cout
    // << ++x` is an output line although it has a step. `x += 2` is a step, but `x *= 2` is only a
    // statement. The words are more than text for the learner: statements_of() compares them with
    // "loop's step", "step" and "assignment" to choose its changes, so a new wording here must be
    // carried over there.
    static std::string describe(const Statement& statement, const std::vector<Token>& t,
                                bool in_loop)
    {
        bool output = false, input = false, step = false;
        for (std::size_t k = statement.first; k <= statement.last; ++k) {
            output = output || t[k].text == "cout";
            input = input || t[k].text == "cin";
            step = step || t[k].text == "++" || t[k].text == "--" || t[k].text == "+=" ||
                   t[k].text == "-=";
        }
        if (statement.shape == Shape::declaration) {
            return "declaration";
        }
        if (input) {
            return "read";
        }
        if (output) {
            return "output line";
        }
        if (step) {
            return in_loop ? "loop's step" : "step";
        }
        for (std::size_t k = statement.first; k <= statement.last; ++k) {
            if (t[k].text == "=") {
                return "assignment";
            }
        }
        if (statement.shape == Shape::loop_while || statement.shape == Shape::loop_for ||
            statement.shape == Shape::loop_do) {
            return "loop";
        }
        return "statement";
    }

    // Taken from the source's bytes and not put together from tokens, so the author's own spacing
    // is kept, with line breaks and runs of white space made one space. `from` must not lie after
    // `to`.
    std::string span(std::size_t from, std::size_t to) const // code tokens, inclusive
    {
        return one_line(source_.substr(t_[from].offset, end_of(to) - t_[from].offset));
    }

    static bool boundary(const std::string& s)
    {
        static const std::set<std::string> kBoundaries = {"(",  ")",  "{",  "}",  ";", ",",
                                                          "<<", ">>", "&&", "||", "?", ":"};
        return kBoundaries.count(s) != 0;
    }

    // The clause around tokens [from, to]: out to the nearest ( ) ; , << && || on each side;
    // a lone name or number with its neighbours.
    std::pair<std::size_t, std::size_t> clause(std::size_t from, std::size_t to) const
    {
        // Comparison, arithmetic and assignment signs do not stop the search, so the 1 in `if (a +
        // 1 < b)` gives `a + 1 < b`. A change of line does stop it, which keeps the clause on the
        // line that the message names.
        std::size_t a = from, b = to;
        while (a > 0 && !boundary(text(a - 1)) && t_[a - 1].line == t_[a].line) {
            --a;
        }
        while (b + 1 < t_.size() && !boundary(text(b + 1)) && t_[b + 1].line == t_[b].line) {
            ++b;
        }
        // A lone word would tell little, so it takes its << along: x in `cout << x << y` gives `<<
        // x <<`, and in `cout << x;` it gives `<< x`.
        if (a == b && a > 0 && b + 1 < t_.size() && text(a - 1) == "<<") {
            return {a - 1, text(b + 1) == "<<" ? b + 1 : b};
        }
        return {a, b};
    }

    // Builds the whole changed program from the edits, and the two messages. The lesson's names
    // the line and quotes the code before and after; the exercise's has only `words`, so that it
    // does not quote the answer. `words` must therefore read on after "shows when", and `place`
    // after "look at your". `before` and `after` are for display and for the sort in make(); they
    // do not have to match the edits byte for byte.
    void add(ChangeKind kind, std::size_t line, const std::string& before, const std::string& after,
             const std::vector<Edit>& edits, const std::string& place, const std::string& words)
    {
        Variant variant;
        variant.kind = kind;
        variant.line = line;
        variant.before = before;
        variant.after = after;
        variant.source = apply(source_, edits);
        const std::string at = "line " + std::to_string(line) + "'s `" + before + "`";
        // An empty `after` means that the code is gone, whatever the kind, so callers that only
        // delete need no wording of their own.
        const std::string change = kind == ChangeKind::statement_removed ? at + " is left out"
                                   : after.empty()                       ? at + " is left out"
                                                   : at + " is `" + after + "`";
        variant.lesson_words = "Your screen is what " + file_ + " shows when " + change +
                               ": look at your " + place + ".";
        variant.exercise_words =
            "Your screen is what the answer shows when " + words + ": look at your " + place + ".";
        made_.push_back(std::move(variant));
    }

    // One token replaced, its clause shown before and after.
    void replace(ChangeKind kind, std::size_t i, const std::string& by, const std::string& place,
                 const std::string& words)
    {
        // The same replacement is made twice: in the clause, at an offset counted from the
        // clause's start, for the message, and by add() in the source, at the absolute offset. For
        // the < in `i < 3`, `at` is 2, and `<=` makes the clause `i <= 3`.
        const auto [a, b] = clause(i, i);
        const std::string whole = source_.substr(t_[a].offset, end_of(b) - t_[a].offset);
        const std::size_t at = t_[i].offset - t_[a].offset;
        std::string changed = whole;
        changed.replace(at, t_[i].text.size(), by);
        add(kind, t_[i].line, one_line(whole), one_line(changed),
            {{t_[i].offset, t_[i].text.size(), by}}, place, words);
    }

    // --- the kinds of change -----------------------------------------------------------------

    void comparisons(std::size_t i, const std::string& place)
    {
        // An operator gives five variants, one for each of the others in this list.
        static const std::vector<std::string> kComparisons = {"<", "<=", ">", ">=", "==", "!="};
        const std::string& op = text(i);
        if (std::find(kComparisons.begin(), kComparisons.end(), op) == kComparisons.end() ||
            template_brackets_.count(i) != 0) {
            return;
        }
        for (const std::string& other : kComparisons) {
            if (other != op) {
                replace(ChangeKind::comparison, i, other, place,
                        comparison_words(op, other, place));
            }
        }
    }

    static std::string comparison_words(const std::string& from, const std::string& to,
                                        const std::string& place)
    {
        const std::string its = "its " + place;
        // The order of the tests below carries meaning, since the opposites are dealt with first.
        // From `<`, `>=` is turned round, `<=` lets one more value through, `>` compares the other
        // way round, and `==` and `!=` have words of their own. What reaches the last line is a
        // change from == or != to a comparison by order. `from` must be one of the six operators,
        // or at() throws.
        const std::map<std::string, std::string> opposite = {
            {"<", ">="}, {">=", "<"}, {">", "<="}, {"<=", ">"}, {"==", "!="}, {"!=", "=="}};
        if (opposite.at(from) == to) {
            return its + " is turned round, true where it was false";
        }
        if ((from == "<" && to == "<=") || (from == ">" && to == ">=")) {
            return its + " lets one more value through";
        }
        if ((from == "<=" && to == "<") || (from == ">=" && to == ">")) {
            return its + " stops one value sooner";
        }
        if (from.find_first_of("<>") != npos && to.find_first_of("<>") != npos) {
            return its + " compares the other way round";
        }
        if (to == "==") {
            return its + " asks for an equal value instead";
        }
        if (to == "!=") {
            return its + " asks only for a different value instead";
        }
        return its + " compares by order instead of equality";
    }

    // Tells a sign from a subtraction by the token before the minus. In `x = -1` and `(-1` that is
    // punctuation, so the minus is a sign; in `x - 1`, `f(2) - 1` and `a[0] - 1` it is a name or a
    // closing bracket, so it subtracts.
    bool unary_minus_before(std::size_t i) const
    {
        if (i == 0 || text(i - 1) != "-") {
            return false;
        }
        if (i < 2) {
            return true;
        }
        const Token& before = t_[i - 2];
        return before.kind == TokenKind::punctuation && before.text != ")" && before.text != "]";
    }

    // Digits, with the letters of an integer suffix allowed: `3` and `10UL` pass, while `2.5`,
    // `1e3` and `0x1F` do not. numbers() and output() rely on such a text starting with a digit
    // before they convert it.
    static bool whole_number(const std::string& s)
    {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(),
                           [](char c) {
                               return (c >= '0' && c <= '9') || c == 'u' || c == 'U' || c == 'l' ||
                                      c == 'L';
                           }) &&
               s[0] >= '0' && s[0] <= '9';
    }

    // A number's sign changed: -x for x, x for -x.
    void sign(std::size_t i, const std::string& place, const std::string& its)
    {
        if (unary_minus_before(i)) {
            const auto [a, b] = clause(i - 1, i);
            const std::string whole = source_.substr(t_[a].offset, end_of(b) - t_[a].offset);
            std::string changed = whole;
            // Cuts from the minus up to the number, with any space between them, so `x = -5`
            // becomes `x = 5`.
            changed.erase(t_[i - 1].offset - t_[a].offset, t_[i].offset - t_[i - 1].offset);
            add(ChangeKind::number_sign, t_[i].line, one_line(whole), one_line(changed),
                {{t_[i - 1].offset, t_[i].offset - t_[i - 1].offset, ""}}, place,
                its + " has the opposite sign");
        }
        else {
            replace(ChangeKind::number_sign, i, "-" + text(i), place,
                    its + " has the opposite sign");
        }
    }

    void numbers(std::size_t i, const std::string& place)
    {
        // The argument of setprecision is left to output(), which changes it with words about
        // precision.
        if (t_[i].kind != TokenKind::number ||
            (i >= 2 && text(i - 1) == "(" && text(i - 2) == "setprecision")) {
            return;
        }
        if (!whole_number(text(i))) {
            const std::string& number = text(i);
            // The exponent is cut off before the search for a digit other than zero: `0.0e5` is
            // zero in spite of its 5, and a sign would not change what it stands for. Numbers with
            // a fraction or an exponent get a change of sign only, none by one.
            const std::size_t mantissa = number.find_first_of("eE");
            if (number[0] >= '0' && number[0] <= '9' &&
                number.substr(0, mantissa).find_first_of("123456789") != npos) {
                sign(i, place, "a number in its " + place);
            }
            return;
        }
        std::size_t digits = 0;
        while (digits < text(i).size() && text(i)[digits] >= '0' && text(i)[digits] <= '9') {
            ++digits;
        }
        // Nine digits keep the value and both its neighbours inside a 32-bit int: 999999999 plus
        // one is 1000000000. A longer number gets no change at all, not even of its sign.
        if (digits > 9) {
            return;
        }
        const long long value = std::stoll(text(i).substr(0, digits));
        const std::string suffix = text(i).substr(digits);
        const bool negative = unary_minus_before(i);
        // A sign is counted as part of the number, and the edit then starts at the minus. So `x =
        // -1` becomes `x = 0` and `x = -2`, while `x = 5` becomes `x = 6` and `x = 4`.
        const long long signed_value = negative ? -value : value;
        const std::string its = "a number in its " + place;
        for (const long long by : {1LL, -1LL}) {
            const long long next = signed_value + by;
            const std::size_t from = negative ? i - 1 : i;
            const std::string written =
                (next < 0 && !negative && from > 0 && t_[from - 1].kind != TokenKind::punctuation
                     ? " "
                     : "") +
                std::to_string(next) + suffix;
            // `0u` is not made `-1u`, which in C++ is no negative number but the largest unsigned
            // one.
            if (next < 0 && !suffix.empty() && (suffix[0] == 'u' || suffix[0] == 'U')) {
                continue;
            }
            const auto [a, b] = clause(from, i);
            const std::string whole = source_.substr(t_[a].offset, end_of(b) - t_[a].offset);
            std::string changed = whole;
            changed.replace(t_[from].offset - t_[a].offset, end_of(i) - t_[from].offset, written);
            add(ChangeKind::number_off_by_one, t_[i].line, one_line(whole), one_line(changed),
                {{t_[from].offset, end_of(i) - t_[from].offset, written}}, place,
                its + (by > 0 ? " is one more" : " is one less"));
        }
        // Zero keeps its sign, as -0 is the same whole number.
        if (value != 0) {
            sign(i, place, its);
        }
    }

    // A ++ or -- at `i` whose value is used (not a statement of its own, nor a for's step):
    // the tokens [first, last] of it with its variable, and whether it comes first.
    struct ValueStep {
        std::size_t first = npos, last = npos, name = npos;
        bool prefix = false;
    };
    // Looks at a ++ or -- at token `i`. The result has `first` at npos where the token is no step,
    // has no plain name beside it, or has a value that nobody uses; callers test that field before
    // the others.
    ValueStep value_step(std::size_t i) const
    {
        ValueStep step;
        if (text(i) != "++" && text(i) != "--") {
            return step;
        }
        const bool prefix = i + 1 < t_.size() && t_[i + 1].kind == TokenKind::identifier;
        // For a step that is the first token, i - 1 wraps round to a huge index, which the check
        // below catches before t_ is touched.
        const std::size_t name = prefix ? i + 1 : i - 1;
        if (name >= t_.size() || t_[name].kind != TokenKind::identifier) {
            return step;
        }
        const std::size_t first = std::min(i, name), last = std::max(i, name);
        const std::string& before = first > 0 ? text(first - 1) : text(first);
        const std::string& after = text(last + 1);
        // `x++;` as a statement of its own stands between a semicolon or brace and a semicolon,
        // and a for's step between a semicolon and a closing bracket. Prefix and postfix do the
        // same there.
        if ((before == ";" || before == "{" || before == "}") && (after == ";" || after == ")")) {
            return step;
        }
        step.first = first;
        step.last = last;
        step.name = name;
        step.prefix = prefix;
        return step;
    }

    std::vector<ValueStep> value_steps(const Statement& s) const
    {
        std::vector<ValueStep> found;
        for (std::size_t i = s.first; i <= s.last; ++i) {
            const ValueStep step = value_step(i);
            if (step.first != npos && (i == step.first) == step.prefix) {
                found.push_back(step);
            }
        }
        return found;
    }

    // Each step of a line changed the same way at once, as a learner who copies a line does:
    // a line that shows two variables stepped shows both changed.
    void steps_together(const Statement& s, const std::string& place)
    {
        const std::vector<ValueStep> found = value_steps(s);
        // One step alone is left to steps(), which makes these changes for single tokens.
        if (found.size() < 2) {
            return;
        }
        const std::string op =
            text(found.front().prefix ? found.front().first : found.front().last);
        const bool prefix = found.front().prefix;
        // The steps must share their operator and their side, because each way below gives one
        // wording for all of them. A line with `++a` and `b++` gets nothing here.
        for (const ValueStep& step : found) {
            if (text(step.prefix ? step.first : step.last) != op || step.prefix != prefix) {
                return;
            }
        }
        const std::string other = op == "++" ? "--" : "++";
        struct Way {
            ChangeKind kind;
            std::string words;
        };
        const Way ways[] = {
            {ChangeKind::step_direction, op == "++"
                                             ? "each step of a line goes down instead of up"
                                             : "each step of a line goes up instead of down"},
            {ChangeKind::prefix_postfix,
             prefix ? "each step of a line is taken after its value is used, not before"
                    : "each step of a line is taken before its value is used, not after"},
            {ChangeKind::unstored_step, "each step of a line has its new value worked out but not "
                                        "stored, so its variable keeps its old value"},
        };
        // For `cout << ++a << ++b`, the three ways give `--a` and `--b`, then `a++` and `b++`,
        // then `a + 1` and `b + 1`.
        for (const Way& way : ways) {
            std::vector<Edit> edits;
            std::string before_list, after_list;
            for (const ValueStep& step : found) {
                const std::string& name = text(step.name);
                const std::string by = way.kind == ChangeKind::step_direction
                                           ? (prefix ? other + name : name + other)
                                       : way.kind == ChangeKind::prefix_postfix
                                           ? (prefix ? name + op : op + name)
                                           : name + (op == "++" ? " + 1" : " - 1");
                edits.push_back(
                    {t_[step.first].offset, end_of(step.last) - t_[step.first].offset, by});
                const std::string was = span(step.first, step.last);
                // The separator closes one quotation and opens the next, and the last quotation is
                // closed where the sentence is put together: `++a` and `++b`, each in its own
                // quotes.
                before_list += (before_list.empty() ? "`" : "` and `") + was;
                after_list += (after_list.empty() ? "`" : "` and `") + by;
            }
            const std::size_t from = found.front().first, to = found.back().last;
            std::string changed = source_.substr(t_[from].offset, end_of(to) - t_[from].offset);
            // From the last edit to the first, as in apply(), because the offsets counted from the
            // first step hold only while the text before them is unchanged.
            for (std::size_t k = edits.size(); k-- > 0;) {
                changed.replace(edits[k].offset - t_[from].offset, edits[k].length, edits[k].text);
            }
            add(way.kind, t_[from].line, span(from, to), one_line(changed), edits, place,
                way.words);
            // add() has quoted the whole stretch from the first step to the last; this sentence
            // lists the steps one by one instead.
            made_.back().lesson_words = "Your screen is what " + file_ + " shows when line " +
                                        std::to_string(t_[from].line) + "'s " + before_list +
                                        "` are " + after_list + "`: look at your " + place + ".";
        }
    }

    // Two statements that each use steps, one all prefix and the next all postfix, each
    // written the other way: a learner who mixes up which line shows which.
    void prefix_postfix_swapped(const std::vector<Statement>& list)
    {
        for (std::size_t k = 0; k < list.size(); ++k) {
            const std::vector<ValueStep> one = value_steps(list[k]);
            if (one.empty() || list[k].shape != Shape::simple) {
                continue;
            }
            // The partner is the next statement that has steps whose value is used. Simple
            // statements without such steps may stand between the two, but a loop, an if or a
            // declaration ends the search.
            std::size_t next = k + 1;
            while (next < list.size() && list[next].shape == Shape::simple &&
                   value_steps(list[next]).empty()) {
                ++next;
            }
            if (next == list.size() || list[next].shape != Shape::simple) {
                continue;
            }
            const std::vector<ValueStep> two = value_steps(list[next]);
            const auto all = [](const std::vector<ValueStep>& steps, bool prefix) {
                return std::all_of(steps.begin(), steps.end(), [prefix](const ValueStep& step) {
                    return step.prefix == prefix;
                });
            };
            // The first statement must be all of one side and the second all of the other. `cout
            // << ++x;` followed by `cout << x++;` qualifies and becomes `x++` and then `++x`.
            // `two` is not empty here, as the search stopped at a statement with steps.
            if (!all(one, one.front().prefix) || !all(two, !one.front().prefix)) {
                continue;
            }
            std::vector<Edit> edits;
            for (const std::vector<ValueStep>* steps : {&one, &two}) {
                for (const ValueStep& step : *steps) {
                    const std::size_t op = step.prefix ? step.first : step.last;
                    const std::string& name = text(step.name);
                    edits.push_back({t_[step.first].offset,
                                     end_of(step.last) - t_[step.first].offset,
                                     step.prefix ? name + text(op) : text(op) + name});
                }
            }
            const std::size_t from = one.front().first, to = one.back().last;
            std::string changed = source_.substr(t_[from].offset, end_of(to) - t_[from].offset);
            // `edits` holds the steps of the first statement before those of the second, so its
            // first one.size() entries are the ones inside the stretch shown. The variant's before
            // and after cover the first statement only; the sentence below names both lines.
            for (std::size_t e = one.size(); e-- > 0;) {
                changed.replace(edits[e].offset - t_[from].offset, edits[e].length, edits[e].text);
            }
            const std::size_t line = t_[from].line, other_line = t_[two.front().first].line;
            add(ChangeKind::prefix_postfix, line, span(from, to), one_line(changed), edits,
                "output lines",
                "two lines' steps are swapped: prefix where postfix belongs, and postfix where "
                "prefix belongs");
            made_.back().lesson_words = "Your screen is what " + file_ + " shows when line " +
                                        std::to_string(line) + "'s steps are written " +
                                        (one.front().prefix ? "postfix" : "prefix") + " and line " +
                                        std::to_string(other_line) + "'s " +
                                        (one.front().prefix ? "prefix" : "postfix") +
                                        ", each the other's: look at your output lines.";
        }
    }

    // Gives one variant for a step that stands alone, the other direction, and three more where
    // its value is used. `cout << ++x` becomes `--x`, `x++`, `x + 1` and plain `x`.
    void steps(std::size_t i, const std::string& place)
    {
        const std::string& op = text(i);
        if (op != "++" && op != "--") {
            return;
        }
        const std::string other = op == "++" ? "--" : "++";
        replace(ChangeKind::step_direction, i, other, place,
                op == "++" ? "a step goes down instead of up" : "a step goes up instead of down");
        // ++x and x++ differ only where the value is used.
        const bool prefix = i + 1 < t_.size() && t_[i + 1].kind == TokenKind::identifier;
        const std::size_t name = prefix ? i + 1 : i - 1;
        if (name >= t_.size() || t_[name].kind != TokenKind::identifier) {
            return;
        }
        const std::size_t first = std::min(i, name), last = std::max(i, name);
        const std::string& before = first > 0 ? text(first - 1) : text(first);
        const std::string& after = text(last + 1);
        if ((before == ";" || before == "{" || before == "}") && (after == ";" || after == ")")) {
            return;
        }
        const std::string changed = prefix ? text(name) + op : op + text(name);
        // The clause is taken around the operator and its name together, since the edit replaces
        // both.
        const auto [a, b] = clause(first, last);
        const std::string whole = source_.substr(t_[a].offset, end_of(b) - t_[a].offset);
        std::string shown = whole;
        shown.replace(t_[first].offset - t_[a].offset, end_of(last) - t_[first].offset, changed);
        add(ChangeKind::prefix_postfix, t_[i].line, one_line(whole), one_line(shown),
            {{t_[first].offset, end_of(last) - t_[first].offset, changed}}, place,
            prefix ? "a step is taken after its value is used, not before"
                   : "a step is taken before its value is used, not after");
        // The value worked out but not stored (x + 1 changes no x), or the step left out.
        const std::string sum = text(name) + (op == "++" ? " + 1" : " - 1");
        // Both are edits of the same stretch, made from a fresh copy of the clause; `by == sum`
        // below only picks the words.
        for (const std::string& by : {sum, text(name)}) {
            std::string unstored = whole;
            unstored.replace(t_[first].offset - t_[a].offset, end_of(last) - t_[first].offset, by);
            add(ChangeKind::unstored_step, t_[i].line, one_line(whole), one_line(unstored),
                {{t_[first].offset, end_of(last) - t_[first].offset, by}}, place,
                by == sum ? "a step's new value is worked out but not stored, so its variable "
                            "keeps its old value"
                          : "a step whose value is used is left out");
        }
    }

    void arithmetic(std::size_t i, const std::string& place)
    {
        struct Swap {
            const char* from;
            const char* to;
            ChangeKind kind;
            const char* words;
        };
        // An operator may stand here more than once, and each entry gives a variant of its own:
        // `+=` becomes `-=`, `=+` and `*=`. The kind in the entry, not the operator, decides how
        // the variant is sorted.
        static const Swap kSwaps[] = {
            {"+", "-", ChangeKind::arithmetic, "a sum is a difference"},
            {"-", "+", ChangeKind::arithmetic, "a difference is a sum"},
            {"*", "/", ChangeKind::arithmetic, "a product is a division"},
            {"/", "*", ChangeKind::arithmetic, "a division is a product"},
            {"+=", "-=", ChangeKind::arithmetic, "a value is taken away instead of added"},
            {"-=", "+=", ChangeKind::arithmetic, "a value is added instead of taken away"},
            {"*=", "/=", ChangeKind::arithmetic, "a value is divided instead of multiplied"},
            {"/=", "*=", ChangeKind::arithmetic, "a value is multiplied instead of divided"},
            // A compound assignment typed with its two characters the other way round
            // (x =- 2 sets x to -2), or with the wrong operator.
            {"+=", "=+", ChangeKind::compound,
             "a step sets its variable to the amount instead of adding it"},
            {"+=", "*=", ChangeKind::compound,
             "a step multiplies its variable instead of adding to it"},
            {"-=", "=-", ChangeKind::compound,
             "a step sets its variable to minus the amount instead of taking the amount away"},
            {"-=", "/=", ChangeKind::compound,
             "a step divides its variable instead of taking away from it"},
            {"-=", "*=", ChangeKind::compound,
             "a step multiplies its variable instead of taking away from it"},
        };
        if (t_[i].kind != TokenKind::punctuation) {
            return;
        }
        // unary_minus_before() looks at the token before the one it is given, so i + 1 asks about
        // token `i` itself. The minus of `x = -1` is left to sign() and numbers().
        if ((text(i) == "-" || text(i) == "+") && unary_minus_before(i + 1)) {
            return; // a sign, not a sum
        }
        for (const Swap& swap : kSwaps) {
            if (text(i) == swap.from) {
                replace(swap.kind, i, swap.to, place, swap.words);
            }
        }
    }

    // The lines that statement `s` fills, whole: from its line's start to past its line end,
    // or {npos, npos} where it shares a line with other code.
    std::pair<std::size_t, std::size_t> own_lines(const Statement& s) const
    {
        // Goes back over the indentation. Any other character before the statement on its line
        // means shared lines, and such a statement cannot be cut out or moved by lines.
        std::size_t start = t_[s.first].offset;
        while (start > 0 && (source_[start - 1] == ' ' || source_[start - 1] == '\t')) {
            --start;
        }
        if (start > 0 && source_[start - 1] != '\n') {
            return {npos, npos};
        }
        const std::size_t end_line = source_.find('\n', end_of(s.last));
        const std::size_t end = end_line == npos ? source_.size() : end_line + 1;
        // What follows up to the line's end may be white space or a // comment, which then belongs
        // to the statement and is removed or moved with it. The range includes the line break, or
        // ends with the source where the last line has none.
        const std::string rest = source_.substr(end_of(s.last), end - end_of(s.last));
        const std::string trimmed = one_line(rest);
        if (!trimmed.empty() && trimmed.compare(0, 2, "//") != 0) {
            return {npos, npos};
        }
        return {start, end};
    }

    std::string indent_at(std::size_t line_start) const
    {
        std::size_t i = line_start;
        while (i < source_.size() && (source_[i] == ' ' || source_[i] == '\t')) {
            ++i;
        }
        return source_.substr(line_start, i - line_start);
    }

    // The lines of `s`, indented as `indent`.
    std::string reindented(const Statement& s, const std::string& indent) const
    {
        // The statement must have lines of its own, which callers check first; otherwise `start`
        // is npos.
        const auto [start, end] = own_lines(s);
        const std::string old = indent_at(start);
        std::string lines;
        std::size_t i = start;
        while (i < end) {
            std::size_t next = source_.find('\n', i);
            next = next == npos || next >= end ? end : next + 1;
            std::string line = source_.substr(i, next - i);
            // Only the old indentation at the front is exchanged, so the inner layout stays. Going
            // from four spaces to eight, a continuation line at eight goes to twelve. A line
            // indented less than the first keeps what it has.
            if (line.compare(0, old.size(), old) == 0) {
                line = indent + line.substr(old.size());
            }
            lines += line;
            i = next;
        }
        return lines;
    }

    // One variant with two edits: the lines are taken out at their old place and put in at `to`.
    // Both offsets count in the unchanged source, so `to` must lie outside the statement's own
    // lines. `how` has to read on after "is", as in "moved one line up".
    void moved(const Statement& s, std::size_t to, const std::string& indent,
               const std::string& how, const std::string& words, const std::string& place)
    {
        const auto [start, end] = own_lines(s);
        add(ChangeKind::statement_moved, t_[s.first].line, span(s.first, s.last), "",
            {{start, end - start, ""}, {to, 0, reindented(s, indent)}}, place, words);
        Variant& variant = made_.back();
        // There is no new code to show, so add() was given an empty text, and both `after` and the
        // lesson's sentence, which would say that the line is left out, are written anew.
        variant.after = how;
        const std::string at =
            "line " + std::to_string(t_[s.first].line) + "'s `" + span(s.first, s.last) + "`";
        variant.lesson_words = "Your screen is what " + file_ + " shows when " + at + " is " + how +
                               ": look at your " + place + ".";
    }

    // A loop without braces does not count: the moves into a loop take its braces as the places to
    // insert at.
    bool is_loop(const Statement& s) const
    {
        return (s.shape == Shape::loop_while || s.shape == Shape::loop_for ||
                s.shape == Shape::loop_do) &&
               s.body_open != npos;
    }

    // Makes the changes that take a whole statement: left out, written twice, moved past a
    // neighbour, into the loop beside it or out of the loop around it. Only simple statements are
    // taken; declarations, returns, loops and ifs stay where they are. `loop` is the nearest loop
    // around the list, or null, and it decides both the wording and whether a move out is
    // possible.
    void statements_of(std::vector<Statement>& list, const Statement* loop)
    {
        for (std::size_t k = 0; k < list.size(); ++k) {
            const Statement& s = list[k];
            if (s.shape != Shape::simple || s.error_path) {
                continue;
            }
            const std::string what = describe(s, t_, loop != nullptr);
            const auto [start, end] = own_lines(s);
            // A statement with its own lines goes with its comment and line break, so no empty
            // line is left. One that shares a line loses just its own bytes, and then gets no
            // moves, which work on whole lines.
            const std::vector<Edit> removal =
                start != npos ? std::vector<Edit>{{start, end - start, ""}}
                              : std::vector<Edit>{
                                    {t_[s.first].offset, end_of(s.last) - t_[s.first].offset, ""}};
            add(ChangeKind::statement_removed, t_[s.first].line, span(s.first, s.last), "", removal,
                loop != nullptr ? "loop's body" : what, "its " + what + " is left out");
            if (start == npos) {
                continue;
            }
            const std::string indent = indent_at(start);
            if (loop != nullptr && what == "loop's step") {
                twice(list, k);
            }
            const std::string order = loop != nullptr ? "loop's body" : "statements' order";
            if (k > 0 && own_lines(list[k - 1]).first != npos) {
                const Statement& above = list[k - 1];
                if (is_loop(above)) {
                    const auto [close_start, close_end] = own_brace_line(above.body_close);
                    // The start of the closing brace's line is the end of the body, so the
                    // statement becomes the loop's last. A brace that shares its line offers no
                    // such place.
                    if (close_start != npos) {
                        moved(s, close_start, indent + "    ", "moved into the loop above it",
                              "its " + what + " is inside the loop instead of after it",
                              "loop's body");
                    }
                }
                else if (above.shape != Shape::branch_if && above.shape != Shape::block &&
                         (above.shape != Shape::declaration || what == "step" ||
                          what == "loop's step" || what == "assignment")) {
                    // A step or an assignment above a declaration too: taken before a value
                    // is kept, a beginner's slip (one that uses the declared name does not
                    // compile).
                    moved(s, own_lines(above).first, indent, "moved one line up",
                          "its " + what + " comes one statement sooner", order);
                }
            }
            if (k + 1 < list.size() && own_lines(list[k + 1]).first != npos) {
                const Statement& below = list[k + 1];
                if (is_loop(below)) {
                    // The line after the one with the opening brace is the top of the body, so the
                    // statement becomes the loop's first, one step of four spaces further in.
                    const std::size_t open_line_end = source_.find('\n', end_of(below.body_open));
                    if (open_line_end != npos) {
                        moved(s, open_line_end + 1, indent + "    ", "moved into the loop below it",
                              "its " + what + " is inside the loop instead of before it",
                              "loop's body");
                    }
                }
                else if (below.shape != Shape::declaration && below.shape != Shape::branch_if &&
                         below.shape != Shape::block && below.shape != Shape::give_back) {
                    // A return is among the neighbours not passed: below it the statement would
                    // not run, which shows the same as leaving it out.
                    moved(s, own_lines(below).second, indent, "moved one line down",
                          "its " + what + " comes one statement later", order);
                }
            }
            if (loop != nullptr && own_lines(*loop).first != npos) {
                const std::string outer = indent_at(own_lines(*loop).first);
                // Only the first statement of the list goes above the loop and only the last goes
                // below it, so the move passes no other statement of its list. A list of one gets
                // both.
                if (k == 0) {
                    moved(s, own_lines(*loop).first, outer, "moved out of its loop, above it",
                          "its " + what + " is before the loop instead of inside it",
                          "loop's body");
                }
                if (k + 1 == list.size()) {
                    moved(s, own_lines(*loop).second, outer, "moved out of its loop, below it",
                          "its " + what + " is after the loop instead of inside it", "loop's body");
                }
            }
        }
    }

    // A loop's step `list[k]` written a second time, at the top of the body or at its end:
    // a step moved that was also kept where it was.
    void twice(const std::vector<Statement>& list, std::size_t k)
    {
        const Statement& s = list[k];
        const std::string step = span(s.first, s.last);
        // The whole lines of the step, with its own indentation and line break, ready to be
        // inserted at the start of a line.
        const std::string copy = reindented(s, indent_at(own_lines(s).first));
        struct Where {
            const Statement* next_to;
            bool above;
            const char* how;
        };
        // Twice in a row, every second value is gone, which the screen's own words tell.
        std::vector<Where> places;
        // The copy is not put next to a step that already stands at that end: a step that is first
        // in the body is copied only to the end, one that is last only to the top.
        if (k > 0 && own_lines(list.front()).first != npos) {
            places.push_back({&list.front(), true, "above it, at the top of the loop's body"});
        }
        if (k + 1 < list.size() && own_lines(list.back()).first != npos) {
            places.push_back({&list.back(), false, "below it, at the end of the loop's body"});
        }
        // Its place is the statement next to the copy, its text both.
        for (const Where& where : places) {
            const auto [start, end] = own_lines(*where.next_to);
            const std::string next_to = span(where.next_to->first, where.next_to->last);
            const std::size_t line = t_[where.next_to->first].line;
            // The line reported is that of the neighbour and not the step's. For a body of `cout
            // << x;` and `x++;` the copy goes above the output, and the variant shows `cout << x;`
            // as `x++; cout << x;`. The edit has length 0, as it only inserts.
            add(ChangeKind::statement_twice, line, next_to,
                where.above ? step + " " + next_to : next_to + " " + step,
                {{where.above ? start : end, 0, copy}}, "loop's body",
                "its loop's step is taken twice in every pass");
            made_.back().lesson_words =
                "Your screen is what " + file_ + " shows when line " + std::to_string(line) +
                "'s `" + next_to + "` has line " + std::to_string(t_[s.first].line) + "'s `" +
                step + "` written again " + where.how + ": look at your loop's body.";
        }
    }

    // The line of a closing brace at token `i`, where it has one of its own.
    std::pair<std::size_t, std::size_t> own_brace_line(std::size_t i) const
    {
        // own_lines() reads nothing but the first and last token, so a statement made of the brace
        // alone will do.
        Statement brace;
        brace.first = brace.last = i;
        return own_lines(brace);
    }

    bool output_statement(const Statement& s) const
    {
        // Goes by the statement's first words: `cout`, or std, :: and cout as three tokens.
        return text(s.first) == "cout" ||
               (text(s.first) == "std" && text(s.first + 1) == "::" && text(s.first + 2) == "cout");
    }

    // `<< std::name` or `<< name` at token `i` (the name): the first token of it.
    std::size_t streamed(std::size_t i) const
    {
        // Gives the index of the << and not of the name: for `<< std::endl` with endl at `i` that
        // is i - 3, for `<< endl` it is i - 1. npos means that the name is not streamed directly.
        std::size_t first = i;
        if (first >= 2 && text(first - 1) == "::" && text(first - 2) == "std") {
            first -= 2;
        }
        return first >= 1 && text(first - 1) == "<<" ? first - 1 : npos;
    }

    // Makes the changes that belong to printing. The first loop takes away line ends and number
    // formats and finds out on the way whether the statement ends its line; what comes after the
    // loop adds a line end and depends on that answer, so the order must stay.
    void output(const Statement& s)
    {
        // True once an endl, or a text that ends in \n, stands right before a semicolon. A line
        // end in the middle of the statement does not count.
        bool ends_line = false;
        for (std::size_t i = s.first; i <= s.last; ++i) {
            const std::string& word = text(i);
            const std::size_t from = streamed(i);
            const bool named = t_[i].kind == TokenKind::identifier;
            if (named && word == "endl" && from != npos) {
                ends_line = ends_line || text(i + 1) == ";";
                // The cut starts where the token before the << ends, so the space goes too: `cout
                // << x << endl;` becomes `cout << x;`.
                const std::size_t cut = end_of(from - 1);
                add(ChangeKind::line_end, t_[i].line, span(from, i), "",
                    {{cut, end_of(i) - cut, ""}}, "output line",
                    "a line end is missing after a printed line");
            }
            if (named && word == "fixed" && from != npos) {
                const std::size_t cut = end_of(from - 1);
                add(ChangeKind::decimals, t_[i].line, span(from, i), "",
                    {{cut, end_of(i) - cut, ""}}, "output line",
                    "a number is printed without std::fixed, so its precision counts all its "
                    "digits, not its decimals");
            }
            if (named && word == "setprecision" && text(i + 1) == "(" && close_[i + 1] != npos) {
                const std::size_t close = close_[i + 1];
                if (from != npos) {
                    const std::size_t cut = end_of(from - 1);
                    add(ChangeKind::decimals, t_[i].line, span(from, close), "",
                        {{cut, end_of(close) - cut, ""}}, "output line",
                        "a number is printed with the default precision, no setprecision");
                }
                // The closing bracket three tokens after the name means that exactly one token
                // stands between the brackets, so a precision given by a calculation is passed
                // over, and so is a variable.
                if (close == i + 3 && whole_number(text(i + 2))) {
                    const long long n = std::stoll(text(i + 2));
                    for (const long long other : {n + 1, n - 1}) {
                        // A precision of 2 becomes 3 and 1; a precision of 0 becomes 1 only.
                        if (other >= 0) {
                            const std::string by = std::to_string(other);
                            add(ChangeKind::decimals, t_[i].line, span(i, close),
                                text(i) + "(" + by + ")",
                                {{t_[i + 2].offset, text(i + 2).size(), by}}, "output line",
                                "a number is printed with a precision of " + by + ", not " +
                                    std::to_string(n));
                        }
                    }
                }
            }
            // The token's text is the source's spelling, with its quotes and with \n as two
            // characters. The shortest match, a text of nothing but \n, is therefore four
            // characters long. The test of the first character leaves out literals with a prefix.
            if (t_[i].kind == TokenKind::string && word.size() >= 4 &&
                word.compare(word.size() - 3, 3, "\\n\"") == 0 && word[0] == '"') {
                ends_line = ends_line || text(i + 1) == ";";
                std::string shorter = word;
                // Takes out the backslash and the n and keeps the closing quote.
                shorter.erase(shorter.size() - 3, 2);
                replace(ChangeKind::line_end, i, shorter, "output line",
                        "a line end is missing after a printed line");
            }
        }
        // A prompt that ends its line: the answer is then typed on the line below it.
        const char* const kPromptWords = "a question ends its line, so the answer is typed on the "
                                         "line below it";
        for (std::size_t i = s.first; i <= s.last && !ends_line; ++i) {
            if (t_[i].kind == TokenKind::identifier && text(i) == "flush" && streamed(i) != npos) {
                replace(ChangeKind::line_end, i, "endl", "output line", kPromptWords);
            }
        }
        std::size_t last_text = npos;
        for (std::size_t i = s.first; i <= s.last; ++i) {
            last_text = t_[i].kind == TokenKind::string ? i : last_text;
        }
        // A text that ends in a space is taken as a question that waits for its answer. Only the
        // last text of the statement counts. The space gives way to the line end: `"Age: "`
        // becomes `"Age:\n"`.
        if (!ends_line && last_text != npos && text(last_text).size() >= 3 &&
            text(last_text).compare(text(last_text).size() - 2, 2, " \"") == 0) {
            std::string ended = text(last_text);
            ended.replace(ended.size() - 2, 1, "\\n");
            replace(ChangeKind::line_end, last_text, ended, "output line", kPromptWords);
        }
        // Inserts before the semicolon and shows only the last token with it: `cout << x;` is
        // reported as `x;` that becomes `x << std::endl;`.
        if (!ends_line && text(s.last) == ";") {
            const std::string whole = span(s.last - 1, s.last);
            add(ChangeKind::line_end, t_[s.last].line, whole,
                whole.substr(0, whole.size() - 1) + " << std::endl;",
                {{t_[s.last].offset, 0, " << std::endl"}}, "output line",
                "a printed line ends with a line end it should not have");
        }
    }

    // A declaration: its type changed, its starting value changed or left out. The
    // declared names go into `scope`.
    void declaration(const Statement& s, std::vector<Declared>& scope, std::size_t last,
                     const std::string& place)
    {
        // `last` is the last token that belongs to the declaration, given apart from `s` because
        // walk() also uses this for the start of a for loop.
        std::size_t i = s.first;
        const bool constant = text(i) == "const";
        while (text(i) == "const" || text(i) == "static") {
            ++i;
        }
        const std::size_t type_at = i;
        std::string type = text(i);
        if (type == "std") {
            type = text(i + 2);
            i += 2;
        }
        ++i;
        // Only the first word of a type is recorded: `unsigned long n` goes into the scope as
        // unsigned.
        while (kTypeWords.count(text(i)) != 0) {
            ++i;
        }
        // A pointer or a reference has * or & here instead of a name; it gets no change and does
        // not enter the scope.
        if (i > last || t_[i].kind != TokenKind::identifier) {
            return;
        }
        const std::size_t name = i;
        scope.push_back({text(name), kNumberTypes.count(type) != 0 ? type : "", ""});
        if (type == "double" || type == "float") {
            replace(ChangeKind::type, type_at, "int", place,
                    "a number that needs its fraction is kept in an int");
        }
        else if (type == "int" && can_go_below_zero(text(name))) {
            replace(ChangeKind::type, type_at, "unsigned", place,
                    "a whole number that can go below zero is kept unsigned");
        }
        if (text(name + 1) != "=") {
            return;
        }
        std::size_t end = name + 2;
        while (end <= last && text(end) != ";" && text(end) != ",") {
            // Brackets are jumped over whole, so in `int a = f(1, 2);` the comma inside the call
            // does not end the value.
            end = close_[end] != npos ? close_[end] + 1 : end + 1;
        }
        const std::size_t value_last = end - 1;
        // A const number without a starting value does not compile, so leaving the value out is
        // tried for the others only. `int x = 5;` becomes `int x;`.
        if (!constant) {
            const std::string whole = span(s.first, value_last);
            const std::size_t cut = end_of(name);
            add(ChangeKind::start_value, t_[name].line, whole, span(s.first, name),
                {{cut, end_of(value_last) - cut, ""}}, place,
                "a variable is given no starting value");
        }
        // With a minus, the value takes two tokens after the =, which puts its last one three past
        // the name. Only a lone number, with or without its minus, is kept as the start that
        // resets() later uses.
        const bool negative = value_last == name + 3 && text(name + 2) == "-";
        if ((value_last == name + 2 || negative) && t_[value_last].kind == TokenKind::number) {
            scope.back().start = span(name + 2, value_last);
        }
        if (value_last == name + 2 && t_[name + 2].kind == TokenKind::number) {
            const bool zero = text(name + 2).find_first_not_of("0.") == npos;
            // A zero start becomes one, written with a fraction if it had one: `0` gives `1`,
            // `0.0` gives `1.0`. Any other number becomes `0`.
            const std::string other = zero ? (text(name + 2).find('.') != npos ? "1.0" : "1") : "0";
            replace(ChangeKind::start_value, name + 2, other, place,
                    "a variable starts at " + other + " instead of " + text(name + 2));
            // A number that the variable is compared with (a sentinel, a last value).
            std::set<std::string> compared;
            for (const std::string& number : numbers_compared_with(text(name))) {
                // The start itself would change nothing, `other` has just been made, and the set
                // keeps a number that is compared twice from being used twice.
                if (number != text(name + 2) && number != other && compared.insert(number).second) {
                    replace(ChangeKind::start_value, name + 2, number, place,
                            "a variable starts at the value that its test compares it with");
                }
            }
        }
    }

    // The numbers (with a sign before them) that `name` is compared with: name != -999.0.
    std::vector<std::string> numbers_compared_with(const std::string& name) const
    {
        static const std::set<std::string> kComparisons = {"<", "<=", ">", ">=", "==", "!="};
        std::vector<std::string> found;
        // Searches the tokens of the whole source, with the name on the left only: `x != -1` gives
        // "-1", `-1 != x` gives nothing. A number may come more than once; the caller sorts that
        // out.
        for (std::size_t i = 0; i + 2 < t_.size(); ++i) {
            if (text(i) != name || t_[i].kind != TokenKind::identifier ||
                kComparisons.count(text(i + 1)) == 0 || template_brackets_.count(i + 1) != 0) {
                continue;
            }
            if (t_[i + 2].kind == TokenKind::number) {
                found.push_back(text(i + 2));
            }
            else if (text(i + 2) == "-" && i + 3 < t_.size() &&
                     t_[i + 3].kind == TokenKind::number) {
                found.push_back("-" + text(i + 3));
            }
        }
        return found;
    }

    // Whether a name is stepped down (--, -=) or read (>> after std::cin): an unsigned
    // one would then show a telling difference. Elsewhere int and unsigned show the same.
    bool can_go_below_zero(const std::string& name) const
    {
        // Goes by the name through the whole source, without regard to scopes, so a variable of
        // the same name in another function counts as well.
        for (std::size_t i = 0; i < t_.size(); ++i) {
            if (text(i) != name) {
                continue;
            }
            const bool down =
                text(i + 1) == "--" || text(i + 1) == "-=" || (i > 0 && text(i - 1) == "--");
            const bool read = i > 0 && text(i - 1) == ">>";
            if (down || read) {
                return true;
            }
        }
        return false;
    }

    // Puts every other variable of the same type in the place of a number variable, one use at a
    // time. With `int a`, `int b` and `double c` in scope, `cout << a` gets a variant with b but
    // none with c.
    void variables(std::size_t from, std::size_t to, const std::vector<Declared>& scope,
                   const std::string& place, const std::string& words)
    {
        for (std::size_t i = from; i <= to; ++i) {
            // A name before a bracket is a call, and one after :: or a dot belongs to something
            // else; neither is the variable in scope, even if it is spelled the same.
            if (t_[i].kind != TokenKind::identifier || text(i + 1) == "(" ||
                (i > 0 && (text(i - 1) == "::" || text(i - 1) == "."))) {
                continue;
            }
            const auto known = std::find_if(scope.begin(), scope.end(),
                                            [&](const Declared& d) { return d.name == text(i); });
            if (known == scope.end() || known->type.empty()) {
                continue;
            }
            for (const Declared& other : scope) {
                if (other.name != text(i) && other.type == known->type) {
                    replace(ChangeKind::variable, i, other.name, place, words);
                }
            }
        }
    }

    // A number that a calculation works with written as a variable in scope: 3 * x as x * x.
    void numbers_for_variables(std::size_t from, std::size_t to, const std::vector<Declared>& scope,
                               const std::string& place)
    {
        static const std::set<std::string> kArithmetic = {"+", "-", "*", "/", "%"};
        for (std::size_t i = from; i <= to && i < t_.size(); ++i) {
            // A number with a sign is passed over, since a variable put in its place would take
            // the minus along.
            if (t_[i].kind != TokenKind::number || unary_minus_before(i) || i == 0) {
                continue;
            }
            const bool operand = kArithmetic.count(text(i - 1)) != 0 ||
                                 (i + 1 < t_.size() && kArithmetic.count(text(i + 1)) != 0);
            if (!operand) {
                continue;
            }
            // Only variables that already occur in the same range are put in: `3 * x` becomes `x *
            // x`, but a y that the statement does not use is not tried.
            std::set<std::string> names;
            for (std::size_t k = from; k <= to; ++k) {
                if (t_[k].kind == TokenKind::identifier) {
                    names.insert(text(k));
                }
            }
            for (const Declared& known : scope) {
                if (!known.type.empty() && names.count(known.name) != 0) {
                    replace(ChangeKind::variable, i, known.name, place,
                            "a calculation uses a variable where a number belongs");
                }
            }
        }
    }

    // For a loop: each variable declared before it with a number to start at, which its body
    // adds to (+=, -=, *=, /=), set back to that number at the top of the body, and just before
    // the statement that adds to it: a total that starts again at every pass.
    void resets(const Statement& loop, const std::vector<Declared>& scope)
    {
        // The new line goes in above the first statement, which must therefore start a line of its
        // own.
        if (loop.body.empty() || own_lines(loop.body.front()).first == npos) {
            return;
        }
        static const std::set<std::string> kAdds = {"+=", "-=", "*=", "/="};
        for (const Declared& known : scope) {
            bool tested = false; // set back, a variable of the loop's test would never end it
            for (std::size_t k = loop.test_open; loop.test_open != npos && k < loop.test_close;
                 ++k) {
                tested = tested || text(k) == known.name;
            }
            if (known.start.empty() || tested) {
                continue;
            }
            for (const Statement& inside : loop.body) {
                // The variable must be the statement's first word with the compound assignment
                // right behind it, as in `total += x;`.
                if (inside.shape != Shape::simple || text(inside.first) != known.name ||
                    kAdds.count(text(inside.first + 1)) == 0 || own_lines(inside).first == npos) {
                    continue;
                }
                // Set back, or declared again: a second variable of the same name inside
                // the loop, which starts again at every pass and hides the first.
                const std::string reset = known.name + " = " + known.start + ";";
                // With a start of `0.0` and the type double, this is `double total = 0.0;` and the
                // line before it `total = 0.0;`.
                const std::string again = known.type + " " + reset;
                for (const std::string& put : {reset, again}) {
                    if (put == again && known.type.empty()) {
                        continue;
                    }
                    // Where the adding statement is itself the first of the body, both places give
                    // the same program, and make() keeps one of them.
                    for (const Statement* at : {&loop.body.front(), &inside}) {
                        const std::size_t start = own_lines(*at).first;
                        const std::string line = indent_at(start) + put + "\n";
                        const std::string was = span(at->first, at->last);
                        add(ChangeKind::reset_in_loop, t_[at->first].line, was, put + " " + was,
                            {{start, 0, line}}, "loop's body",
                            put == reset ? "a variable that its loop adds to is set back to its "
                                           "starting value at every pass"
                                         : "a variable that its loop adds to is declared again "
                                           "inside the loop, a second one that starts again at "
                                           "every pass");
                        made_.back().lesson_words =
                            "Your screen is what " + file_ + " shows when line " +
                            std::to_string(t_[at->first].line) + "'s `" + was + "` has `" + put +
                            "` written above it, inside the loop: look at your loop's body.";
                    }
                }
                // The first statement that adds to the variable is enough; further ones in the
                // same body give no more variants.
                break;
            }
        }
    }

    // Every change of the tokens [from, to] that stands for itself.
    void tokens_in(std::size_t from, std::size_t to, const Statement& s, bool in_loop)
    {
        // Each of the four calls returns by itself where the token is not its concern, so all
        // tokens are offered to all of them.
        for (std::size_t i = from; i <= to && i < t_.size(); ++i) {
            const std::string place = place_of(s, i, in_loop, t_);
            comparisons(i, place);
            numbers(i, place);
            steps(i, place);
            arithmetic(i, place);
        }
    }

    // Makes the changes of a list as a whole and then those inside each statement, going down into
    // bodies. `scope` comes by value: a name declared here is known to the later statements and
    // the lists inside them, and is gone when the list ends.
    void walk(std::vector<Statement>& list, std::vector<Declared> scope, const Statement* loop)
    {
        statements_of(list, loop);
        prefix_postfix_swapped(list);
        for (Statement& s : list) {
            if (s.error_path) {
                continue;
            }
            const bool in_loop = loop != nullptr;
            switch (s.shape) {
            case Shape::declaration: {
                tokens_in(s.first, s.last, s, in_loop);
                // Copied before declaration() adds the new name, so that the changes below do not
                // put a variable into its own starting value.
                const std::vector<Declared> before = scope;
                const std::string place = describe(s, t_, in_loop);
                declaration(s, scope, s.last, place);
                std::size_t value = s.first;
                // Only what follows the = is a value. Without one, the search ends at the last
                // token, and the range after it is empty.
                while (value < s.last && text(value) != "=") {
                    ++value;
                }
                variables(value + 1, s.last, before, place,
                          "a starting value is worked out from another variable");
                numbers_for_variables(value + 1, s.last, before, place);
                steps_together(s, place);
                break;
            }
            case Shape::simple: {
                tokens_in(s.first, s.last, s, in_loop);
                const std::string place = describe(s, t_, in_loop);
                if (output_statement(s)) {
                    output(s);
                    variables(s.first, s.last, scope, "output line",
                              "an output line prints another variable in one place");
                }
                else if (text(s.first) != "std" && text(s.first) != "cin") {
                    // A read keeps its variables because it starts with std or cin, and so does
                    // any other statement that begins with std.
                    variables(s.first, s.last, scope, place,
                              "a calculation uses another variable in one place");
                }
                numbers_for_variables(s.first, s.last, scope, place);
                steps_together(s, place);
                break;
            }
            case Shape::give_back:
                break;
            case Shape::loop_while:
            case Shape::loop_for:
            case Shape::loop_do:
            case Shape::branch_if: {
                // A for's own variable goes into this copy, so it is known in the test and the
                // body but not to the statements after the loop.
                std::vector<Declared> inner = scope;
                if (s.test_open != npos) {
                    if (s.shape == Shape::loop_for) {
                        std::size_t semicolon = s.test_open + 1;
                        while (semicolon < s.test_close && text(semicolon) != ";") {
                            ++semicolon;
                        }
                        // The tokens up to the first semicolon, dressed up as a statement, let
                        // declaration() treat `int i = 0` like one on a line of its own.
                        Statement start;
                        start.first = s.test_open + 1;
                        start.last = semicolon;
                        if (declares(start.first)) {
                            declaration(start, inner, semicolon - 1, "loop's start");
                        }
                    }
                    tokens_in(s.test_open + 1, s.test_close - 1, s, in_loop);
                    variables(s.test_open + 1, s.test_close - 1, inner,
                              place_of(s, s.test_close - 1, in_loop, t_),
                              "its test looks at another variable");
                }
                if (s.shape == Shape::loop_while) {
                    // The brackets and the body stay as they are, so exchanging the one word is
                    // enough.
                    replace(ChangeKind::while_as_if, s.first, "if", "loop",
                            "its loop runs at most once, as an if would");
                }
                const bool loops = s.shape != Shape::branch_if;
                if (loops && s.body_open != npos) {
                    // Given `scope` and not `inner`: a variable that the loop's own start declares
                    // is not one declared before the loop.
                    resets(s, scope);
                }
                // An if hands on the loop around it, so a statement inside it can still be moved
                // out of that loop and is described as part of its body.
                walk(s.body, inner, loops ? &s : loop);
                for (std::vector<Statement>& part : s.more) {
                    walk(part, inner, loop);
                }
                break;
            }
            case Shape::block:
                walk(s.body, scope, loop);
                break;
            }
        }
    }
};

} // namespace

// `kind` must have its entry in the table, as the index is not checked.
std::string kind_name(ChangeKind kind)
{
    return kKindNames[static_cast<std::size_t>(kind)];
}

// Returns false for an unknown name and leaves `kind` as it was, so the result must be looked at
// before `kind` is used.
bool kind_of_name(const std::string& name, ChangeKind& kind)
{
    for (std::size_t i = 0; i < sizeof kKindNames / sizeof kKindNames[0]; ++i) {
        if (name == kKindNames[i]) {
            kind = static_cast<ChangeKind>(i);
            return true;
        }
    }
    return false;
}

// The Maker lives only for this expression, so its reference to `source` stays valid, and the
// variants returned have copies of their own. `file_name` is used in the lesson's sentences only;
// no file is opened.
std::vector<Variant> make_variants(const std::string& source, const std::string& file_name)
{
    return Maker(source, file_name).make();
}

} // namespace variants

/*
 * Turns what GCC or Clang printed into one line for a learner. compiler_error has messages_in
 * split the output into Message records, takes the first that is not a warning and gives it to
 * known_words together with the whole list, because another message can explain it better than its
 * own text does. known_words tries known phrases in a fixed order, the more telling ones first,
 * and fills its sentence from the quoted names and from the source line around the column. An
 * error that matches none is still reported, in the compiler's words alone. No state is kept
 * between calls.
 */
#include "compile_words.hpp"

#include "formats.hpp"

#include <cctype>
#include <sstream>
#include <vector>

namespace lessoncheck {

namespace {

// One message as the compiler wrote it, with the source line it shows.
struct Message {
    // Kept as digits, not as a number: it is compared with the line of other messages and pasted
    // into sentences.
    std::string line; // its line in the program
    // Counted from 1, so the place it points at is source[column - 1]; 0 stands for no column.
    std::size_t column = 0;
    std::string severity; // "error", "fatal error", "warning"
    std::string text;
    std::string source; // the program's line, as the compiler quotes it below; "" if none
};

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// "file:line:column: severity: text" read, where `line` is one.
bool read_message(const std::string& line, Message& message)
{
    // A marker begins with a colon and a space, so ": error: " is not found inside ": fatal error:
    // " and the severities do not get mixed up.
    for (const char* severity : {"fatal error", "error", "warning"}) {
        const std::string marker = std::string(": ") + severity + ": ";
        const std::size_t at = line.find(marker);
        if (at == std::string::npos) {
            continue;
        }
        // The line and column are the numbers between the last colons before the marker.
        const std::size_t column_colon = line.rfind(':', at - 1);
        // A message about no place in the program, such as "g++: fatal error: ...", has no colon
        // before the marker and is not taken.
        if (column_colon == std::string::npos || column_colon == 0) {
            return false;
        }
        const std::size_t line_colon = line.rfind(':', column_colon - 1);
        if (line_colon == std::string::npos) {
            return false;
        }
        message.line = line.substr(line_colon + 1, column_colon - line_colon - 1);
        const std::string column = line.substr(column_colon + 1, at - column_colon - 1);
        if (message.line.empty() ||
            message.line.find_first_not_of("0123456789") != std::string::npos || column.empty() ||
            column.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        // Nine digits at most, so that std::stoul cannot overflow even where unsigned long has 32
        // bits; the check above has already ruled out the empty and non-digit texts it would throw
        // on.
        message.column = std::stoul(column.substr(0, 9));
        message.severity = severity;
        message.text = line.substr(at + marker.size());
        return true;
    }
    return false;
}

// Every error and warning in `messages`, in order, each with the source line
// that follows it: GCC's "    5 |     code", Clang's code alone.
std::vector<Message> messages_in(const std::string& messages)
{
    std::vector<Message> found;
    std::istringstream lines(messages);
    std::string line;
    bool source_next = false;
    while (std::getline(lines, line)) {
        // A new one for each line, since read_message may have filled in part of it before it
        // returns false.
        Message message;
        if (read_message(line, message)) {
            found.push_back(message);
            source_next = true;
            continue;
        }
        // source_next is true only right after a push_back, so found.back() exists here. A note or
        // an "In function" line is the compiler's own talk, not the program's code.
        if (source_next && !has(line, ": note: ") && !has(line, ": In function")) {
            // "    5 |     int x" has only blanks and a digit before the bar, so the source
            // becomes "    int x" and the message's column fits it again. A line of code that
            // merely contains " | " fails that test and is kept whole.
            const std::size_t bar = line.find(" | ");
            const bool numbered =
                bar != std::string::npos &&
                line.substr(0, bar).find_first_not_of(" 0123456789") == std::string::npos &&
                line.substr(0, bar).find_first_of("0123456789") != std::string::npos;
            found.back().source = numbered ? line.substr(bar + 3) : line;
        }
        // Only the one line after a message can be its source; the line with the caret under it
        // must not replace it.
        source_next = false;
    }
    return found;
}

// The first name that `text` quotes, in GCC's ‘…’ or in plain '…'.
std::string quoted_name(const std::string& text)
{
    const std::string open = "\xE2\x80\x98";  // ‘
    const std::string close = "\xE2\x80\x99"; // ’
    const std::size_t curly = text.find(open);
    const std::size_t plain = text.find('\'');
    // The quote that opens first decides the style, so an apostrophe later in the text does no
    // harm. A quote that is not closed gives "".
    if (curly != std::string::npos && (plain == std::string::npos || curly < plain)) {
        const std::size_t end = text.find(close, curly + open.size());
        return end == std::string::npos
                   ? ""
                   : text.substr(curly + open.size(), end - curly - open.size());
    }
    if (plain == std::string::npos) {
        return "";
    }
    const std::size_t end = text.find('\'', plain + 1);
    return end == std::string::npos ? "" : text.substr(plain + 1, end - plain - 1);
}

// The name that a "did you mean" suggests, "" where none.
std::string suggested(const std::string& text)
{
    // Cutting the text at the phrase skips the name the error is about: "‘cot’ was not declared in
    // this scope; did you mean ‘cout’?" gives cout.
    const std::size_t at = text.find("did you mean");
    return at == std::string::npos ? "" : quoted_name(text.substr(at));
}

// The header that declares a name of the standard library that the lessons
// use and that <iostream> does not bring; "" where the table has none.
std::string header_of(const std::string& name)
{
    struct Declared {
        const char* name;
        const char* header;
    };
    static const Declared kHeaders[] = {
        {"setprecision", "<iomanip>"}, {"setw", "<iomanip>"},  {"string", "<string>"},
        {"getline", "<string>"},       {"stod", "<string>"},   {"numeric_limits", "<limits>"},
        {"vector", "<vector>"},        {"perror", "<cstdio>"}, {"ferror", "<cstdio>"},
    };
    // The whole name must match, without std:: before it: "setw" is found, "std::setw" is not.
    for (const Declared& declared : kHeaders) {
        if (name == declared.name) {
            return declared.header;
        }
    }
    return "";
}

// The two characters of the operator at the message's column of its source line.
std::string operator_at(const Message& message)
{
    // Without this test column - 1 would wrap round at 0, and substr would throw on a column far
    // past the end.
    if (message.column == 0 || message.column > message.source.size()) {
        return "";
    }
    // At the last character of the line substr gives one character, so a caller must check the
    // size before it looks at the second.
    return message.source.substr(message.column - 1, 2);
}

// The operands of the operator at the message's column: the word before
// it and the one after, as its source line shows them; "x" and "-999"
// where it shows none.
struct Operands {
    std::string left = "x";
    std::string right = "-999";
};

// Needs a column within the source line; known_words calls it only after operator_at has returned
// some text, which ensures that. For "while (std::cin >> x != -999)" with column 22 and length 2,
// it steps back over the blank to x and forward over the other to -999.
Operands operands(const Message& message, std::size_t length)
{
    Operands found;
    const std::string& line = message.source;
    // The point and the minus count as part of a word, so that 2.5 and -999 are taken whole. The
    // cast is needed because std::isalnum is undefined for a negative char.
    const auto word = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' || c == '-';
    };
    std::size_t end = message.column - 1;
    while (end > 0 && line[end - 1] == ' ') {
        --end;
    }
    std::size_t begin = end;
    while (begin > 0 && word(line[begin - 1])) {
        --begin;
    }
    if (begin < end) {
        found.left = printable(line.substr(begin, end - begin));
    }
    begin = message.column - 1 + length;
    while (begin < line.size() && line[begin] == ' ') {
        ++begin;
    }
    end = begin;
    while (end < line.size() && word(line[end])) {
        ++end;
    }
    if (begin < end) {
        found.right = printable(line.substr(begin, end - begin));
    }
    return found;
}

// What the compiler's line holds on each side of the place it points at.
struct Around {
    bool first_on_line = false; // nothing but spaces before it
    bool in_output = false;     // a << comes before it on its line
    std::string left;           // the value just before it: a word or a quoted text
    std::string right;          // the value just after it
};

// For `std::cout << "Sum: " sum;` with the column just after the closing quote or at the s, left
// is "Sum: " with its quotes, right is sum and in_output is true. The column may be one past the
// end of the line, where right stays empty; further out, or at 0, nothing is filled in.
Around around_column(const Message& message)
{
    Around around;
    const std::string& line = message.source;
    if (message.column == 0 || message.column - 1 > line.size()) {
        return around;
    }
    const auto word = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    std::size_t end = message.column - 1;
    while (end > 0 && line[end - 1] == ' ') {
        --end;
    }
    // On a line of blanks find_first_not_of gives npos, which is larger than any end, so that
    // counts as first too.
    around.first_on_line = line.find_first_not_of(" \t") >= end;
    around.in_output = line.substr(0, end).find("<<") != std::string::npos;
    std::size_t begin = end;
    // The search for the opening quote starts before the closing one, which takes two characters;
    // with fewer, end - 2 would wrap round. Without an opening quote left stays empty.
    if (end >= 2 && line[end - 1] == '"') {
        const std::size_t opening = line.rfind('"', end - 2);
        begin = opening == std::string::npos ? end : opening;
    }
    else {
        while (begin > 0 && word(line[begin - 1])) {
            --begin;
        }
    }
    around.left = line.substr(begin, end - begin);
    std::size_t from = message.column - 1;
    while (from < line.size() && line[from] == ' ') {
        ++from;
    }
    std::size_t to = from;
    // A quoted text is taken with both quotes; one that does not close on this line leaves right
    // empty.
    if (from < line.size() && line[from] == '"') {
        const std::size_t closing = line.find('"', from + 1);
        to = closing == std::string::npos ? from : closing + 1;
    }
    while (to < line.size() && word(line[to])) {
        ++to;
    }
    around.right = line.substr(from, to - from);
    return around;
}

// Whether the parenthesis at `open` of `line` closes on the same line and a ; comes right
// after it (spaces aside): `for (...);`, which ends the loop there.
bool semicolon_after_header(const std::string& line, std::size_t open)
{
    // open must be the index of a (: depth is then 1 after the first step and returns to 0 only at
    // the matching ), so the call in `for (int i = 0; i < f(n); ++i);` does not end the search
    // early.
    int depth = 0;
    for (std::size_t i = open; i < line.size(); ++i) {
        depth += line[i] == '(' ? 1 : line[i] == ')' ? -1 : 0;
        if (depth == 0) {
            const std::size_t next = line.find_first_not_of(" \t", i + 1);
            return next != std::string::npos && line[next] == ';';
        }
    }
    return false;
}

// Whether `line` has a for (...) whose header, closed on that line, holds commas and no ;.
bool for_header_with_commas(const std::string& line)
{
    const std::size_t header = line.find("for (");
    if (header == std::string::npos) {
        return false;
    }
    int depth = 0;
    // The text looked for has five characters, so header + 4 is the ( and header + 5 the first
    // character inside. `for (int i = 0, i < 5, ++i)` gives true.
    for (std::size_t i = header + 4; i < line.size(); ++i) {
        depth += line[i] == '(' ? 1 : line[i] == ')' ? -1 : 0;
        if (depth == 0) {
            const std::string inside = line.substr(header + 5, i - header - 5);
            return inside.find(';') == std::string::npos && inside.find(',') != std::string::npos;
        }
    }
    return false;
}

// op must not be empty, as front() needs a character. The first character is enough for < and <=,
// > and >=.
bool is_comparison(const std::string& op)
{
    return op == "!=" || op == "==" || op.front() == '<' || op.front() == '>';
}

// A known error in a sentence, without its line; "" where it is not one.
std::string known_words(const Message& message, const std::vector<Message>& all)
{
    const std::string& text = message.text;
    // This goes before every other test, over all messages of the line and warnings too: a text in
    // single quotes sets off further errors there, and the first of them may only speak of a
    // missing semicolon.
    for (const Message& any : all) {
        if (any.line == message.line && has(any.text, "missing terminating ' character")) {
            return "a text is in single quotes, which hold one character only ('x'): write a "
                   "text in double quotes, \"like this\".";
        }
    }
    // GCC puts ; in curly quotes or plain ones, Clang in plain ones, so each wording is listed
    // both ways.
    if (has(text, "expected ';'") || has(text, "expected \xE2\x80\x98;\xE2\x80\x99") ||
        has(text, "expected \xE2\x80\x98,\xE2\x80\x99 or \xE2\x80\x98;\xE2\x80\x99") ||
        has(text, "expected ',' or ';'")) {
        // The 8 is the length of " before ". GCC's "expected ‘;’ before ‘while’" leaves ‘while’
        // with its quotes; a message without that part leaves next empty.
        const std::size_t before = text.find(" before ");
        const std::string next =
            before == std::string::npos ? "" : printable(text.substr(before + 8));
        // Asked before the two answers below, because commas in a for's header bring the same
        // "expected ;" message, and advice to end a statement would mislead.
        if (for_header_with_commas(message.source)) {
            return "a for's header has three parts, for (start; test; step), with a semicolon "
                   "(;) between each two: yours has commas there.";
        }
        const Around around = around_column(message);
        // Both sides must hold a value: where the output statement simply stops at the end of its
        // line, right is empty and a semicolon is what is missing.
        if (around.in_output && !around.left.empty() && !around.right.empty()) {
            return "a << is missing between " + printable(around.left) + " and " +
                   printable(around.right) +
                   ": each value written with std::cout needs a << "
                   "before it.";
        }
        if (next.empty()) {
            return "a semicolon (;) is missing at the end of the statement.";
        }
        // When the compiler points at the first thing on a line, the statement that lacks its
        // semicolon is further up, so the sentence says so.
        return around.first_on_line ? "a semicolon (;) is missing before " + next +
                                          ": at the end of the statement above it."
                                    : "a semicolon (;) is missing before " + next + ".";
    }
    const std::string name = printable(quoted_name(text));
    const std::string std_name = printable(suggested(text));
    // The first wording is GCC's, the second Clang's. The answers below go from the most specific
    // cause to the general advice.
    if (has(text, "was not declared in this scope") || has(text, "use of undeclared identifier")) {
        // Declared in a for's header, whose loop a ; right after it ended.
        for (const Message& any : all) {
            // Such a loop is no error in itself, so only a warning's source line can show it. For
            // the name i, `for (int i = 0; i < 3; ++i);` matches, since " i =" follows the start
            // of the header.
            const std::string& line = any.source;
            const std::size_t header = line.find("for (");
            if (any.severity == "warning" && header != std::string::npos && !name.empty() &&
                semicolon_after_header(line, header + 4) &&
                line.find(" " + name + " =", header) != std::string::npos) {
                return name + " is declared in the for (...) on line " + any.line +
                       ", and a ; right after that for's ) ends the loop there: below it, " + name +
                       " is not known. Take out that ;.";
            }
        }
        // With no suggestion std_name is empty, and compare then just gives a value other than 0.
        if (std_name.compare(0, 5, "std::") == 0) {
            return name + " is not known by that name: it is " + std_name +
                   " (write std:: before it, as the lesson does).";
        }
        return name + " is not declared: check its spelling, declare it before its first use, "
                      "or #include the header that declares it.";
    }
    // A name is required, as the sentence is built around it; without one the later tests go on.
    if ((has(text, "redeclaration of") || has(text, "conflicting declaration") ||
         has(text, "redefinition of")) &&
        !name.empty()) {
        // "const int total": the name is its last word.
        const std::string declared = name.substr(name.find_last_of(' ') + 1);
        return declared +
               " is declared a second time in the same block (the same { }), where "
               "a name can be declared once: to change the one you have, leave out "
               "the type (" +
               declared +
               " = ...); for a new one, give it a block of its own, { } around it and what "
               "uses it, or another name.";
    }
    if (has(text, "is not a member of \xE2\x80\x98std\xE2\x80\x99") ||
        has(text, "is not a member of 'std'") || has(text, "in namespace 'std'")) {
        // For setw this is <iomanip>, and the sentence names that header; for a name outside the
        // table it is empty and the advice stays general.
        const std::string header = header_of(name);
        return "std::" + name + " is not declared here: " +
               (header.empty() ? "check its spelling, and #include the header that declares it."
                               : "#include " + header + " at the top, which declares it.");
    }
    // Reached when a std::cin expression meets an operator that a stream does not have.
    if (has(text, "istream") && (has(text, "no match for") || has(text, "invalid operands"))) {
        std::string op = operator_at(message);
        // operator_at takes two characters, so a one-character operator brings its neighbour
        // along: "< " is cut to "<", while "<=" stays whole.
        if (op.size() == 2 && op[1] != '=' && op != "<<" && op != ">>") {
            op.erase(1);
        }
        // The message text is tested as well, for when the column does not stand on the operator.
        if (op == "<<" || has(text, "operator<<")) {
            return "std::cin takes >>, not <<: write std::cin >> followed by the variable (the "
                   "arrows point where the value goes).";
        }
        // >> binds tighter than a comparison, hence the brackets in the sentence. With !=, x and
        // -999 it explains "std::cin >> x != -999" and proposes "while (std::cin >> x && x !=
        // -999)".
        if (!op.empty() && is_comparison(op)) {
            const Operands both = operands(message, op.size());
            const std::string read = "std::cin >> " + both.left;
            const std::string test = " " + op + " " + both.right;
            return read + test + " is read as (" + read + ")" + test +
                   ", which compares the stream, not the number read: read, then compare, as in "
                   "while (" +
                   read + " && " + both.left + test + ").";
        }
    }
    // The bare "expected '}'" must be the whole text, so that a longer message that only contains
    // it is not taken for this case.
    if (has(text, "expected \xE2\x80\x98}\xE2\x80\x99 at end of input") ||
        has(text, "expected '}' at end of input") || text == "expected '}'") {
        return "the program ends before every { has its }: a { above (a loop's, or main's) is "
               "never closed.";
    }
    if (has(text, "extraneous closing brace") ||
        has(text, "expected declaration before \xE2\x80\x98}\xE2\x80\x99") ||
        has(text, "expected declaration before '}'")) {
        return "a } closes nothing: it is one } too many, or a { is missing above it.";
    }
    // Empty makes compiler_error fall back on the compiler's own words.
    return "";
}

} // namespace

std::string compiler_error(const std::string& messages)
{
    // first points into this vector, so it must stay unchanged until the end of the function.
    const std::vector<Message> all = messages_in(messages);
    std::size_t errors = 0;
    const Message* first = nullptr;
    for (const Message& message : all) {
        if (message.severity != "warning") {
            ++errors;
            first = first == nullptr ? &message : first;
        }
    }
    // Warnings alone are no compile error, so they give no text.
    if (first == nullptr) {
        return "";
    }
    const std::string words = known_words(*first, all);
    // errors is at least 1 here, so errors - 1 cannot wrap round: three errors give ", and 2 more
    // errors".
    const std::string more = errors == 1   ? ""
                             : errors == 2 ? ", and 1 more error"
                                           : ", and " + std::to_string(errors - 1) + " more errors";
    // Cut first and made printable after, so that the limit counts the compiler's characters and
    // not those of an escape.
    const std::string error_text =
        "\"" + printable(first_characters(first->text, kMostCharacters).text) + "\"" + more + ".";
    if (words.empty()) {
        return "The compiler's first error is at line " + first->line + ": " + error_text;
    }
    return "Line " + first->line + ": " + words + " The compiler's first error: " + error_text;
}

} // namespace lessoncheck

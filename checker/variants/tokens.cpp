/*
 * Cuts C++ source into tokens in one pass from left to right. tokenize tells a token's kind from
 * its first characters, and for the longer kinds a helper finds the offset just past the token,
 * from which the pass goes on. Nothing is refused: a quoted literal that is not closed ends at its
 * line's end, a raw string or block comment at the source's. code_tokens then filters that list,
 * and the tokens it keeps still have their places in the full source.
 */
#include "tokens.hpp"

#include <cctype>

namespace variants {

namespace {

bool is_identifier_start(char c)
{
    // The cast is needed: isalpha is undefined for a negative value, which a plain char may hold
    // for a byte above 0x7f.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool is_identifier_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool is_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The operators, longest first, so that the longest that fits is taken.
const char* const kOperators[] = {
    "<<=", ">>=", "...", "->*", "<=>", "::", "->", "++", "--", "<<", ">>", "<=", ">=",
    "==",  "!=",  "&&",  "||",  "+=",  "-=", "*=", "/=", "%=", "&=", "|=", "^=", ".*",
};

// The end of a quoted literal that starts at `at` with `quote`: past the
// closing quote, or at the line's end where it is not closed.
std::size_t quoted_end(const std::string& source, std::size_t at, char quote)
{
    std::size_t i = at + 1;
    while (i < source.size() && source[i] != quote && source[i] != '\n') {
        // A backslash takes the next character along, so an escaped quote does not close the
        // literal. One that ends the source steps by one, so that i cannot pass the size.
        i += source[i] == '\\' && i + 1 < source.size() ? 2U : 1U;
    }
    // Without a closing quote the newline stays outside the literal, and tokenize counts it
    // itself.
    return i < source.size() && source[i] == quote ? i + 1 : i;
}

// The end of a raw string R"delimiter( ... )delimiter" that starts at `at`.
std::size_t raw_string_end(const std::string& source, std::size_t at)
{
    const std::size_t open = source.find('(', at);
    if (open == std::string::npos) {
        return source.size();
    }
    // The delimiter stands between the quote at `at` + 1 and the parenthesis: in R"ab(x)ab" it is
    // the 2 characters ab, so the text to look for is )ab".
    const std::string close = ")" + source.substr(at + 2, open - at - 2) + "\"";
    const std::size_t end = source.find(close, open);
    return end == std::string::npos ? source.size() : end + close.size();
}

// The end of a number at `at`: digits, letters, dots, digit separators and
// an exponent's sign (1e-5, 0x1p+3).
std::size_t number_end(const std::string& source, std::size_t at)
{
    std::size_t i = at;
    while (i < source.size()) {
        const char c = source[i];
        if (is_identifier_char(c) || c == '.' || c == '\'') {
            ++i;
        }
        else if ((c == '+' || c == '-') && i > at &&
                 (source[i - 1] == 'e' || source[i - 1] == 'E' || source[i - 1] == 'p' ||
                  source[i - 1] == 'P') &&
                 !(source[at] == '0' && at + 1 < source.size() &&
                   (source[at + 1] == 'x' || source[at + 1] == 'X') &&
                   (source[i - 1] == 'e' || source[i - 1] == 'E'))) {
            // A sign belongs to the number right after an exponent's letter alone. In a
            // hexadecimal number e is a digit, so 0x1e+3 gives 0x1e, + and 3, while 1e+3 is one
            // token.
            ++i;
        }
        else {
            break;
        }
    }
    return i;
}

// The end of a preprocessor line at `at`, with its continued lines.
std::size_t preprocessor_end(const std::string& source, std::size_t at)
{
    std::size_t i = at;
    while (i < source.size()) {
        if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == '\n') {
            // Stepping over both characters keeps a macro written on several lines in one token.
            i += 2;
        }
        else if (source[i] == '\n') {
            break;
        }
        else {
            ++i;
        }
    }
    return i;
}

} // namespace

// The order of the tests matters: comments are tried before operators, which would take the slash
// alone, and R" before identifiers, which would take the R alone and leave the raw string to be
// read as a plain one.
std::vector<Token> tokenize(const std::string& source)
{
    std::vector<Token> tokens;
    std::size_t line = 1;
    bool line_start = true; // only white space since the line began
    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
            line_start = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
            continue;
        }
        Token token;
        token.offset = i;
        token.line = line;
        // Stays one character unless a branch below finds a longer token, so a stray byte still
        // moves the pass on.
        std::size_t end = i + 1;
        const std::string rest2 = source.substr(i, 2);
        if (c == '#' && line_start) {
            token.kind = TokenKind::preprocessor;
            end = preprocessor_end(source, i);
        }
        else if (rest2 == "//") {
            token.kind = TokenKind::comment;
            end = source.find('\n', i);
            end = end == std::string::npos ? source.size() : end;
        }
        else if (rest2 == "/*") {
            token.kind = TokenKind::comment;
            end = source.find("*/", i + 2);
            end = end == std::string::npos ? source.size() : end + 2;
        }
        else if (rest2 == "R\"") {
            token.kind = TokenKind::string;
            end = raw_string_end(source, i);
        }
        else if (is_identifier_start(c)) {
            while (end < source.size() && is_identifier_char(source[end])) {
                ++end;
            }
            // An encoding prefix or a user-defined suffix belongs to its literal.
            const std::string word = source.substr(i, end - i);
            if (end < source.size() && (source[end] == '"' || source[end] == '\'') &&
                (word == "u8" || word == "u" || word == "U" || word == "L")) {
                token.kind = source[end] == '"' ? TokenKind::string : TokenKind::character;
                end = quoted_end(source, end, source[end]);
            }
            else {
                token.kind = TokenKind::identifier;
            }
        }
        else if (is_digit(c) || (c == '.' && i + 1 < source.size() && is_digit(source[i + 1]))) {
            // A dot starts a number only before a digit: .5 is one token, the dot in a.b is
            // punctuation.
            token.kind = TokenKind::number;
            end = number_end(source, i);
        }
        else if (c == '"' || c == '\'') {
            token.kind = c == '"' ? TokenKind::string : TokenKind::character;
            end = quoted_end(source, i, c);
            while (end < source.size() && is_identifier_char(source[end])) {
                ++end; // a user-defined literal's suffix: "abc"s
            }
        }
        else {
            token.kind = TokenKind::punctuation;
            // The first that fits is the longest: >>= is one token, not >> and =. Two template
            // brackets closed together come out as one >> as well.
            for (const char* op : kOperators) {
                const std::string text = op;
                if (source.compare(i, text.size(), text) == 0) {
                    end = i + text.size();
                    break;
                }
            }
        }
        token.text = source.substr(i, end - i);
        // Counted after token.line is set, so a token over several lines keeps its first line and
        // the next token still gets its own.
        for (const char inside : token.text) {
            line += inside == '\n' ? 1 : 0;
        }
        line_start = false;
        tokens.push_back(token);
        i = end;
    }
    return tokens;
}

std::vector<Token> code_tokens(const std::vector<Token>& tokens)
{
    std::vector<Token> code;
    for (const Token& token : tokens) {
        if (token.kind != TokenKind::comment && token.kind != TokenKind::preprocessor) {
            code.push_back(token);
        }
    }
    return code;
}

// Gives "" for a line of such characters alone. In two spaces, "a b" and a tab, first is 2 and the
// last kept place is 4, so 3 characters remain.
std::string trimmed(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

} // namespace variants

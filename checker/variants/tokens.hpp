// A small C++ tokenizer, enough for the lessons' and exercises' short
// programs: identifiers, numbers, strings and characters with their
// escapes, comments, preprocessor lines and operators, each with its exact
// place in the source, so that a change rewrites only its own tokens.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace variants {

enum class TokenKind { identifier, number, string, character, comment, preprocessor, punctuation };

struct Token {
    TokenKind kind = TokenKind::punctuation;
    std::string text;       // exactly as in the source
    std::size_t offset = 0; // where it starts in the source
    std::size_t line = 1;   // its first line, from 1
};

// Every token of `source`, in order; white space is left out. A character
// that starts no token (a stray byte) is a punctuation token of its own.
std::vector<Token> tokenize(const std::string& source);

// The tokens that are code: comments and preprocessor lines left out.
std::vector<Token> code_tokens(const std::vector<Token>& tokens);

// `line` without the spaces, tabs and carriage return at its two ends.
std::string trimmed(const std::string& line);

} // namespace variants

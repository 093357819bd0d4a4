// Splitting a command text into its command word, parameter tokens and
// qualifiers. Tokens are separated by blanks and tabs; a quoted part
// (between two double quotes or two apostrophes) is passed over whole, so
// blanks and "/" inside quotes end nothing. Every function returns a position
// inside the text or its end, and every step moves forward, so no text can
// make a scan run past the end or loop.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kov::cli {

// Position after the quoted part that starts at pos (a quote character):
// after its matching quote, or the end when the quote is never closed.
std::size_t skipQuoted(std::string_view text, std::size_t pos);

// Position of the ")" that closes the "(" at pos, nested pairs and quoted
// parts passed over whole; npos when it is never closed.
std::size_t closingParenthesis(std::string_view text, std::size_t pos);

// Position after the parenthesised part that starts at pos (a "("): after
// the ")" that closes it, nested pairs and quoted parts passed over whole;
// the end when it is never closed.
std::size_t skipParenthesised(std::string_view text, std::size_t pos);

// End of an ordinary token (the command word or a parameter) that starts at
// pos: a blank, a tab, a "/" or the end. A quoted part ends the token unless
// a "," follows it.
std::size_t tokenEnd(std::string_view text, std::size_t pos);

// A text parameter (type 3) runs to the next "/" outside quotes; the blanks
// before that "/" are not part of it.
std::size_t textToSlashEnd(std::string_view text, std::size_t pos);

// A qualifier value that starts at pos, the character after "=" or ":".
struct ValueSpan {
    std::size_t start;  // first character of the value itself
    std::size_t end;    // one past its last character
    std::size_t next;   // where the scan goes on (after a closing quote or ")")
};
// A quoted value runs to its matching quote and a value that begins with "("
// to the ")" that closes it (quotes and parentheses not part of the value);
// any other value runs to a "/", a blank, a tab or the end, except that a
// "(" inside it runs through its ")" and quoted parts are passed over.
ValueSpan valueSpan(std::string_view text, std::size_t pos);

// One "/" qualifier of the command text.
struct QualifierToken {
    std::size_t slash;  // position of the "/"
    std::size_t word;   // first character of the typed word (slash + 1)
    std::size_t end;    // one past the qualifier, its value and any trailing characters
};
// End of the qualifier whose "/" is at pos: its word, "=" or ":" and value,
// and whatever else stands before the next blank, tab or "/".
std::size_t qualifierEnd(std::string_view text, std::size_t pos);

// Walks the tokens of a command text in order.
class TokenWalker {
public:
    explicit TokenWalker(std::string_view text) : text_(text) {}

    // The next qualifier, passing over the command word and parameters.
    std::optional<QualifierToken> nextQualifier();

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Start of the index-th token that is not a qualifier (0 is the command
// word), passing over qualifiers; nothing when there are fewer tokens.
std::optional<std::size_t> findToken(std::string_view text, std::size_t index);

}  // namespace kov::cli

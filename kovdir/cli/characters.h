// ASCII character classes of the command language. Command text is bytes;
// bytes above 127 are never letters or digits here (and never reach <cctype>,
// whose functions are undefined for negative char values).
#pragma once

namespace kov::cli {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isQuote(char c) { return c == '"' || c == '\''; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isLetterOrDigit(char c) { return isLetter(c) || isDigit(c); }
// Characters of a qualifier or keyword word.
constexpr bool isWordCharacter(char c) { return isLetterOrDigit(c) || c == '_' || c == '$'; }
constexpr char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace kov::cli

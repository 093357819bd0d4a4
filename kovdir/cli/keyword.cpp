/*
 * Matches a typed word against a name in which "*" marks where abbreviation may begin; the negated
 * form checks for a leading "NO" and matches the rest the same way.
 */
#include "kovdir/cli/keyword.h"

#include "kovdir/cli/characters.h"

namespace kov::cli {

std::size_t typedWordLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && isWordCharacter(text[length])) ++length;
    return length;
}

bool keywordMatches(std::string_view name, std::string_view typed) {
    const std::string_view word = typed.substr(0, typedWordLength(typed));
    bool abbreviationPassed = false;
    std::size_t n = 0;
    std::size_t w = 0;
    // Each "*" in name is skipped and sets abbreviationPassed, after which running out of either
    // the word or the name succeeds. Example: name "SO*RT" with word "SORTED" matches S and O,
    // passes "*", matches R and T, and returns true when the name ends. Word "S" fails because the
    // name still has "O" before "*".
    for (;;) {
        if (n < name.size() && name[n] == '*') {
            abbreviationPassed = true;
            ++n;
            continue;
        }
        if (w == word.size()) return abbreviationPassed || n == name.size();
        if (n == name.size()) return abbreviationPassed;
        if (toUpper(name[n]) != toUpper(word[w])) return false;
        ++n;
        ++w;
    }
}

bool negatedKeywordMatches(std::string_view name, std::string_view typed) {
    return typed.size() >= 2 && toUpper(typed[0]) == 'N' && toUpper(typed[1]) == 'O' &&
           keywordMatches(name, typed.substr(2));
}

}  // namespace kov::cli

/*
 * Scans command text by positions only: each function takes the text and a start position and
 * returns a position inside it or its end. skipQuoted and closingParenthesis are the base passes;
 * tokenEnd, textToSlashEnd, valueSpan and qualifierEnd build on them to find where parameters,
 * text parameters, qualifier values and whole qualifiers end. TokenWalker and findToken both scan
 * from the start by the same rule, skipping blanks, using qualifierEnd at a "/" and tokenEnd
 * elsewhere, so they agree on token boundaries. TokenWalker keeps its position between calls.
 */
#include "kovdir/cli/command_scanner.h"

#include "kovdir/cli/characters.h"

namespace kov::cli {

std::size_t skipQuoted(std::string_view text, std::size_t pos) {
    // The closing quote must be the same character as the opening one, so an apostrophe inside
    // double quotes closes nothing.
    const std::size_t close = text.find(text[pos], pos + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// For "(a(b)c)" depth rises to 2 and falls back to 0 at index 6, which is returned.
std::size_t closingParenthesis(std::string_view text, std::size_t pos) {
    std::size_t depth = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (isQuote(c)) {
            pos = skipQuoted(text, pos);
            continue;
        }
        if (c == '(') ++depth;
        // A ")" seen while depth is 0 is passed over instead of making depth wrap below zero.
        if (c == ')' && depth > 0 && --depth == 0) return pos;
        ++pos;
    }
    return std::string_view::npos;
}

std::size_t skipParenthesised(std::string_view text, std::size_t pos) {
    const std::size_t close = closingParenthesis(text, pos);
    return close == std::string_view::npos ? text.size() : close + 1;
}

std::size_t tokenEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && !isBlank(text[pos]) && text[pos] != '/') {
        if (!isQuote(text[pos])) {
            ++pos;
            continue;
        }
        pos = skipQuoted(text, pos);
        // For "a b",c the quoted part is followed by "," so the scan goes on through c; a quote
        // followed by anything else ends the token there.
        if (pos >= text.size() || text[pos] != ',') break;
        ++pos;
    }
    return pos;
}

std::size_t textToSlashEnd(std::string_view text, std::size_t pos) {
    // lastKept follows the end of the last non-blank or quoted character, so for "ab  /X" from 0
    // the result is 2; blanks inside quotes are kept.
    std::size_t lastKept = pos;
    while (pos < text.size() && text[pos] != '/') {
        if (isQuote(text[pos])) {
            pos = skipQuoted(text, pos);
            lastKept = pos;
            continue;
        }
        if (!isBlank(text[pos])) lastKept = pos + 1;
        ++pos;
    }
    return lastKept;
}

ValueSpan valueSpan(std::string_view text, std::size_t pos) {
    if (pos < text.size() && (isQuote(text[pos]) || text[pos] == '(')) {
        const std::size_t close =
            text[pos] == '(' ? closingParenthesis(text, pos) : text.find(text[pos], pos + 1);
        // An unclosed quote or parenthesis gives a value from after the opener to the end of the
        // text.
        if (close == std::string_view::npos) return {pos + 1, text.size(), text.size()};
        // For "(a b)/X" from 0 the result is start 1, end 4 and next 5, so the parentheses belong
        // to neither the value nor the next token.
        return {pos + 1, close, close + 1};
    }
    std::size_t end = pos;
    while (end < text.size() && !isBlank(text[end]) && text[end] != '/') {
        if (text[end] == '(')
            end = skipParenthesised(text, end);
        else if (isQuote(text[end]))
            end = skipQuoted(text, end);
        else
            ++end;
    }
    return {pos, end, end};
}

std::size_t qualifierEnd(std::string_view text, std::size_t pos) {
    pos += 1;  // the "/"
    while (pos < text.size() && isWordCharacter(text[pos])) ++pos;
    // next is used rather than end so that a closing quote or ")" is passed over.
    if (pos < text.size() && (text[pos] == '=' || text[pos] == ':')) pos = valueSpan(text, pos + 1).next;
    // Characters stuck to the qualifier belong to it, not to a new parameter.
    while (pos < text.size() && !isBlank(text[pos]) && text[pos] != '/')
        pos = isQuote(text[pos]) ? skipQuoted(text, pos) : pos + 1;
    return pos;
}

std::optional<QualifierToken> TokenWalker::nextQualifier() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (isBlank(c)) {
            ++pos_;
        } else if (c == '/') {
            const QualifierToken token{pos_, pos_ + 1, qualifierEnd(text_, pos_)};
            // Storing the end lets the next call resume after this qualifier.
            pos_ = token.end;
            return token;
        } else {
            // tokenEnd always advances past a character that is neither blank nor "/", so this
            // loop cannot stall.
            pos_ = tokenEnd(text_, pos_);
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> findToken(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    std::size_t seen = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (isBlank(c)) {
            ++pos;
        } else if (c == '/') {
            pos = qualifierEnd(text, pos);
        } else {
            // For "DIR /A X" and index 1, DIR is token 0, /A is skipped by qualifierEnd, and
            // position 7 (the X) is returned.
            if (seen++ == index) return pos;
            pos = tokenEnd(text, pos);
        }
    }
    return std::nullopt;
}

}  // namespace kov::cli

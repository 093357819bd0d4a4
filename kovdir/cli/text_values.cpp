/*
 * Turns value text into strings. singleText strips surrounding double quotes, and splitList cuts a
 * list into items while keeping quoted blanks. factorFilenames expands PRE(A,B)POST items, and
 * FactoredValues keeps their total size within kFactoringBufferSize. hasFactoringGroup chooses
 * between the list and factoring paths.
 */
#include "kovdir/cli/text_values.h"

#include "kovdir/cli/characters.h"
#include "kovdir/cli/command_scanner.h"
#include "kovdir/cli/parse_status.h"

namespace kov::cli {
namespace {

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Collects factored values while keeping their total inside the buffer.
class FactoredValues {
public:
    explicit FactoredValues(std::vector<std::string>& values) : values_(values) {}

    bool add(std::string_view prefix, std::string_view middle, std::string_view suffix) {
        const std::size_t length = prefix.size() + middle.size() + suffix.size();
        // An empty value, with no prefix, alternative or suffix, is dropped without using any
        // buffer space.
        if (length == 0) return true;
        // Each value counts one extra byte for its terminator, and the total must stay below the
        // buffer size. With used_ at 4000, a 95-character value reaches 4096 and is refused.
        if (used_ + length + 1 >= kFactoringBufferSize) return false;
        used_ += length + 1;
        std::string value;
        value.reserve(length);
        value.append(prefix).append(middle).append(suffix);
        values_.push_back(std::move(value));
        return true;
    }

private:
    std::vector<std::string>& values_;
    std::size_t used_ = 0;
};

Status factorItem(std::string_view item, FactoredValues& out) {
    const std::size_t open = item.find('(');
    if (open == std::string_view::npos) return out.add(item, {}, {}) ? kSuccess : kFactoringOverflow;
    // Only the first "(" and the first ")" after it are used. In "A(B)C(D)" the suffix is "C(D)",
    // giving "ABC(D)".
    const std::size_t close = item.find(')', open);
    if (close == std::string_view::npos) return kUnmatchedParenthesis;
    const std::string_view prefix = item.substr(0, open);
    const std::string_view suffix = item.substr(close + 1);
    if (prefix.size() > kMaxFactoringAffix || suffix.size() > kMaxFactoringAffix) return kFactoringOverflow;
    std::string_view alternatives = item.substr(open + 1, close - open - 1);
    for (;;) {
        const std::size_t comma = alternatives.find(',');
        // Alternatives are trimmed but prefix and suffix are not, so "X(A, B)Y" gives "XAY" and
        // "XBY".
        if (!out.add(prefix, trimBlanks(alternatives.substr(0, comma)), suffix)) return kFactoringOverflow;
        if (comma == std::string_view::npos) return kSuccess;
        alternatives.remove_prefix(comma + 1);
    }
}

}  // namespace

std::string singleText(std::string_view value) {
    // Each quote is removed on its own, so a value with only a leading quote loses just that one.
    if (!value.empty() && value.front() == '"') value.remove_prefix(1);
    if (!value.empty() && value.back() == '"') value.remove_suffix(1);
    return std::string(value);
}

std::vector<std::string> splitList(std::string_view value) {
    std::vector<std::string> items;
    std::size_t pos = !value.empty() && value.front() == '(' ? 1 : 0;
    while (pos < value.size()) {
        while (pos < value.size() && isBlank(value[pos])) ++pos;
        std::string item;
        // Because of this, 'A ' keeps its trailing blank while an unquoted A followed by blanks
        // becomes "A".
        std::size_t quotedLength = 0;  // blanks up to here came from quotes and stay
        while (pos < value.size() && value[pos] != ',' && value[pos] != ')') {
            if (isQuote(value[pos])) {
                // An unclosed quote takes the rest of the value, commas and ")" included.
                const std::size_t close = value.find(value[pos], pos + 1);
                const std::size_t end = close == std::string_view::npos ? value.size() : close;
                item.append(value.substr(pos + 1, end - pos - 1));
                quotedLength = item.size();
                pos = end == value.size() ? end : end + 1;
            } else {
                item.push_back(value[pos++]);
            }
        }
        while (item.size() > quotedLength && isBlank(item.back())) item.pop_back();
        if (!item.empty()) items.push_back(std::move(item));
        // Anything other than "," after an item ends the list, so text after ")" is ignored.
        if (pos >= value.size() || value[pos] != ',') break;
        ++pos;
    }
    return items;
}

bool hasFactoringGroup(std::string_view value) {
    for (std::size_t pos = 0; pos < value.size();) {
        if (value[pos] == '(') return true;
        // A "(" inside a quoted part is stepped over and does not count.
        pos = isQuote(value[pos]) ? skipQuoted(value, pos) : pos + 1;
    }
    return false;
}

Status factorFilenames(std::string_view value, std::vector<std::string>& values) {
    FactoredValues out(values);
    std::size_t start = 0;
    std::size_t depth = 0;
    for (std::size_t pos = 0; pos <= value.size(); ++pos) {
        // A comma is supplied at pos == size, so the last item goes through the same code as the
        // others.
        const char c = pos < value.size() ? value[pos] : ',';
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        // Commas inside parentheses belong to the item, so "A(B,C),D" gives the items "A(B,C)" and
        // "D". A ")" at depth 0 does not change the depth.
        if (c != ',' || (depth > 0 && pos < value.size())) continue;
        if (Status status = factorItem(trimBlanks(value.substr(start, pos - start)), out); status != kSuccess)
            return status;
        start = pos + 1;
    }
    return kSuccess;
}

}  // namespace kov::cli

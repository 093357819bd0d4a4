/*
 * Compiles a pattern source string into the flat node vector of a Pattern by recursive descent:
 * alternation ("|") over conjunction ("&") over sequences of items, where each item is an optional
 * "~", one element and an optional repetition suffix. Nodes are appended to `pattern.nodes` and
 * refer to each other by index, so each child is added before the node that holds it. Adjacent
 * plain characters and strings are merged into one String node as they are appended. The parser
 * keeps the first error code it meets, and compilePattern empties the pattern whenever the parse
 * fails.
 */
#include "nib/commands/search/pattern.h"

#include <optional>

namespace nib::search {

namespace {

using namespace pattern_error;

// Characters with a meaning; every other character stands for itself.
constexpr std::string_view kMeaningful = ".#^~$[]*+?%{}|&()<>@\"";

// Consulted only inside sets, where an unescaped meaningful character is refused.
bool meaningful(char c) { return kMeaningful.find(c) != std::string_view::npos; }

// Every node starts with a repeat range of exactly one; repetition() changes it later.
PatternNode make(NodeKind kind, std::string text = {}) {
    PatternNode node;
    node.kind = kind;
    node.text = std::move(text);
    return node;
}

PatternNode branch(NodeKind kind, int left, int right) {
    PatternNode node = make(kind);
    node.children = {left, right};
    return node;
}

// ASCII only, so "%d" and "%D" name the same class.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The classes after "%", by their (upper-case) letter.
struct ClassRow {
    char letter;
    CharClass charClass;
};
// Searched linearly by percent() after the letter is upper-cased; the '.' row makes "%." the same
// class as ".".
constexpr ClassRow kClasses[] = {
    {'A', CharClass::Letter},    {'C', CharClass::Control},      {'D', CharClass::Digit},
    {'H', CharClass::Hex},       {'L', CharClass::Lower},        {'N', CharClass::Alphanumeric},
    {'P', CharClass::Printable}, {'Q', CharClass::Quote},        {'U', CharClass::Upper},
    {'W', CharClass::White},     {'X', CharClass::AnyButEnd},    {'.', CharClass::AnyInLine},
};
// After "%", one of these brackets gives a Balanced class whose text is that bracket.
constexpr std::string_view kOpeningBrackets = "([{<";

// Holds the read position, the group nesting depth and the first error code; one Parser is used
// for one compile.
class Parser {
public:
    Parser(std::string_view source, Pattern& pattern) : source_(source), pattern_(pattern) {}

    // alternation() consumes as much as it can and stops at anything it cannot use, such as a
    // top-level ")". Any input left after that is a syntax error, and `root` is written only on
    // success.
    kov::Status run() {
        const std::optional<int> root = alternation();
        if (!root) return patternError(error_);
        if (!atEnd()) return patternError(kSyntax);  // text left over, such as ")" or "**"
        pattern_.root = *root;
        return kov::kSuccess;
    }

private:
    bool atEnd() const { return pos_ >= source_.size(); }
    char peek() const { return source_[pos_]; }

    // Only the first error is kept, so the code reported is the one nearest its cause rather than
    // one raised while the recursion unwinds.
    std::optional<int> fail(std::uint16_t error) {
        if (error_ == 0) error_ = error;
        return std::nullopt;
    }

    // Returns the new node's index. Indexes stay valid, but a reference into `nodes` taken before
    // this call may not survive it, because push_back can reallocate.
    int add(PatternNode node) {
        pattern_.nodes.push_back(std::move(node));
        return static_cast<int>(pattern_.nodes.size() - 1);
    }

    // x|y: "&" binds tighter than "|".
    std::optional<int> alternation() {
        // Left-associative: "a|b|c" becomes Either(Either(a,b),c).
        std::optional<int> left = conjunction();
        while (left && !atEnd() && peek() == '|') {
            ++pos_;
            const std::optional<int> right = conjunction();
            if (!right) return std::nullopt;
            left = add(branch(NodeKind::Either, *left, *right));
        }
        return left;
    }

    // Same shape as alternation(), so "a&b|c" is Either(Both(a,b),c).
    std::optional<int> conjunction() {
        std::optional<int> left = sequence();
        while (left && !atEnd() && peek() == '&') {
            ++pos_;
            const std::optional<int> right = sequence();
            if (!right) return std::nullopt;
            left = add(branch(NodeKind::Both, *left, *right));
        }
        return left;
    }

    // Items up to "|", "&", ")" or a character that cannot begin one.
    std::optional<int> sequence() {
        // Built locally and added only once all of its items are known.
        PatternNode sequence = make(NodeKind::Sequence);
        while (!atEnd()) {
            const char c = peek();
            if (c == '|' || c == '&' || c == ')') break;
            // A quantifier here has nothing to attach to, as in a leading "*" or the second star
            // of "**". The sequence stops, and the caller either fails on an empty sequence or
            // run() fails on the leftover text.
            if (c == '*' || c == '+' || c == '?' || c == '{' || c == '}' || c == ']') break;
            const std::optional<int> item = this->item();
            if (!item) return std::nullopt;
            appendMerged(sequence, *item);
        }
        // An empty sequence, as in "", "a|" or "()", is a syntax error.
        if (sequence.children.empty()) return fail(kSyntax);
        // A lone element that matches once stands for itself.
        if (sequence.children.size() == 1) {
            const PatternNode& only = pattern_.node(sequence.children[0]);
            // A repeated element stays inside its sequence because repetition is carried out by
            // the matcher's sequence code, not by the element itself.
            if (only.minRepeat == 1 && only.maxRepeat == 1 && !isMark(only.kind)) return sequence.children[0];
        }
        return add(std::move(sequence));
    }

    static bool isMark(NodeKind kind) {
        return kind == NodeKind::StartMark || kind == NodeKind::EndMark || kind == NodeKind::CursorMark;
    }

    // Unnegated, unrepeated characters and strings are the only nodes that can be merged.
    static bool plainText(const PatternNode& node) {
        return (node.kind == NodeKind::Character || node.kind == NodeKind::String) && !node.negated &&
               node.minRepeat == 1 && node.maxRepeat == 1;
    }

    // Neighbouring characters and strings become one string; this does not
    // change what matches.
    void appendMerged(PatternNode& sequence, int item) {
        // item() has already parsed the suffix, so in "ab*" the 'b' has its repeat set and is not
        // merged. "ab" becomes one String "ab", and the node for 'b' stays in `nodes` without
        // being referenced.
        if (!sequence.children.empty()) {
            PatternNode& last = pattern_.nodes[static_cast<std::size_t>(sequence.children.back())];
            const PatternNode& next = pattern_.node(item);
            if (plainText(last) && plainText(next)) {
                last.text += next.text;
                last.kind = NodeKind::String;
                return;
            }
        }
        sequence.children.push_back(item);
    }

    // An element with its "~" prefix and its repetition suffix, or a mark.
    std::optional<int> item() {
        // A mark takes no "~" and no suffix. In "<*" the star stops the sequence and run() then
        // reports the leftover text.
        const char c = peek();
        if (c == '<' || c == '>' || c == '@') {
            ++pos_;
            // The target's bounds are marked at the outer level only.
            if (c != '@' && depth_ > 0) return fail(kSyntax);
            return add(make(c == '<' ? NodeKind::StartMark : (c == '>' ? NodeKind::EndMark : NodeKind::CursorMark)));
        }
        bool negated = false;
        if (c == '~') {
            ++pos_;
            negated = true;
            // "~" must be followed by an element, so a trailing "~", "~*" and "~~" are all
            // refused.
            if (atEnd() || !startsElement(peek())) return fail(kSyntax);
        }
        const std::optional<int> element = this->element();
        if (!element) return std::nullopt;
        // Negation is set before the suffix is read, so "~x*" repeats the negated element.
        pattern_.nodes[static_cast<std::size_t>(*element)].negated = negated;
        if (!repetition(*element)) return std::nullopt;
        return element;
    }

    static bool startsElement(char c) {
        return std::string_view("~*+?{}|&)]<>@").find(c) == std::string_view::npos;
    }

    bool repetition(int element) {
        // With no suffix the element keeps its default range of one.
        if (atEnd()) return true;
        std::uint16_t low = 1;
        std::uint16_t high = 1;
        switch (peek()) {
        // The comma expressions set both bounds and step past the quantifier character.
        case '*': low = 0, high = kUnbounded, ++pos_; break;
        case '+': low = 1, high = kUnbounded, ++pos_; break;
        case '?': low = 0, high = 1, ++pos_; break;
        case '{':
            // fail() records the error code; the comma expression then yields false for this bool
            // function.
            if (!braces(low, high)) return fail(kBadRepeatCount), false;
            break;
        default: return true;
        }
        // A group inside this one is a new node, so setting it here is safe.
        PatternNode& node = pattern_.nodes[static_cast<std::size_t>(element)];
        node.minRepeat = low;
        node.maxRepeat = high;
        return true;
    }

    // {n} or {n,m}; leaves the position after "}".
    bool braces(std::uint16_t& low, std::uint16_t& high) {
        // Examples: "{3}" gives 3..3, "{2,5}" gives 2..5, "{5,2}" fails, and "{2,}" fails because
        // number() needs at least one digit.
        ++pos_;
        const std::optional<std::uint16_t> n = number();
        if (!n) return false;
        low = high = *n;
        if (!atEnd() && peek() == ',') {
            ++pos_;
            const std::optional<std::uint16_t> m = number();
            if (!m || *m < *n) return false;
            high = *m;
        }
        if (atEnd() || peek() != '}') return false;
        ++pos_;
        return true;
    }

    std::optional<std::uint16_t> number() {
        // The value is accumulated in 32 bits and checked after each digit, so a long digit string
        // fails before it can overflow. A count of 65534 is accepted and, used as a maximum, reads
        // as kUnbounded.
        std::uint32_t value = 0;
        std::size_t digits = 0;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            value = value * 10 + static_cast<std::uint32_t>(peek() - '0');
            if (value > kUnbounded) return std::nullopt;
            ++pos_;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        return static_cast<std::uint16_t>(value);
    }

    std::optional<int> element() {
        const char c = peek();
        // The leading character is consumed here, so each branch below starts just after it.
        ++pos_;
        switch (c) {
        case '"':
        // Either quote character opens a literal, and only the same character closes it.
        case '\'': return literal(c);
        case '.': return classNode(CharClass::AnyInLine);
        case '#': return classNode(CharClass::BlankOrLineEnd);
        case '^':
        // "^" and "$" both compile to the same line-end class.
        case '$': return classNode(CharClass::LineEnd);
        case '[': return set();
        case '%': return percent();
        case '(': return group();
        case '\\':
            if (atEnd()) return fail(kTrailingBackslash);
            // The character after a backslash is always taken as a plain Character, whatever it
            // would otherwise mean.
            return character(source_[pos_++]);
        default: return character(c);
        }
    }

    int character(char c) { return add(make(NodeKind::Character, std::string(1, c))); }
    int classNode(CharClass charClass, std::string text = {}) {
        PatternNode node = make(NodeKind::Class, std::move(text));
        node.charClass = charClass;
        return add(std::move(node));
    }

    std::optional<int> literal(char quote) {
        // No escapes are recognised: the text runs up to the next matching quote. An empty literal
        // gives a String with no text, which matches without consuming anything.
        const std::size_t end = source_.find(quote, pos_);
        if (end == std::string_view::npos) return fail(kUnclosedLiteral);
        // Exactly kMaxLiteralLength characters are allowed; one more fails.
        if (end - pos_ > kMaxLiteralLength) return fail(kLiteralTooLong);
        const std::string text(source_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return add(make(NodeKind::String, text));
    }

    std::optional<int> percent() {
        if (atEnd()) return fail(kBadClassLetter);
        // Upper-casing is applied before both lookups; it has no effect on the brackets.
        const char c = upper(source_[pos_++]);
        if (kOpeningBrackets.find(c) != std::string_view::npos) {
            return classNode(CharClass::Balanced, std::string(1, c));
        }
        for (const ClassRow& row : kClasses) {
            if (row.letter == c) return classNode(row.charClass);
        }
        return fail(kBadClassLetter);
    }

    std::optional<int> group() {
        // Depth is counted before the check, so the 65th nested group fails. On error paths the
        // counter is not restored, which does not matter because the parse is abandoned.
        if (++depth_ > kMaxNesting) return fail(kSyntax);
        const std::optional<int> inner = alternation();
        if (!inner) return std::nullopt;
        if (atEnd()) return fail(kMissingParenthesis);
        // "(a" reports a missing parenthesis, while "(a]" is a syntax error.
        if (peek() != ')') return fail(kSyntax);
        ++pos_;
        --depth_;
        // A group is its own node even when it holds one element, so that a
        // repetition after it does not overwrite the element's own.
        const PatternNode& node = pattern_.node(*inner);
        // A composite node is already a distinct node and is returned as it is.
        if (node.kind == NodeKind::Sequence || node.kind == NodeKind::Either || node.kind == NodeKind::Both) {
            return inner;
        }
        PatternNode wrapper = make(NodeKind::Sequence);
        wrapper.children.push_back(*inner);
        return add(std::move(wrapper));
    }

    // One set member: an escaped or plain character; "$" and "#" have their
    // set meanings and the other meaningful characters are refused.
    std::optional<int> setCharacter(bool& ok) {
        // Each failure path also clears `ok` for the caller.
        if (atEnd()) return ok = false, fail(kBadSet);
        char c = source_[pos_++];
        if (c == '\\') {
            if (atEnd()) return ok = false, fail(kTrailingBackslash);
            c = source_[pos_++];
        } else if (meaningful(c)) {
            return ok = false, fail(kMeaningInSet);
        }
        // The byte is converted through unsigned char so that bytes of 0x80 and above give
        // 128..255 rather than negative values.
        return static_cast<unsigned char>(c);
    }

    std::optional<int> set() {
        PatternNode node = make(NodeKind::Set);
        // A "^" or "~" directly after "[" negates the set.
        if (!atEnd() && (peek() == '^' || peek() == '~')) {
            node.setNegated = true;
            ++pos_;
        }
        // The limit counts written source characters, not members: "[a-z]" counts 3.
        const std::size_t first = pos_;
        for (;;) {
            if (atEnd()) return fail(kBadSet);
            const char c = peek();
            if (c == ']') break;
            // Inside a set, "$" adds the line-end value and "#" adds both that value and a space,
            // matching what "#" means outside sets.
            if (c == '$' || c == '#') {
                ++pos_;
                node.set.set(kLineEndChar);
                if (c == '#') node.set.set(' ');
                continue;
            }
            bool ok = true;
            const std::optional<int> low = setCharacter(ok);
            if (!ok) return std::nullopt;
            int high = *low;
            // A dash forms a range only when it is not followed by "]". Otherwise, as in "[a-]" or
            // "[-a]", setCharacter() later reads it as a plain member.
            if (pos_ + 1 < source_.size() && peek() == '-' && source_[pos_ + 1] != ']') {
                ++pos_;
                const std::optional<int> end = setCharacter(ok);
                if (!ok) return std::nullopt;
                // A range running backwards, such as "[z-a]", is refused.
                if (*end < *low) return fail(kBadSet);
                high = *end;
            }
            // Both ends of the range are included.
            for (int b = *low; b <= high; ++b) node.set.set(static_cast<std::size_t>(b));
        }
        // The length is checked only after the closing "]" has been found.
        if (pos_ - first > kMaxSetCharacters) return fail(kSetTooLong);
        ++pos_;
        return add(std::move(node));
    }

    // A view of the caller's string, which must outlive the Parser.
    std::string_view source_;
    Pattern& pattern_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    // Zero means no error has been recorded yet.
    std::uint16_t error_ = 0;
};

}  // namespace

kov::Status compilePattern(std::string_view source, Pattern& pattern) {
    // The pattern is cleared first so that nodes from an earlier compile never remain. It is
    // cleared again on failure so that a partial tree is discarded and root is -1, which makes the
    // pattern read as empty.
    pattern = {};
    const kov::Status status = Parser(source, pattern).run();
    if (status != kov::kSuccess) pattern = {};
    return status;
}

}  // namespace nib::search

/*
 * Gives buffer_search.cpp two fast paths for searching. requiredOnStartLine walks the top-level
 * elements of a compiled pattern and keeps the longest run of literal text that every match must
 * hold on the line where it starts, stopping at the first element that could run past a line end.
 * findText finds a needle in one line, either exactly or by folding ASCII letters, and jumps
 * between candidates with memchr.
 */
#include "nib/commands/search/literal_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nib::search {

namespace {

// A text holding kLineEndChar or kEndOfBufferChar is not taken as plain bytes, and neither is an
// empty text.
bool isLiteral(std::string_view text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
        const int byte = static_cast<unsigned char>(c);
        return byte == kLineEndChar || byte == kEndOfBufferChar;
    });
}

// Whether one character that `node` matches can be the line end. Only the
// plain classes and sets are known not to; everything else may.
bool mayMatchLineEnd(const PatternNode& node) {
    // Any negated node is taken as possibly matching the line end.
    if (node.negated) return true;
    switch (node.kind) {
    case NodeKind::Character:
    case NodeKind::String: return !isLiteral(node.text);
    // True when the line end is in the set and the set is plain, or out of the set and the set is
    // negated.
    case NodeKind::Set: return node.set.test(kLineEndChar) != node.setNegated;
    case NodeKind::Class:
        switch (node.charClass) {
        case CharClass::AnyButEnd:
        case CharClass::BlankOrLineEnd:
        case CharClass::LineEnd:
        case CharClass::Balanced:
        case CharClass::None: return true;
        default: return false;
        }
    case NodeKind::StartMark:
    case NodeKind::EndMark:
    case NodeKind::CursorMark: return false;
    default: return true;
    }
}

char foldedLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameFolded(const char* a, std::string_view b) {
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (foldedLetter(a[i]) != foldedLetter(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string requiredOnStartLine(const Pattern& pattern) {
    if (pattern.empty()) return {};
    const PatternNode& root = pattern.node(pattern.root);
    // A negated or optional root gives no required text.
    if (root.negated || root.minRepeat == 0) return {};
    // A root that is not a sequence is treated as a sequence of one element.
    std::vector<int> elements = root.kind == NodeKind::Sequence ? root.children : std::vector<int>{pattern.root};
    std::string best;
    std::string run;
    const auto close = [&] {
        if (run.size() > best.size()) best = run;
        run.clear();
    };
    for (const int index : elements) {
        const PatternNode& e = pattern.node(index);
        // Marks match no characters, so they neither end nor extend a run.
        if (e.kind == NodeKind::StartMark || e.kind == NodeKind::EndMark || e.kind == NodeKind::CursorMark) continue;
        const bool literal = !e.negated && (e.kind == NodeKind::Character || e.kind == NodeKind::String) &&
                             isLiteral(e.text);
        if (!literal) {
            close();
            // After an element that may cross a line end, the rest of the pattern may lie on a
            // later line, so the scan stops there.
            if (mayMatchLineEnd(e)) break;
            continue;
        }
        // An optional literal may be absent, so it ends the run without joining it.
        if (e.minRepeat == 0) {
            close();
            continue;
        }
        run += e.text;
        if (e.minRepeat == 1 && e.maxRepeat == 1) continue;
        // More of it may follow: its last repetition starts a new run.
        close();
        // Example: "x" then "ab" repeated: "xab" is closed as a candidate, and "ab" starts the
        // next run, since what follows adjoins only the last repetition.
        run = e.text;
    }
    close();
    return best;
}

std::size_t findText(std::string_view text, std::string_view needle, std::size_t from, bool exact) {
    // A start past the text, or a needle longer than what remains, gives npos; an empty needle
    // matches at `from`.
    if (from > text.size() || needle.size() > text.size() - from) return std::string_view::npos;
    if (needle.empty()) return from;
    if (exact) return text.find(needle, from);
    // Candidates are the places of the first character in either case.
    const char upper = foldedLetter(needle[0]);
    const char lower = (upper >= 'A' && upper <= 'Z') ? static_cast<char>(upper - 'A' + 'a') : upper;
    // One past the last place the needle can start.
    const char* end = text.data() + text.size() - needle.size() + 1;
    for (const char* at = text.data() + from; at < end;) {
        const std::size_t left = static_cast<std::size_t>(end - at);
        const char* a = static_cast<const char*>(std::memchr(at, upper, left));
        const char* b = lower != upper ? static_cast<const char*>(std::memchr(at, lower, left)) : nullptr;
        const char* hit = a == nullptr ? b : b == nullptr ? a : std::min(a, b);
        if (hit == nullptr) return std::string_view::npos;
        // Example: needle "Ab" in "xaB": the candidates are 'A' and 'a', the hit is at 1, and "aB"
        // folds to "AB", so 1 is returned.
        if (sameFolded(hit, needle)) return static_cast<std::size_t>(hit - text.data());
        at = hit + 1;
    }
    return std::string_view::npos;
}

}  // namespace nib::search

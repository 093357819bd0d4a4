/*
 * Matches a compiled Pattern against PatternText from one start point by recursive backtracking.
 * matchAt resets the per-start state and calls matchOnce on the root, which dispatches on node
 * kind. Sequences carry out repetition: each repeat range is a choice point on `frames_`, taking
 * its minimum first, and backtrack adds one repetition at a time when the rest fails. Marks are
 * set through a trail so a failed branch can undo them, and a step count ends runaway searches as
 * TooComplex. Failures of unbounded repetitions are kept in `failed_` across starts, and an
 * optional first-character filter rejects starts before any step.
 */
#include "nib/commands/search/pattern_matcher.h"

#include <functional>

namespace nib::search {

namespace {

// Failures are remembered once a start has taken this many steps (cheap
// starts gain nothing from it), and forgotten when this many are held.
constexpr std::uint64_t kRememberAfterSteps = 64;
// About a million entries; beyond that matchAt clears the whole table.
constexpr std::size_t kRememberedFailures = std::size_t{1} << 20;

// ASCII only. Values that are not letters, such as the line-end value or kTextEnd, pass through
// unchanged.
int upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
int lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
bool isUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool isLower(int c) { return c >= 'a' && c <= 'z'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Indexes into marks_: matchAt reads slot 0 as the start, 1 as the end and 2 as the cursor.
int markSlot(NodeKind kind) {
    switch (kind) {
    case NodeKind::StartMark: return 0;
    case NodeKind::EndMark: return 1;
    case NodeKind::CursorMark: return 2;
    default: return -1;
    }
}

// The line-end and end-of-buffer values are outside every byte class except those that name them.
// Control excludes tab, newline, form feed and carriage return but includes 0x7F and above, and
// Hex accepts only upper-case A-F here.
bool inClass(CharClass charClass, int c) {
    switch (charClass) {
    case CharClass::Letter: return isUpper(c) || isLower(c);
    case CharClass::Control:
        if (c == kLineEndChar || c == kEndOfBufferChar) return false;
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r') || c >= 0x7F;
    case CharClass::Digit: return isDigit(c);
    case CharClass::Hex: return isDigit(c) || (c >= 'A' && c <= 'F');
    case CharClass::Lower: return isLower(c);
    case CharClass::Alphanumeric: return isUpper(c) || isLower(c) || isDigit(c);
    case CharClass::Printable: return (c >= 0x20 && c <= 0x7E) || c == '\t';
    case CharClass::Quote: return c == '"';
    case CharClass::Upper: return isUpper(c);
    case CharClass::White: return c == ' ' || c == '\t' || c == '\f';
    case CharClass::AnyButEnd: return c != kEndOfBufferChar;
    case CharClass::AnyInLine: return c != kLineEndChar && c != kEndOfBufferChar;
    case CharClass::BlankOrLineEnd: return c == ' ' || c == kLineEndChar;
    case CharClass::LineEnd: return c == kLineEndChar;
    case CharClass::None:
    case CharClass::Balanced: return false;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

// The default also covers '<', the only other opening bracket the parser gives a Balanced node.
char closingBracket(char open) {
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    default: return '>';
    }
}

}  // namespace

// Mixes the line pointer, offset, sequence index and element index of a failure key into one hash.
std::size_t PatternMatcher::MemoHash::operator()(const MemoKey& key) const {
    std::size_t h = std::hash<const void*>{}(key.at.line);
    h ^= (static_cast<std::size_t>(key.at.offset) << 20) + static_cast<std::size_t>(key.sequence) * 0x9E3779B1u +
         key.element * 0x85EBCA77u + (h << 6) + (h >> 2);
    return h;
}

PatternMatcher::PatternMatcher(const Pattern& pattern, PatternText& text, bool exact, bool filterStarts)
    : pattern_(pattern), text_(text), exact_(exact) {
    // A pattern that can match without consuming anything might match before any character, so it
    // gets no filter.
    if (pattern_.empty() || !filterStarts) return;
    const FirstCharacters first = firstCharacters(pattern_.root);
    // When some first element cannot name its characters, the set is unknown and is assigned as
    // such.
    if (!first.nullable) startFilter_ = first.set;
}

// What one plain occurrence of `node` consumes first, when it consumes one
// character it can name.
std::optional<PatternMatcher::CharacterSet> PatternMatcher::consumedBy(const PatternNode& node) const {
    // Each lambda captures `node` by reference and is used only within this call.
    std::function<bool(int)> member;
    switch (node.kind) {
    case NodeKind::Character:
    case NodeKind::String:
        // An empty String, from "", names no first character.
        if (node.text.empty()) return std::nullopt;
        // Uses sameLetter, so without `exact` both letter cases are included.
        member = [&](int c) { return sameLetter(c, static_cast<unsigned char>(node.text[0])); };
        break;
    case NodeKind::Set: member = [&](int c) { return inSet(node, c); }; break;
    case NodeKind::Class:
        if (node.charClass == CharClass::Balanced) {
            // A Balanced class can begin only with its opening bracket.
            member = [&](int c) { return c == static_cast<unsigned char>(node.text[0]); };
        } else {
            member = [&](int c) { return inClass(node.charClass, c); };
        }
        break;
    default: return std::nullopt;
    }
    // The text holds bytes (a line end reads as one of them); the true end
    // of the text starts no match.
    CharacterSet set;
    // Only byte values 0..255 are tested; kTextEnd lies outside the range.
    for (int c = 0; c < 256; ++c) set.set(static_cast<std::size_t>(c), member(c));
    return set;
}

// The first characters of `index` with its repetition: an over-estimate is
// safe (the matcher still decides), an under-estimate never happens.
PatternMatcher::FirstCharacters PatternMatcher::firstCharacters(int index) const {
    const PatternNode& node = pattern_.node(index);
    FirstCharacters first;
    // The set is left unknown, because a negated element consumes any character where its element
    // fails.
    if (node.negated) {
        first.nullable = node.minRepeat == 0;
        return first;  // one character where the element fails: any
    }
    switch (node.kind) {
    case NodeKind::StartMark:
    case NodeKind::EndMark:
    case NodeKind::CursorMark:
        // Marks consume nothing, so they add no characters and a sequence looks past them.
        first.set = CharacterSet{};
        first.nullable = true;
        return first;
    case NodeKind::Either: {
        const FirstCharacters a = firstCharacters(node.children[0]);
        const FirstCharacters b = firstCharacters(node.children[1]);
        // The union is taken only when both sides are known; otherwise the set stays unknown.
        if (a.set && b.set) first.set = *a.set | *b.set;
        first.nullable = a.nullable || b.nullable;
        break;
    }
    case NodeKind::Both: {
        // Both sides match at the same place: either side that must consume
        // a character names the first one.
        const FirstCharacters a = firstCharacters(node.children[0]);
        const FirstCharacters b = firstCharacters(node.children[1]);
        // Since both sides start at the same character, the set of a side that must consume is
        // enough.
        if (!a.nullable) first = a;
        else if (!b.nullable) first = b;
        else first.nullable = true;
        break;
    }
    case NodeKind::Sequence: {
        // Sets are collected up to and including the first child that must consume. "a?b" gives
        // {a,b} and is not nullable. Once any child's set is unknown, the whole set stays unknown.
        first.set = CharacterSet{};
        first.nullable = true;
        for (int child : node.children) {
            const FirstCharacters c = firstCharacters(child);
            if (!c.set) first.set.reset();
            if (first.set) *first.set |= *c.set;
            if (!c.nullable) {
                first.nullable = false;
                break;
            }
        }
        break;
    }
    default: first.set = consumedBy(node); break;
    }
    // A minimum of zero, as in "a*", makes even a consuming element nullable.
    if (node.minRepeat == 0) first.nullable = true;
    return first;
}

MatchOutcome PatternMatcher::matchAt(const TextPoint& start, MatchResult& result) {
    // The filter is checked before any state is reset, so a rejected start costs no steps.
    if (pattern_.empty() || !mayStartWith(text_.charAt(start))) return MatchOutcome::NoMatch;
    steps_ = 0;
    tooComplex_ = false;
    frames_.clear();
    visited_.clear();
    trail_.clear();
    for (std::optional<TextPoint>& mark : marks_) mark.reset();
    // `failed_` survives between starts and is cleared only when it grows past the limit.
    if (failed_.size() > kRememberedFailures) failed_.clear();

    TextPoint end = start;
    const bool matched = matchOnce(pattern_.root, end);
    if (tooComplex_) return MatchOutcome::TooComplex;
    if (!matched) return MatchOutcome::NoMatch;
    // For "x<abc>y" on "xabcy", start is at 'a', end is just before 'y' and matchEnd is after 'y';
    // without marks, start and end are the match's own bounds.
    result.start = marks_[0].value_or(start);
    result.end = marks_[1].value_or(end);
    result.cursor = marks_[2];
    result.matchEnd = end;
    return MatchOutcome::Match;
}

bool PatternMatcher::step() {
    // Once the limit is passed, every later step fails until the next matchAt resets the flag.
    if (++steps_ > kStepLimit) tooComplex_ = true;
    return !tooComplex_;
}

// One occurrence of the element, its repetition left to the sequence.
bool PatternMatcher::matchOnce(int index, TextPoint& at) {
    if (!step()) return false;
    const PatternNode& node = pattern_.node(index);
    if (!node.negated) return matchPlain(node, index, at);
    // "~x" takes one character where x does not match.
    if (text_.charAt(at) == kTextEnd) return false;
    TextPoint probe = at;
    const std::size_t trail = trail_.size();
    const bool matched = matchPlain(node, index, probe);
    // Marks set while probing are undone whatever the result, because the probe's match is thrown
    // away.
    undoMarks(trail);
    if (matched || tooComplex_) return false;
    // When x fails, exactly one character is consumed: "~ab" at "ac" takes only 'a'.
    return text_.advance(at);
}

bool PatternMatcher::matchPlain(const PatternNode& node, int index, TextPoint& at) {
    switch (node.kind) {
    case NodeKind::Character:
    case NodeKind::String: return matchText(node.text, at);
    case NodeKind::Set: {
        const int c = text_.charAt(at);
        return inSet(node, c) && text_.advance(at);
    }
    case NodeKind::Class: return matchClass(node, at);
    case NodeKind::Either: {
        const std::size_t trail = trail_.size();
        TextPoint p = at;
        // The left branch is tried first, and a branch that matches is kept; sequence backtracking
        // only changes repetition counts, so it never returns here to try the other branch.
        if (matchOnce(node.children[0], p)) return at = p, true;
        undoMarks(trail);
        if (tooComplex_) return false;
        p = at;
        if (matchOnce(node.children[1], p)) return at = p, true;
        undoMarks(trail);
        return false;
    }
    case NodeKind::Both: {
        TextPoint p = at;
        // Both sides start at `at`; the first side's end is discarded and the second's is used.
        if (!matchOnce(node.children[0], p)) return false;
        TextPoint q = at;
        if (!matchOnce(node.children[1], q)) return false;
        at = q;
        return true;
    }
    case NodeKind::Sequence: return matchSequence(index, at);
    case NodeKind::StartMark:
    case NodeKind::EndMark:
    // A mark records the position and consumes nothing.
    case NodeKind::CursorMark: setMark(markSlot(node.kind), at); return true;
    }
    return false;
}

// The elements of a sequence in order. An element with a repeat range is a
// choice point unless it ends the sequence (then it matches its minimum):
// its minimum comes first, and one more repetition is added only when the
// rest of the sequence fails.
bool PatternMatcher::matchSequence(int index, TextPoint& at) {
    const std::vector<int>& elements = pattern_.node(index).children;
    // Frames at and above `base` belong to this call; nested sequences push theirs above and
    // remove them before returning.
    const std::size_t base = frames_.size();
    std::size_t i = 0;
    TextPoint cur = at;
    for (;;) {
        bool ok = true;
        while (ok && i < elements.size()) {
            const int child = elements[i];
            const PatternNode& e = pattern_.node(child);
            TextPoint p = cur;
            for (std::uint32_t r = 0; r < e.minRepeat; ++r) {
                const TextPoint before = p;
                if (!matchOnce(child, p)) {
                    ok = false;
                    break;
                }
                // Stops repeating an element that matched empty, which would otherwise loop
                // without progress.
                if (p == before) break;  // an empty match repeats in place
            }
            if (!ok) break;
            const bool last = i + 1 == elements.size();
            if (!last && e.maxRepeat != e.minRepeat) {
                // Fails at once if this unbounded element already failed to complete the sequence
                // from this same position.
                if (e.maxRepeat == kUnbounded && failedBefore(index, i, p)) {
                    ok = false;
                    break;
                }
                // The frame stores the element, its repeat count, the position after those repeats
                // and the trail and visited sizes, so backtrack can resume from here.
                frames_.push_back({i, e.minRepeat, p, trail_.size(), visited_.size()});
            }
            cur = p;
            ++i;
        }
        if (ok) {
            // On success this sequence's choice points are discarded, so a later failure in an
            // enclosing sequence does not reopen them.
            if (frames_.size() > base) visited_.resize(frames_[base].visited);
            frames_.resize(base);
            at = cur;
            return true;
        }
        // backtrack moves `i` and `cur` to just after the element it extended, and the loop
        // resumes from there.
        if (!backtrack(index, base, i, cur)) return false;
    }
}

// Takes one more repetition at the innermost choice point that has one left;
// false (all of this sequence's choice points popped) when none has.
bool PatternMatcher::backtrack(int sequence, std::size_t base, std::size_t& element, TextPoint& at) {
    const std::vector<int>& elements = pattern_.node(sequence).children;
    // Example, "a*b" on "aab": the frame for a* holds 0 repeats at 'a', where 'b' fails; the first
    // pass moves it to 1 repeat, which fails again, and the second to 2 repeats, where 'b'
    // matches.
    while (frames_.size() > base) {
        const std::size_t top = frames_.size() - 1;
        const Frame f = frames_[top];
        // Marks set after this choice point are undone before it is retried.
        undoMarks(f.trail);
        const int child = elements[f.element];
        const PatternNode& e = pattern_.node(child);
        const bool unbounded = e.maxRepeat == kUnbounded;
        if (step() && (unbounded || f.reps < e.maxRepeat)) {
            TextPoint next = f.at;
            // A repetition that consumes nothing does not count as more.
            const bool more = matchOnce(child, next) && !(next == f.at);
            if (more && !tooComplex_ && !(unbounded && failedBefore(sequence, f.element, next))) {
                // Records each position the unbounded element passed through, so that if it
                // finally runs out, each of them is remembered as failed.
                visited_.push_back(f.at);
                frames_[top].reps = f.reps + 1;
                frames_[top].at = next;
                frames_[top].trail = trail_.size();
                element = f.element + 1;
                at = next;
                return true;
            }
            undoMarks(f.trail);
        }
        // A search stopped as too complex was not fully explored, so nothing is memoised for it.
        if (tooComplex_) break;
        // Only unbounded elements are memoised, matching the only case in which failedBefore is
        // consulted.
        if (unbounded) {
            for (std::size_t v = f.visited; v < visited_.size(); ++v) rememberFailure(sequence, f.element, visited_[v]);
            rememberFailure(sequence, f.element, f.at);
        }
        visited_.resize(f.visited);
        frames_.pop_back();
    }
    // Reached after the loop breaks early; the frames that remain are dropped here.
    if (frames_.size() > base) {
        visited_.resize(frames_[base].visited);
        frames_.resize(base);
    }
    return false;
}

// All or nothing: `at` moves only if every character matches. An empty text matches in place.
bool PatternMatcher::matchText(const std::string& text, TextPoint& at) {
    TextPoint p = at;
    for (const char ch : text) {
        const int c = text_.charAt(p);
        if (c == kTextEnd || !sameLetter(c, static_cast<unsigned char>(ch))) return false;
        text_.advance(p);
    }
    at = p;
    return true;
}

bool PatternMatcher::matchClass(const PatternNode& node, TextPoint& at) {
    const int c = text_.charAt(at);
    if (c == kTextEnd) return false;
    // matchBalanced checks the opening bracket itself.
    if (node.charClass == CharClass::Balanced) return matchBalanced(node.text[0], at);
    return inClass(node.charClass, c) && text_.advance(at);
}

// From an opening bracket to its partner, counting nested pairs of its kind.
bool PatternMatcher::matchBalanced(char open, TextPoint& at) {
    // For "%(" on "(a(b))c", depth goes 1, 2, 1, 0, and the match is "(a(b))". Line ends are
    // ordinary characters here, so a pair can span lines. Each character costs a step, and an
    // unclosed bracket fails at the end of the text.
    const int opening = static_cast<unsigned char>(open);
    const int closing = static_cast<unsigned char>(closingBracket(open));
    if (text_.charAt(at) != opening) return false;
    TextPoint p = at;
    int depth = 0;
    for (;;) {
        const int c = text_.charAt(p);
        if (c == kTextEnd || !step()) return false;
        if (c == opening) {
            ++depth;
        } else if (c == closing && --depth == 0) {
            text_.advance(p);
            at = p;
            return true;
        }
        text_.advance(p);
    }
}

bool PatternMatcher::inSet(const PatternNode& node, int c) const {
    if (c == kTextEnd) return false;
    bool member = node.set.test(static_cast<std::size_t>(c));
    // Without `exact`, both the upper and lower forms of c are tested: for "[a-c]", 'B' matches
    // through 'b'.
    if (!member && !exact_) {
        member = node.set.test(static_cast<std::size_t>(upper(c))) || node.set.test(static_cast<std::size_t>(lower(c)));
    }
    // Negation is applied after case folding. kTextEnd was refused above, so even a negated set
    // never matches it.
    return member != node.setNegated;
}

bool PatternMatcher::sameLetter(int a, int b) const { return a == b || (!exact_ && upper(a) == upper(b)); }

void PatternMatcher::setMark(int slot, const TextPoint& at) {
    // Each entry keeps the slot's earlier value, so undoMarks can restore the slots newest first.
    trail_.push_back({slot, marks_[slot]});
    marks_[slot] = at;
}

void PatternMatcher::undoMarks(std::size_t size) {
    while (trail_.size() > size) {
        marks_[trail_.back().slot] = trail_.back().before;
        trail_.pop_back();
    }
}

bool PatternMatcher::failedBefore(int sequence, std::size_t element, const TextPoint& at) const {
    // Skips hashing while the table is empty.
    return !failed_.empty() && failed_.contains({sequence, element, at});
}

void PatternMatcher::rememberFailure(int sequence, std::size_t element, const TextPoint& at) {
    // Failures are recorded only once the current start has taken kRememberAfterSteps steps.
    if (steps_ >= kRememberAfterSteps) failed_.insert({sequence, element, at});
}

}  // namespace nib::search

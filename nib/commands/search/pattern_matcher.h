// Matching a compiled pattern at one place of a text. Repetition is
// shortest first; a group, an alternative and "&" are each matched once, the
// first way they match, and not tried again when what follows them fails.
// Every match is therefore a plain function of (element, place), which lets
// the matcher remember the places where the rest of a sequence failed: a
// pattern such as (a|b)*c costs one pass over a long line, not one per start.
// Backtracking uses an explicit stack; recursion only follows the nesting
// of the pattern, which the compiler bounds. A step bound per start ends
// patterns that would still take too long.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "nib/commands/search/pattern.h"

namespace nib::search {

// A place in the text: an opaque line and an offset in it.
struct TextPoint {
    const void* line = nullptr;
    std::uint32_t offset = 0;
    bool operator==(const TextPoint&) const = default;
};

// The text as patterns see it.
class PatternText {
public:
    virtual ~PatternText() = default;
    // The byte at `at`; kLineEndChar after the last byte of a line that has a
    // line after it; kTextEnd past the last line.
    virtual int charAt(const TextPoint& at) = 0;
    // One character on (a line end is one); false at kTextEnd.
    virtual bool advance(TextPoint& at) = 0;
};

struct MatchResult {
    TextPoint start;  // the reported target: "<" and ">" when given,
    TextPoint end;    // else the whole match
    std::optional<TextPoint> cursor;  // "@"
    TextPoint matchEnd;  // where the whole match ends, whatever the marks say
};

enum class MatchOutcome { NoMatch, Match, TooComplex };

class PatternMatcher {
public:
    // Steps one start may take before the search gives up on the pattern.
    static constexpr std::uint64_t kStepLimit = 4'000'000;

    // With `exact` clear, characters, strings and sets ignore letter case.
    // With `filterStarts` clear every start walks the tree (the reference
    // the start filter is checked against).
    PatternMatcher(const Pattern& pattern, PatternText& text, bool exact, bool filterStarts = true);

    // Matches the pattern starting at `start`. The matcher remembers failures
    // between calls: the text must not change while one matcher is used.
    MatchOutcome matchAt(const TextPoint& start, MatchResult& result);

    // False when no match can begin with character `c` (as charAt reads
    // it), so a search may pass over it without calling matchAt.
    bool mayStartWith(int c) const { return !startFilter_ || startFilter_->test(static_cast<std::size_t>(c)); }

private:
    // The characters a match may begin with, or nothing when any may (the
    // pattern can match empty text, or an element says too little).
    using CharacterSet = std::bitset<kTextEnd + 1>;
    struct FirstCharacters {
        std::optional<CharacterSet> set;  // nullopt: any character
        bool nullable = false;            // may match without consuming one
    };
    FirstCharacters firstCharacters(int index) const;
    std::optional<CharacterSet> consumedBy(const PatternNode& node) const;

    struct Frame {
        std::size_t element;
        std::uint32_t reps;
        TextPoint at;
        std::size_t trail;
        std::size_t visited;
    };
    struct MarkChange {
        int slot;
        std::optional<TextPoint> before;
    };
    struct MemoKey {
        int sequence;
        std::size_t element;
        TextPoint at;
        bool operator==(const MemoKey&) const = default;
    };
    struct MemoHash {
        std::size_t operator()(const MemoKey& key) const;
    };

    bool step();
    bool matchOnce(int index, TextPoint& at);
    bool matchPlain(const PatternNode& node, int index, TextPoint& at);
    bool matchSequence(int index, TextPoint& at);
    bool backtrack(int sequence, std::size_t base, std::size_t& element, TextPoint& at);
    bool matchText(const std::string& text, TextPoint& at);
    bool matchClass(const PatternNode& node, TextPoint& at);
    bool matchBalanced(char open, TextPoint& at);
    bool inSet(const PatternNode& node, int c) const;
    bool sameLetter(int a, int b) const;
    void setMark(int slot, const TextPoint& at);
    void undoMarks(std::size_t size);
    bool failedBefore(int sequence, std::size_t element, const TextPoint& at) const;
    void rememberFailure(int sequence, std::size_t element, const TextPoint& at);

    const Pattern& pattern_;
    PatternText& text_;
    bool exact_;
    std::uint64_t steps_ = 0;
    bool tooComplex_ = false;
    std::vector<Frame> frames_;
    std::vector<TextPoint> visited_;
    std::vector<MarkChange> trail_;
    std::optional<TextPoint> marks_[3];
    std::unordered_set<MemoKey, MemoHash> failed_;
    // Starts whose character is not in this set cannot match and are
    // refused before the tree is walked.
    std::optional<CharacterSet> startFilter_;
};

}  // namespace nib::search

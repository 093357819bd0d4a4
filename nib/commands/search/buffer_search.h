// Searching the current buffer for the search string: plain text within one
// record, or a pattern over the text with its line ends, in either
// direction, a number of targets far. The search string, its compiled
// pattern and the last target found live in the search context.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"
#include "nib/commands/search/pattern.h"
#include "nib/engine/text_buffer.h"

namespace nib {

namespace edit {
struct Position;
}

// A plain search string is at most this long.
inline constexpr std::size_t kPlainSearchLength = 200;
// A string entered with this character first is a pattern.
inline constexpr char kPatternPrefix = 0x10;  // ^P

// A found text: where it begins and ends, and the cursor mark "@".
struct SearchTarget {
    const TextBuffer* buffer = nullptr;  // compared only, never followed
    LineNumber startLine = 0;
    std::uint16_t startOffset = 0;
    LineNumber endLine = 0;
    std::uint16_t endOffset = 0;
    // Where the whole match ends (a pattern's ">" may end the target earlier).
    LineNumber matchEndLine = 0;
    std::uint16_t matchEndOffset = 0;
    bool hasCursor = false;
    LineNumber cursorLine = 0;
    std::uint16_t cursorOffset = 0;

    bool empty() const { return startLine == endLine && startOffset == endOffset; }
    bool startsAt(LineNumber line, std::uint16_t offset) const { return startLine == line && startOffset == offset; }
};

class SearchContext {
public:
    // Takes a string entered at a prompt. A leading ^P, or `asPattern`,
    // makes it a pattern, which is compiled at once. On failure the previous
    // string is gone too: "Search string too long" or a pattern error code.
    kov::Status define(std::string_view entered, bool asPattern);

    bool defined() const { return defined_; }
    bool isPattern() const { return isPattern_; }
    const std::string& text() const { return text_; }
    const search::Pattern& pattern() const { return pattern_; }

    // The target found last, for REPLACE, SUBS and the cut functions.
    std::optional<SearchTarget> last;

private:
    bool defined_ = false;
    bool isPattern_ = false;
    std::string text_;
    search::Pattern pattern_;
};

struct SearchRequest {
    std::int64_t count = 1;   // targets to pass; negative turns the direction
    bool forward = true;
    bool skipMatchHere = true;  // start beyond a match at the editing location
    bool exact = false;       // "Search exact"
    bool bounded = false;     // "Search bounded": not past a record with ^L
};

struct SearchOutcome {
    kov::Status status = kov::kSuccess;  // kNoSearchString, kSearchFailure, kAbortedByUser
    bool tooComplex = false;             // the pattern took more steps than allowed
    SearchTarget target;
    bool found() const { return status == kov::kSuccess && !tooComplex; }
};

// Searches the current buffer from the editing location. On success the
// context's last target is the one found; the location does not move.
SearchOutcome searchBuffer(SearchContext& context, const SearchRequest& request);

// The search string's match at `at`, or the last target when `at` is where
// it starts.
std::optional<SearchTarget> targetAt(SearchContext& context, const edit::Position& at, bool exact);

}  // namespace nib

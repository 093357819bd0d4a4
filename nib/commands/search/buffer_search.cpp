/*
 * Searches the current buffer for the search context's string, either as plain text that must lie
 * within one record or as a compiled pattern that a PatternMatcher runs over a BufferText view,
 * where every record but the last ends in a line-end character. searchBuffer turns the request
 * into a direction and a positive count, may first step past a match standing at the editing
 * location, then hands off to searchPlain or searchPattern. Both walk record by record, counting
 * targets up to the requested number and watching the Break flag. Each target found is built by
 * makeTarget against the current buffer, and on success searchBuffer stores it as context.last,
 * which targetAt returns when asked again at its start.
 */
#include "nib/commands/search/buffer_search.h"

#include <algorithm>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_helpers.h"
#include "nib/commands/search/literal_text.h"
#include "nib/commands/search/pattern_matcher.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/interrupt.h"
#include "nib/engine/navigation.h"

namespace nib {

using edit::Position;

namespace {

// Candidate starts examined between two looks at the Break flag.
constexpr std::uint32_t kInterruptInterval = 4096;

// Folds ASCII lower-case letters only; any other byte is returned unchanged.
char folded(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The buffer's records as patterns see them.
class BufferText : public search::PatternText {
public:
    explicit BufferText(TextBuffer& buffer) : buffer_(buffer) {}

    // Offset == length is the line-end position: it reads as kLineEndChar while another record
    // follows, or as kTextEnd on the last record.
    int charAt(const search::TextPoint& at) override {
        Record* record = recordOf(at);
        if (at.offset < record->length) return static_cast<unsigned char>(record->text()[at.offset]);
        return nextRecord(buffer_, record) != nullptr ? search::kLineEndChar : search::kTextEnd;
    }
    // Steps through the line-end position (offset == length) before moving to offset 0 of the next
    // record; returns false only at the line end of the last record.
    bool advance(search::TextPoint& at) override {
        Record* record = recordOf(at);
        if (at.offset < record->length) {
            ++at.offset;
            return true;
        }
        Record* next = nextRecord(buffer_, record);
        if (next == nullptr) return false;
        at = {next, 0};
        return true;
    }

    // A TextPoint carries its Record as an untyped pointer; this casts it back.
    static Record* recordOf(const search::TextPoint& at) { return static_cast<Record*>(const_cast<void*>(at.line)); }

private:
    TextBuffer& buffer_;
};

// The position of `point`, found by walking on from `from` (points a match
// reports never lie before its start).
Position locate(const Position& from, const search::TextPoint& point) {
    // Counts lines by following next() from `from`, so the line number stays right without
    // searching the whole buffer.
    Position p = from;
    const Record* target = BufferText::recordOf(point);
    while (p.record != target && p.record->next() != nullptr) {
        p.record = p.record->next();
        ++p.line;
    }
    p.offset = static_cast<std::uint16_t>(point.offset);
    return p;
}

// The target is tagged with the buffer current at the time of the call; the cursor fields are set
// only when a cursor mark matched.
SearchTarget makeTarget(const Position& start, const Position& end, const Position& matchEnd,
                        const std::optional<Position>& cursor) {
    SearchTarget t;
    t.buffer = location().buffer;
    t.startLine = start.line;
    t.startOffset = start.offset;
    t.endLine = end.line;
    t.endOffset = end.offset;
    t.matchEndLine = matchEnd.line;
    t.matchEndOffset = matchEnd.offset;
    if (cursor) {
        t.hasCursor = true;
        t.cursorLine = cursor->line;
        t.cursorOffset = cursor->offset;
    }
    return t;
}

// Lengths must be equal; without `exact`, bytes also match when they are equal after folding, so
// "abc" matches "ABC".
bool sameText(std::string_view text, std::string_view needle, bool exact) {
    if (text.size() != needle.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != needle[i] && (exact || folded(text[i]) != folded(needle[i]))) return false;
    }
    return true;
}

// The first place at or after `from` (forward) or the last place before
// `before` (backward) where `needle` stands in `text`.
std::size_t findPlain(std::string_view text, std::string_view needle, std::size_t from, bool exact) {
    return search::findText(text, needle, from, exact);
}

// The first start tried is one below min(before, size - needle + 1), so every start lies before
// `before`. Example: text "abcab", needle "ab", before 6: i starts at 4, then tries 3 and finds
// "ab" there.
std::size_t findPlainBack(std::string_view text, std::string_view needle, std::size_t before, bool exact) {
    if (needle.size() > text.size()) return std::string_view::npos;
    std::size_t i = std::min(before, text.size() - needle.size() + 1);
    while (i-- > 0) {
        if (sameText(text.substr(i, needle.size()), needle, exact)) return i;
    }
    return std::string_view::npos;
}

// A form feed anywhere in the record counts.
bool holdsPageMarker(const Record* record) { return record->view().find('\f') != std::string_view::npos; }

// The record the walk goes to next, or null where the search must stop.
Record* nextForSearch(const SearchRequest& request, Record* record, bool forward, bool& aborted) {
    // The record holding ^L has already been searched; a bounded search only refuses to go beyond
    // it.
    if (request.bounded && holdsPageMarker(record)) return nullptr;
    // The Break flag is looked at once for each record the plain walk leaves.
    if (takeUserInterrupt()) {
        aborted = true;
        return nullptr;
    }
    return forward ? nextRecord(*location().buffer, record) : prevRecord(record);
}

// outcome.target keeps the latest target found, so a search with fewer targets than the count ends
// with status success and the last target it reached.
SearchOutcome searchPlain(SearchContext& context, const SearchRequest& request, Position from, bool forward) {
    const std::string& needle = context.text();
    SearchOutcome outcome;
    std::int64_t found = 0;
    Record* record = from.record;
    LineNumber line = from.line;
    std::size_t offset = from.offset;
    bool aborted = false;
    while (record != nullptr) {
        const std::string_view text = record->view();
        // Forward looks for a start at or after `offset`; backward looks for a start before it.
        const std::size_t at = forward ? findPlain(text, needle, offset, request.exact)
                                       : findPlainBack(text, needle, offset, request.exact);
        if (at != std::string_view::npos) {
            const Position start{record, line, static_cast<std::uint16_t>(at)};
            const Position end{record, line, static_cast<std::uint16_t>(at + needle.size())};
            outcome.target = makeTarget(start, end, end, std::nullopt);
            if (++found == request.count) break;
            // Forward resumes after the found text, so targets do not overlap; backward resumes
            // before the found start.
            offset = forward ? at + needle.size() : at;
            continue;
        }
        record = nextForSearch(request, record, forward, aborted);
        line += forward ? 1 : -1;
        // length + 1 lies beyond every possible start, so findPlainBack searches the whole
        // previous record.
        offset = (forward || record == nullptr) ? 0 : record->length + std::size_t{1};
    }
    if (aborted) outcome.status = msg::kAbortedByUser;
    else if (found == 0) outcome.status = msg::kSearchFailure;
    return outcome;
}

// One step of the candidate walk; false where the search must stop.
bool stepCandidate(const SearchRequest& request, Position& p, bool forward, bool& aborted, std::uint32_t& sinceCheck) {
    if (++sinceCheck >= kInterruptInterval) {
        sinceCheck = 0;
        // Sets `aborted` and returns false in one expression.
        if (takeUserInterrupt()) return aborted = true, false;
    }
    if (forward ? p.offset < p.record->length : p.offset > 0) {
        p.offset = static_cast<std::uint16_t>(p.offset + (forward ? 1 : -1));
        return true;
    }
    Record* next = nextForSearch(request, p.record, forward, aborted);
    if (next == nullptr) return false;
    p = {next, p.line + (forward ? 1 : -1), forward ? std::uint16_t{0} : next->length};
    return true;
}

// The required-text skip and the start-byte skip are used only forward; backward every candidate
// start is tried.
SearchOutcome searchPattern(SearchContext& context, const SearchRequest& request, Position from, bool forward) {
    BufferText text(*location().buffer);
    search::PatternMatcher matcher(context.pattern(), text, request.exact);
    SearchOutcome outcome;
    std::int64_t found = 0;
    bool aborted = false;
    std::uint32_t sinceCheck = 0;
    // A line without the text every match holds on its first line is
    // passed over whole, looked at once.
    const std::string required = forward ? search::requiredOnStartLine(context.pattern()) : std::string();
    const Record* looked = nullptr;
    Position p = from;
    for (;;) {
        if (!required.empty() && p.record != looked) {
            looked = p.record;
            // Looks only from the current offset on. When the text is absent, the offset is set to
            // the line end, so the following step leaves the record.
            if (search::findText(p.record->view(), required, p.offset, request.exact) == std::string_view::npos) {
                p.offset = p.record->length;
                if (!stepCandidate(request, p, forward, aborted, sinceCheck)) break;
                continue;
            }
        }
        // Bytes no match can begin with are passed over here, without a
        // call per byte.
        if (forward) {
            const std::string_view bytes = p.record->view();
            // Stops at the record's end, so the line end itself is still offered to the matcher.
            while (p.offset < bytes.size() && !matcher.mayStartWith(static_cast<unsigned char>(bytes[p.offset]))) {
                ++p.offset;
            }
        }
        search::MatchResult result;
        const search::MatchOutcome m = matcher.matchAt({p.record, p.offset}, result);
        // Returns at once: status stays success, but found() is false through tooComplex.
        if (m == search::MatchOutcome::TooComplex) {
            outcome.tooComplex = true;
            return outcome;
        }
        if (m == search::MatchOutcome::Match) {
            // Positions are located from p, since a match never reports a point before its own
            // start.
            const Position matchEnd = locate(p, result.matchEnd);
            std::optional<Position> cursor;
            if (result.cursor) cursor = locate(p, *result.cursor);
            outcome.target = makeTarget(locate(p, result.start), locate(p, result.end), matchEnd, cursor);
            if (++found == request.count) break;
            // The next target begins after this one; after an empty match
            // the walk moves on by one character.
            if (forward && !(matchEnd == p)) {
                p = matchEnd;
                continue;
            }
        }
        if (!stepCandidate(request, p, forward, aborted, sinceCheck)) break;
    }
    if (aborted) outcome.status = msg::kAbortedByUser;
    else if (found == 0) outcome.status = msg::kSearchFailure;
    return outcome;
}

std::optional<SearchTarget> matchAt(SearchContext& context, const Position& at, bool exact) {
    if (!context.isPattern()) {
        const std::string& needle = context.text();
        const std::string_view text = at.record->view();
        // The plain text must fit within this record; it never runs across a line end.
        if (at.offset + needle.size() > text.size() || !sameText(text.substr(at.offset, needle.size()), needle, exact)) {
            return std::nullopt;
        }
        const Position end{at.record, at.line, static_cast<std::uint16_t>(at.offset + needle.size())};
        return makeTarget(at, end, end, std::nullopt);
    }
    BufferText text(*location().buffer);
    search::PatternMatcher matcher(context.pattern(), text, exact);
    search::MatchResult result;
    // A pattern match may run over several records, so its points are located from `at`.
    if (matcher.matchAt({at.record, at.offset}, result) != search::MatchOutcome::Match) return std::nullopt;
    std::optional<Position> cursor;
    if (result.cursor) cursor = locate(at, *result.cursor);
    return makeTarget(locate(at, result.start), locate(at, result.end), locate(at, result.matchEnd), cursor);
}

}  // namespace

// Both the defined state and the last target are cleared before any check, so any failure leaves
// no search string at all.
kov::Status SearchContext::define(std::string_view entered, bool asPattern) {
    defined_ = false;
    last.reset();
    if (!entered.empty() && entered.front() == kPatternPrefix) {
        entered.remove_prefix(1);
        asPattern = true;
    }
    text_ = std::string(entered);
    isPattern_ = asPattern;
    pattern_ = {};
    // A lone ^P is also empty once its prefix is removed, and gives kNoSearchString.
    if (text_.empty()) return msg::kNoSearchString;
    if (!asPattern && text_.size() > kPlainSearchLength) return msg::kSearchStringTooLong;
    if (asPattern) {
        // Any non-success status from compiling is returned as it is, with defined_ still false.
        if (const kov::Status status = search::compilePattern(text_, pattern_)) return status;
    }
    defined_ = true;
    return kov::kSuccess;
}

std::optional<SearchTarget> targetAt(SearchContext& context, const Position& at, bool exact) {
    if (!context.defined()) return std::nullopt;
    // A stored target of the current buffer starting here is returned as stored, with its ends and
    // cursor, without matching again.
    if (context.last && context.last->buffer == location().buffer && context.last->startsAt(at.line, at.offset)) return context.last;
    return matchAt(context, at, exact);
}

SearchOutcome searchBuffer(SearchContext& context, const SearchRequest& request) {
    if (!context.defined()) return {.status = msg::kNoSearchString, .tooComplex = false, .target = {}};
    bool forward = request.forward;
    SearchRequest r = request;
    // A count of -3 with forward set becomes a backward search for 3 targets; a count of 0 is
    // taken as 1.
    if (r.count < 0) {
        forward = !forward;
        r.count = -r.count;
    }
    if (r.count == 0) r.count = 1;
    Position from = edit::here();
    if (r.skipMatchHere && forward) {
        if (const std::optional<SearchTarget> here = targetAt(context, from, r.exact)) {
            // The search starts where the whole match here ends, so that match is not found again.
            from = edit::lineStart(here->matchEndLine);
            from.offset = here->matchEndOffset;
            // An empty match here: the search moves on by one character.
            if (here->matchEndLine == edit::here().line && here->matchEndOffset == edit::here().offset &&
                !edit::stepForward(from)) {
                return {.status = msg::kSearchFailure, .tooComplex = false, .target = {}};
            }
        }
    }
    // Backward searching begins one position before the location, and fails at the start of the
    // buffer.
    if (!forward && !edit::stepBack(from)) return {.status = msg::kSearchFailure, .tooComplex = false, .target = {}};
    // findPlainBack takes starts below its offset, so adding one lets a match that starts at the
    // stepped-back position be found.
    if (!forward && !context.isPattern()) ++from.offset;  // plain search looks before this offset
    SearchOutcome outcome =
        context.isPattern() ? searchPattern(context, r, from, forward) : searchPlain(context, r, from, forward);
    // context.last changes only on success; a failed search keeps the previous target.
    if (outcome.found()) context.last = outcome.target;
    return outcome;
}

}  // namespace nib

// Search, substitute and replace: the functions that find the search string
// and act on the target.
#include <cctype>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_functions.h"
#include "nib/commands/editing_helpers.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/interrupt.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"
#include "nib/engine/text_operations.h"

namespace nib {

using edit::Position;

namespace {

// The pending count "A" sets: SUBS goes on until no target is left.
constexpr std::int32_t kSubstituteAll = kSilentCount;

// Shown even when a search is otherwise quiet, because reportOutcome tests for it before it looks
// at the quiet flag.
constexpr std::string_view kTooComplexText = "Search pattern too complex; search stopped";

// The count is taken from n.value whether or not it was given. The exact and bounded switches are
// read anew on every call, so a switch changed between searches applies to the next one.
SearchRequest requestFor(EditorCommands& c, Count n, bool skipMatchHere, bool forward) {
    SearchRequest r;
    r.count = n.value;
    r.forward = forward;
    r.skipMatchHere = skipMatchHere;
    r.exact = c.switches().on(kSearchExact);
    r.bounded = c.switches().on(kSearchBounded);
    return r;
}

// True only for a successful search that was not stopped as too complex. With `quiet` set an
// ordinary failure shows nothing, but a pattern too complex still reports its text, so a silent
// SUBS loop cannot hide it.
bool reportOutcome(EditorCommands& c, const SearchOutcome& outcome, bool quiet = false) {
    if (outcome.tooComplex) {
        c.view().showText(kTooComplexText);
        return false;
    }
    if (outcome.status != kov::kSuccess) {
        if (!quiet) c.view().showMessage(outcome.status);
        return false;
    }
    return true;
}

// The editing location goes to the target: its cursor mark, else its start,
// or past its end.
void moveToTarget(EditorCommands& c, const SearchTarget& t, bool pastEnd) {
    // A cursor mark wins over `pastEnd`: FIND with the search-end switch on still lands on the "@"
    // mark when the target has one.
    Position p = t.hasCursor ? edit::positionAt(t.cursorLine, t.cursorOffset)
                             : (pastEnd ? edit::positionAt(t.endLine, t.endOffset) : edit::positionAt(t.startLine, t.startOffset));
    // When positionAt finds no record for the line, the editing location stays where it was.
    if (p.record != nullptr) edit::moveTo(c, p);
}

// Reads the search string; the key that ends the prompt can set the direction.
bool enterSearchString(EditorCommands& c, std::string_view promptText, bool asPattern) {
    const std::optional<std::string> entered = c.argumentOrPrompt(kSearchHistory, promptText);
    // An empty entry is treated like a cancelled prompt: the old search string stays and nothing
    // is searched.
    if (!entered || entered->empty()) return false;
    // The direction is stored in the settings, so it also holds for later FIND NEXT and SUBS, not
    // only for this search.
    switch (c.view().lastPromptEnd()) {
    case CommandView::PromptEnd::Advance: c.settings().forward = true; break;
    case CommandView::PromptEnd::Backup: c.settings().forward = false; break;
    case CommandView::PromptEnd::Other: break;
    }
    // The string is compiled as a pattern only for PAT; a failed define is reported and stops the
    // caller before any search.
    return edit::report(c, c.search().define(*entered, asPattern));
}

// Searches in the current direction, or forward with `forwardOnly`.
std::optional<SearchTarget> findTarget(EditorCommands& c, Count n, bool skipMatchHere, bool quiet = false,
                                   bool forwardOnly = false) {
    // `forwardOnly` is what SUBSTITUTE uses, so it ignores the current direction.
    const bool forward = forwardOnly || c.settings().forward;
    const SearchOutcome outcome = searchBuffer(c.search(), requestFor(c, n, skipMatchHere, forward));
    if (!reportOutcome(c, outcome, quiet)) return std::nullopt;
    return outcome.target;
}

void searchAndMove(EditorCommands& c, Count n, bool skipMatchHere, bool pastEnd) {
    if (const std::optional<SearchTarget> t = findTarget(c, n, skipMatchHere)) moveToTarget(c, *t, pastEnd);
}

// ----- case matching ---------------------------------------------------------

enum class CasePattern { AsTyped, Upper, Lower, Capitalised };

// Only ASCII letters are counted. For example "HELLO" gives Upper, "hello" and "a1" give Lower,
// and "Hello" gives Capitalised. "HeLLo" and "Hello World" give AsTyped, because Capitalised needs
// exactly one capital and it must be first. Text with no letters also gives AsTyped.
CasePattern casePatternOf(std::string_view target) {
    int letters = 0, upper = 0, lower = 0;
    bool firstUpper = false;
    for (const char ch : target) {
        const unsigned char u = static_cast<unsigned char>(ch);
        // Bytes of 0x80 and above are skipped so that the locale's case rules never touch them.
        if (!std::isalpha(u) || u >= 0x80) continue;
        if (letters == 0) firstUpper = std::isupper(u) != 0;
        ++letters;
        (std::isupper(u) ? upper : lower) += 1;
    }
    if (letters == 0) return CasePattern::AsTyped;
    if (upper == letters) return CasePattern::Upper;
    if (lower == letters) return CasePattern::Lower;
    if (firstUpper && upper == 1) return CasePattern::Capitalised;
    return CasePattern::AsTyped;
}

// AsTyped returns at the first letter with the text as given. For Capitalised, `first` is cleared
// only after a letter, so leading digits or blanks don't use it up: "3 new york" becomes "3 New
// york".
std::string withCase(std::string text, CasePattern pattern) {
    bool first = true;
    for (char& ch : text) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (!std::isalpha(u) || u >= 0x80) continue;
        switch (pattern) {
        case CasePattern::AsTyped: return text;
        case CasePattern::Upper: ch = static_cast<char>(std::toupper(u)); break;
        case CasePattern::Lower: ch = static_cast<char>(std::tolower(u)); break;
        case CasePattern::Capitalised:
            ch = static_cast<char>(first ? std::toupper(u) : std::tolower(u));
            break;
        }
        first = false;
    }
    return text;
}

// ----- replacing a range -----------------------------------------------------

// Moves the range to `target` (emptied first) and inserts `text` in its
// place; the editing location ends after the inserted text.
bool replaceRangeWith(EditorCommands& c, const Position& from, const Position& to, TextBuffer& target,
                      std::string_view text, bool follow = true) {
    // If the move fails, its status is reported and nothing is inserted.
    if (!edit::report(c, moveRange(from.line, from.offset, to.line, to.offset, target, true, true))) return false;
    // After the move the location is looked up again from the start line, because the record at
    // that line may no longer be the one `from` held.
    setLocation(edit::lineStart(from.line).record, from.line, from.offset);
    EditingLocation& here = location();
    Record* record = here.record;
    if (!edit::report(c, insertText(text, from.offset, false, record))) return false;
    setLocation(record, from.line, static_cast<std::uint16_t>(from.offset + text.size()));
    location().buffer->flags |= TextBuffer::kModified;
    // SUBSTITUTE in All mode passes false here, so the window is not redrawn after every
    // replacement.
    if (follow) c.view().followLocation();
    return true;
}

// Where the search goes on after a replacement: after an empty target it
// moves on by one character, so that an empty match is not found forever.
bool moveOnAfter(const SearchTarget& t) {
    // After a non-empty target the location already lies past the inserted text, so it stays where
    // it is.
    if (!t.empty()) return true;
    Position p = edit::here();
    // Fails at the end of the text, which ends the calling loop.
    if (!edit::stepForward(p)) return false;
    setLocation(p.record, p.line, p.offset);
    return true;
}

// A selectLine of 0 means no select range, as replacementRange and replacedStart test with > 0.
void endSelect() { location().buffer->selectLine = 0; }

// The select mark goes to the target's start and the location to its end, so the target shows as
// selected while the question is asked.
void selectTarget(EditorCommands& c, const SearchTarget& t) {
    TextBuffer& buffer = *location().buffer;
    buffer.selectLine = t.startLine;
    buffer.selectOffset = t.startOffset;
    edit::moveTo(c, edit::positionAt(t.endLine, t.endOffset));
}

enum class Answer { Yes, No, All, Stop };

// Letters are read without regard to case. Any other key beeps and waits for another, and input
// that ends counts as Stop.
Answer askSubstitute(EditorCommands& c) {
    c.view().showPrompt("Yes/No/All/Stop:");
    for (;;) {
        const std::optional<KeyEvent> key = c.keys().readKey();
        if (!key) return Answer::Stop;
        if (key->kind == key_kind::kCharacter) {
            switch (std::toupper(static_cast<unsigned char>(key->code))) {
            case 'Y': return Answer::Yes;
            case 'N': return Answer::No;
            case 'A': return Answer::All;
            case 'S': return Answer::Stop;
            default: break;
            }
        }
        c.view().beep();
    }
}

// The range REPLACE and SUBS replace: the select range, else the target at
// the editing location.
std::optional<std::pair<Position, Position>> replacementRange(EditorCommands& c) {
    TextBuffer& buffer = *location().buffer;
    const Position here = edit::here();
    // The select range is cleared as soon as it is read, even when its mark no longer resolves to
    // a record.
    if (buffer.selectLine > 0) {
        Position mark = edit::positionAt(buffer.selectLine, buffer.selectOffset);
        endSelect();
        if (mark.record == nullptr) return std::nullopt;
        // The two ends are ordered so the first is never after the second: a mark at (5,3) with
        // the location at (5,1) gives the pair (here, mark).
        if (mark.line > here.line || (mark.line == here.line && mark.offset > here.offset)) return std::pair{here, mark};
        return std::pair{mark, here};
    }
    // Without a select range, the search string must match right at the editing location, or there
    // is nothing to replace.
    const std::optional<SearchTarget> t = targetAt(c.search(), here, c.switches().on(kSearchExact));
    if (!t) return std::nullopt;
    return std::pair{edit::positionAt(t->startLine, t->startOffset), edit::positionAt(t->endLine, t->endOffset)};
}

bool hasBlank(std::string_view text) { return text.find(' ') != std::string_view::npos; }

// One REPLACE: the range goes to the undelete buffer and the paste buffer's
// text takes its place.
bool replaceOnce(EditorCommands& c) {
    const auto range = replacementRange(c);
    if (!range) {
        c.view().showMessage(msg::kNoSelectRange);
        return false;
    }
    TextBuffer* paste = pasteBuffer();
    // The paste buffer must exist and must not be the buffer being edited.
    if (paste == nullptr || paste == location().buffer) {
        c.view().showMessage(msg::kInvalidCutPaste);
        return false;
    }
    const auto [from, to] = *range;
    // The paste text counts as one line when its top record has no successor, or only the
    // end-of-buffer record.
    const bool pasteOneLine = paste->topRecord->next() == nullptr || paste->topRecord->next()->isEndOfBuffer();
    if (from.line == to.line && pasteOneLine) {
        std::string text(paste->topRecord->view());
        const std::string replaced = edit::textBetween(from, to);
        // Case is matched only when neither the paste text nor the search string contains a blank.
        // For example, search "foo", replaced text "FOO" and paste "bar" insert "BAR".
        if (c.switches().on(kReplaceMatch) && !hasBlank(text) && !hasBlank(c.search().text())) {
            text = withCase(text, casePatternOf(replaced));
        }
        return replaceRangeWith(c, from, to, *reservedBuffer(kUndeleteChar), text);
    }
    // A multi-line range or paste: the range goes to the undelete buffer and the paste buffer is
    // inserted whole, with no case matching.
    if (!edit::report(c, moveRange(from.line, from.offset, to.line, to.offset, *reservedBuffer(kUndeleteChar), true,
                                   true))) {
        return false;
    }
    setLocation(edit::lineStart(from.line).record, from.line, from.offset);
    PasteResult result;
    if (!edit::report(c, insertBufferAt(paste, false, result))) return false;
    // The location moves on by the length of the last pasted piece, as insertBufferAt reports it
    // in `result`.
    location().offset = static_cast<std::uint16_t>(location().offset + result.lastPieceLength);
    location().buffer->flags |= TextBuffer::kModified;
    c.view().followLocation();
    return true;
}

}  // namespace

void findText(EditorCommands& c, Count n) {
    if (!enterSearchString(c, "Search:", false)) return;
    // A match at the editing location is passed over, so repeating FIND moves on. The search-end
    // switch chooses whether the location lands past the target's end.
    searchAndMove(c, n, true, c.switches().on(kSearchEnd));
}

void patternSearch(EditorCommands& c, Count n) {
    if (!enterSearchString(c, "Pattern:", true)) return;
    searchAndMove(c, n, true, c.switches().on(kSearchEnd));
}

// Searches again with the search string already defined.
void findNext(EditorCommands& c, Count n) { searchAndMove(c, n, true, c.switches().on(kSearchEnd)); }

// Unlike FIND NEXT, a match at the location counts, and the location lands past the target's end
// unless it has a cursor mark.
void findPastTarget(EditorCommands& c, Count n) { searchAndMove(c, n, false, true); }

// Deletes the target itself into the undelete buffer; the location is not moved to it first.
void searchAndDelete(EditorCommands& c, Count n) {
    const std::optional<SearchTarget> t = findTarget(c, n, true);
    if (!t) return;
    edit::deleteInto(c, kUndeleteChar, edit::positionAt(t->startLine, t->startOffset), edit::positionAt(t->endLine, t->endOffset));
}

void enterSearchAndDelete(EditorCommands& c, Count n) {
    if (enterSearchString(c, "Search:", false)) searchAndDelete(c, n);
}

void deleteToSearch(EditorCommands& c, Count n) {
    const std::optional<SearchTarget> t = findTarget(c, n, true);
    if (!t) return;
    edit::deleteInto(c, kUndeleteChar, edit::here(), edit::positionAt(t->startLine, t->startOffset));
}

// Puts the signed character count from the location to the target's start in the pending count; a
// target 3 characters back gives -3. The 64-bit count is cast to 32 bits.
void distanceToSearch(EditorCommands& c, Count n) {
    const std::optional<SearchTarget> t = findTarget(c, n, true);
    if (!t) return;
    const Position here = edit::here();
    const std::int64_t distance = (t->startLine < here.line || (t->startLine == here.line && t->startOffset < here.offset))
                                      ? -countCharacters(t->startLine, t->startOffset, here.line, here.offset)
                                      : countCharacters(here.line, here.offset, t->startLine, t->startOffset);
    c.keys().setPendingCount({static_cast<std::int32_t>(distance), true});
}

// The entered text replaces the search string. The pending count becomes 1 when that text matches
// at the editing location, else 0.
void compareWithSearch(EditorCommands& c, Count) {
    const std::optional<std::string> entered = c.argumentOrPrompt(kSearchHistory, "Compare:");
    if (!entered || entered->empty()) return;
    if (!edit::report(c, c.search().define(*entered, false))) return;
    const bool same = targetAt(c.search(), edit::here(), c.switches().on(kSearchExact)).has_value();
    c.keys().setPendingCount({same ? 1 : 0, true});
}

void substitute(EditorCommands& c, Count) {
    // Any select range is cleared first, so it plays no part in what is replaced.
    endSelect();
    const std::optional<std::string> searchText = c.argumentOrPrompt(kSearchHistory, "Search:");
    if (!searchText || searchText->empty()) return;
    // An empty replacement is allowed, which makes each replacement a deletion.
    const std::optional<std::string> replacement = c.view().promptAllowingEmpty(kSubstituteHistory, "Substitute:");
    if (!replacement) return;
    // The search string is defined only after both prompts succeed, so cancelling the second
    // prompt leaves the old one in place.
    if (!edit::report(c, c.search().define(*searchText, false))) return;
    // Once "All" is answered nobody is asked again, so the window is not
    // moved along with every replacement: it follows once at the end.
    bool all = false;
    // The destructor runs on every return from the loop, so after an "All" the window follows the
    // location once, whatever ended the loop.
    struct FollowOnceAtEnd {
        EditorCommands& c;
        const bool& all;
        ~FollowOnceAtEnd() {
            if (all) c.view().followLocation();
        }
    } followAtEnd{c, all};
    for (;;) {
        if (takeUserInterrupt()) {
            c.view().showMessage(msg::kAbortedByUser);
            return;
        }
        // The search starts at the editing location: a target there is the first.
        const std::optional<SearchTarget> t = findTarget(c, {1, false}, false, false, true);
        if (!t) return;
        // In All mode no selection is shown, since no question is asked.
        if (!all) selectTarget(c, *t);
        const Answer answer = all ? Answer::All : askSubstitute(c);
        if (answer == Answer::Stop) {
            endSelect();
            return;
        }
        if (answer == Answer::No) {
            endSelect();
            // After "No" the search goes on from the target's end, where selectTarget left the
            // location; an empty target is first stepped over by one character.
            if (!moveOnAfter(*t)) return;
            continue;
        }
        all = all || answer == Answer::All;
        endSelect();
        const Position from = edit::positionAt(t->startLine, t->startOffset);
        const Position to = edit::positionAt(t->endLine, t->endOffset);
        std::string text = *replacement;
        // Unlike REPLACE, case is matched here even when the texts contain blanks.
        if (c.switches().on(kReplaceMatch)) text = withCase(text, casePatternOf(edit::textBetween(from, to)));
        // The replaced text goes to the paste buffer, not the undelete buffer, so after SUBSTITUTE
        // it holds the last text replaced.
        TextBuffer* paste = pasteBuffer();
        if (paste == nullptr || paste == location().buffer) {
            c.view().showMessage(msg::kInvalidCutPaste);
            return;
        }
        if (!replaceRangeWith(c, from, to, *paste, text, !all) || !moveOnAfter(*t)) return;
    }
}

void replaceFunction(EditorCommands& c, Count n) {
    // A count of zero or less still replaces once, and the first failure stops the rest.
    for (std::int64_t i = 0; i < std::max<std::int64_t>(1, n.value); ++i) {
        if (!replaceOnce(c)) return;
    }
}

// Where the text that REPLACE and SUBS take starts: the select mark when it
// lies before the editing location, else the editing location.
std::pair<LineNumber, std::uint16_t> replacedStart() {
    const TextBuffer& buffer = *location().buffer;
    const Position here = edit::here();
    // When the mark and the location are at the same place, the location is returned.
    if (buffer.selectLine > 0 &&
        (buffer.selectLine < here.line || (buffer.selectLine == here.line && buffer.selectOffset < here.offset)))
        return {buffer.selectLine, buffer.selectOffset};
    return {here.line, here.offset};
}

// SUBS: replaces, then goes to the next target in the current direction.
// Searching back starts where the replaced text started, so the inserted
// text is never a target of its own.
void substituteNext(EditorCommands& c, Count n) {
    // With the count "A" sets, a search that finds no more targets ends the loop without a
    // message.
    const bool quiet = n.value == kSubstituteAll;
    const bool forward = c.settings().forward;
    for (std::int64_t i = 0; i < std::max<std::int64_t>(1, n.value); ++i) {
        if (takeUserInterrupt()) {
            c.view().showMessage(msg::kAbortedByUser);
            return;
        }
        const Position before = edit::here();
        const auto [startLine, startOffset] = replacedStart();
        // The target at the location is read before replaceOnce changes the text there. It is
        // nullopt when a select range, rather than a match, is replaced.
        const std::optional<SearchTarget> replaced = targetAt(c.search(), before, c.switches().on(kSearchExact));
        if (!replaceOnce(c)) return;
        if (forward) {
            // Forward: the location is already past the inserted text, so only an empty target
            // needs a step on.
            if (replaced && !moveOnAfter(*replaced)) return;
        } else {
            // Back: the location returns to where the replaced text started, so the search back
            // begins before the inserted text.
            const Position start = edit::positionAt(startLine, startOffset);
            if (start.record == nullptr) return;
            setLocation(start.record, start.line, start.offset);
        }
        // A match at the location counts here, since the location has already been moved off the
        // inserted text.
        const std::optional<SearchTarget> t = findTarget(c, {1, false}, false, quiet);
        if (!t) return;
        // The location goes to the next target's start or cursor mark, never past its end, ready
        // for the next SUBS.
        moveToTarget(c, *t, false);
    }
}

// The next SUBS reads this pending count and goes on until no target is left.
void substituteAgain(EditorCommands& c, Count) { c.keys().setPendingCount({kSubstituteAll, true}); }

}  // namespace nib

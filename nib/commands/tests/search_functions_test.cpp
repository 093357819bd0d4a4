/*
 * Drives the search and substitute functions through the editing fixture. Each test loads a text
 * with "|" marking the location, queues prompt answers in the view and typed keys in the host,
 * dispatches a function code with a count, and then compares the resulting text and the messages
 * the view collected. FIND and pattern search are table-driven. Substitute cases supply one key
 * per target. REPLACE and SUBS insert the text held in a paste buffer that the test creates, and
 * they act on the target the previous search found. The global paste buffer, the user-interrupt
 * flag and the settings' direction are shared state that the tests set before dispatching.
 */
#include <gtest/gtest.h>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/search/pattern.h"
#include "nib/commands/tests/editing_harness.h"
#include "nib/engine/interrupt.h"

namespace nib {
namespace {

using testing::EditingFixture;

constexpr FunctionCode kFind = 0x62;
constexpr FunctionCode kFindNext = 0x63;
constexpr FunctionCode kPatternSearch = 0xEC;
constexpr FunctionCode kSubstitute = 0xC8;
constexpr FunctionCode kReplace = 0x70;
constexpr FunctionCode kSubs = 0x75;
// Dispatched after FIND NEXT in ReplaceAndSubs so that a count is left pending in the translator,
// which is then handed to SUBS.
constexpr FunctionCode kAgain = 0xF7;

const std::string kP(1, '\x10');  // ^P: what follows is a pattern

// One FIND row: the text before, the function, the single prompt answer, the count, the text
// after, and the one message expected. The three flags set the Search exact and Search end
// switches and, for backward, turn the settings' direction back before the dispatch.
struct SearchCase {
    const char* what;
    const char* before;
    FunctionCode code;
    std::string answer;  // the prompt's answer
    std::int32_t count;
    const char* after;
    // kSuccess here means the view must show no message at all, not a success message.
    kov::Status message = kov::kSuccess;
    bool exact = false;
    bool backward = false;
    bool pastEnd = false;
};

TEST(SearchFunctions, Find) {
    const SearchCase cases[] = {
        {"FIND moves to the target", "|x ab", kFind, "ab", 1, "x |ab"},
        {"count 3 with two targets stops at the second", "|x ab ab", kFind, "ab", 3, "x ab |ab"},
        {"a match at the location is passed over", "|ab ab", kFind, "ab", 1, "ab |ab"},
        {"letter case is ignored", "|x ABC", kFind, "abc", 1, "x |ABC"},
        {"Search exact keeps it", "|x ABC", kFind, "abc", 1, "|x ABC", msg::kSearchFailure, true},
        {"no target leaves the location", "a|b", kFind, "zz", 1, "a|b", msg::kSearchFailure},
        {"a negative count searches back", "ab x|", kFind, "ab", -1, "|ab x"},
        {"backward direction", "ab ab |x", kFind, "ab", 2, "|ab ab x", kov::kSuccess, false, true},
        {"plain search stays in its line", "|a\nb", kFind, "a\nb", 1, "|a\nb", msg::kSearchFailure},
        {"Search end puts the location past the target", "|x ab y", kFind, "ab", 1, "x ab| y", kov::kSuccess, false,
         false, true},
        {"a string of 201 characters", "|x", kFind, std::string(201, 'a'), 1, "|x", msg::kSearchStringTooLong},
        {"^P makes a pattern", "|x aab", kFind, kP + "a+b", 1, "x |aab"},
        {"the pattern prompt", "|x aab", kPatternSearch, "(a+)b", 1, "x a|ab"},
        {"a pattern sees line ends", "|abc\nde", kPatternSearch, "c$d", 1, "ab|c\nde"},
        {"@ places the location", "|x abc", kPatternSearch, "ab@c", 1, "x ab|c"},
        {"a compile error", "|x", kPatternSearch, "(ab", 1, "|x", search::patternError(4)},
    };
    // A fresh fixture per row keeps the switches, direction and messages of one row out of the
    // next.
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditingFixture f;
        f.load(c.before);
        // All three settings are written on every row, so a row's result depends only on its own
        // flags.
        f.commands.switches().set(kSearchExact, c.exact);
        f.commands.switches().set(kSearchEnd, c.pastEnd);
        f.commands.settings().forward = !c.backward;
        f.view.answers.push_back(c.answer);
        f.commands.dispatch(c.code, {c.count, true});
        EXPECT_EQ(f.text(), c.after);
        if (c.message == kov::kSuccess) {
            EXPECT_TRUE(f.view.messages.empty());
        } else {
            // Exactly one message is expected, so a failed search must not also raise a second
            // report.
            EXPECT_EQ(f.view.messages, std::vector<kov::Status>{c.message});
        }
    }
}

TEST(SearchFunctions, TheEndingKeySetsTheDirectionForLaterSearches) {
    EditingFixture f;
    f.load("ab x ab |ab");
    // Ending the prompt with Backup instead of RETURN makes FIND search backward and stores that
    // direction. The FIND NEXT below then also goes back, from "ab x |ab ab" to "|ab x ab ab".
    f.view.promptEnd = CommandView::PromptEnd::Backup;
    f.view.answers.push_back("ab");
    f.commands.dispatch(kFind, {});
    EXPECT_EQ(f.text(), "ab x |ab ab");
    f.commands.dispatch(kFindNext, {});
    EXPECT_EQ(f.text(), "|ab x ab ab");
    EXPECT_FALSE(f.commands.settings().forward);
}

TEST(SearchFunctions, FindNextNeedsAString) {
    EditingFixture f;
    f.load("|ab");
    // No earlier FIND has given a string, so FIND NEXT has nothing to search for and reports
    // kNoSearchString.
    f.commands.dispatch(kFindNext, {});
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kNoSearchString});
}

TEST(SearchFunctions, BreakAbortsALongSearch) {
    EditingFixture f;
    f.load("|a\nb\nc\ntarget");
    f.view.answers.push_back("target");
    // The flag is raised before the dispatch, so the search sees it at once and leaves the
    // location where it was.
    userInterrupt() = true;
    f.commands.dispatch(kFind, {});
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kAbortedByUser});
    EXPECT_EQ(f.text(), "|a\nb\nc\ntarget");
    // The flag is cleared after the abort is reported, so a later search is not stopped by the
    // same break.
    EXPECT_FALSE(userInterrupt());
}

// keys holds one typed character per target prompt. messages is the whole list the view must show,
// and may be empty.
struct SubstituteCase {
    const char* what;
    const char* before;
    const char* search;
    const char* replacement;
    const char* keys;  // one answer per target
    const char* after;
    std::vector<kov::Status> messages;
};

TEST(SearchFunctions, Substitute) {
    // Worked example from the empty-match row: x* matches the empty text before "a", before "b"
    // and at the end, so three "-" go in and the location steps over one character after each,
    // giving "-a-b-". Answering S ends without kSearchFailure, while running out of targets
    // reports it.
    const SubstituteCase cases[] = {
        {"N everywhere changes nothing", "|foo x foo", "foo", "bar", "NN", "foo x foo|", {msg::kSearchFailure}},
        {"Y then N", "|foo foo", "foo", "bar", "YN", "bar foo|", {msg::kSearchFailure}},
        {"A replaces the rest", "|foo foo foo", "foo", "bar", "A", "bar bar bar|", {msg::kSearchFailure}},
        {"S stops", "|foo foo", "foo", "bar", "YS", "bar foo|", {}},
        {"other keys ring the bell", "|foo", "foo", "bar", "xY", "bar|", {msg::kSearchFailure}},
        {"the target's case is kept", "|Foo foo FOO", "foo", "bar", "A", "Bar bar BAR|", {msg::kSearchFailure}},
        {"an empty pattern match moves on", "|ab", "\x10x*", "-", "A", "-a-b-|", {}},
        {"a pattern target", "|a1 b22", "\x10%D+", "#", "A", "a# b##|", {msg::kSearchFailure}},
    };
    for (const SubstituteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditingFixture f;
        // Substitute writes each target into the paste buffer (see the next test), so each row
        // gets a new buffer under the global pasteBuffer().
        pasteBuffer() = createBuffer("PASTE", false);
        f.load(c.before);
        f.view.answers = {c.search, c.replacement};
        // Each character becomes a key event that the host hands out when substitute asks about a
        // target.
        for (const char* k = c.keys; *k != '\0'; ++k) f.host.events.push_back(typedKey(static_cast<std::uint8_t>(*k)));
        f.commands.dispatch(kSubstitute, {});
        EXPECT_EQ(f.text(), c.after);
        EXPECT_EQ(f.view.messages, c.messages);
        // Whatever keys were answered, the buffer's selectLine is expected back at 0 afterwards.
        EXPECT_EQ(location().buffer->selectLine, 0);
    }
}

TEST(SearchFunctions, SubstitutePutsTheLastTargetInThePasteBuffer) {
    EditingFixture f;
    TextBuffer* paste = createBuffer("PASTE", false);
    pasteBuffer() = paste;
    f.load("|one two");
    f.view.answers = {"two", "2"};
    f.host.events.push_back(typedKey('Y'));
    f.commands.dispatch(kSubstitute, {});
    EXPECT_EQ(f.text(), "one 2|");
    // The paste buffer ends up holding the replaced target "two", not the replacement.
    EXPECT_EQ(paste->topRecord->view(), "two");
}

TEST(SearchFunctions, ReplaceAndSubs) {
    EditingFixture f;
    TextBuffer* paste = createBuffer("PASTE", false);
    pasteBuffer() = paste;
    Record* record = paste->topRecord;
    // The paste buffer's first record holds "new", the text that REPLACE and SUBS put in place of
    // a target.
    insertText("new", 0, false, record);
    f.load("|old x Old old");
    f.view.answers.push_back("old");
    f.commands.dispatch(kFind, {});
    EXPECT_EQ(f.text(), "old x |Old old");
    f.commands.dispatch(kReplace, {});
    // "Old" becomes "New": the target's letter case carries over to the replacement.
    EXPECT_EQ(f.text(), "old x New| old");
    // REPLACE away from a target and without a select range.
    f.commands.dispatch(kReplace, {});
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kNoSelectRange});
    // "A" then SUBS: every target left, without a message at the end.
    f.view.messages.clear();
    f.commands.dispatch(kFindNext, {});
    f.commands.dispatch(kAgain, {});
    // The count is read from the translator, so it must be taken after kAgain and before SUBS.
    const std::optional<Count> pending = f.translator.pendingCount();
    ASSERT_TRUE(pending.has_value());
    f.commands.dispatch(kSubs, *pending);
    EXPECT_EQ(f.text(), "old x New new|");
    EXPECT_TRUE(f.view.messages.empty());
}

TEST(SearchFunctions, SubsGoesOnInTheCurrentDirection) {
    EditingFixture f;
    TextBuffer* paste = createBuffer("PASTE", false);
    pasteBuffer() = paste;
    Record* record = paste->topRecord;
    insertText("n", 0, false, record);
    f.load("ab x ab x ab|");
    // Backward, so FIND from the end picks the last "ab", and SUBS then works toward the start.
    f.commands.settings().forward = false;
    f.view.answers.push_back("ab");
    f.commands.dispatch(kFind, {});
    ASSERT_EQ(f.text(), "ab x ab x |ab");
    f.commands.dispatch(kSubs, {});
    // SUBS replaces the selected target and moves on to the previous one.
    EXPECT_EQ(f.text(), "ab x |ab x n");
    // A count far larger than the number of targets: SUBS stops when the targets run out, and no
    // message appears (checked below).
    f.commands.dispatch(kSubs, {999999998, true});
    std::string text = f.text();
    // The final location is not checked, only that every "ab" became "n".
    text.erase(text.find('|'), 1);
    EXPECT_EQ(text, "n x n x n");
    EXPECT_TRUE(f.view.messages.empty());
}

TEST(SearchFunctions, EmptyTargetsDoNotMakeSubsLoop) {
    EditingFixture f;
    TextBuffer* paste = createBuffer("PASTE", false);
    pasteBuffer() = paste;
    Record* record = paste->topRecord;
    insertText("-", 0, false, record);
    f.load("|ab");
    f.view.answers.push_back(kP + "x*");
    f.commands.dispatch(kFind, {});
    // Each empty match is replaced once and then passed over, so the large count ends after the
    // match at the end of the text instead of looping.
    f.commands.dispatch(kSubs, {999999998, true});
    EXPECT_EQ(f.text(), "a-b-|");
}

}  // namespace
}  // namespace nib

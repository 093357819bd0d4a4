/*
 * Tests QualifierParser against the lister's parameter and qualifier tables and against a small
 * table built in place. The KovdirParse fixture owns a fake console, a fixed clock and descriptor
 * vectors made from the tables. Each test calls parse, then reads results back from the
 * descriptors' parsed values, and reads parser.message() for errors. The fake console records
 * every prompt and returns one fixed answer, so tests can check whether the parser prompted and
 * which command name it showed. The fixed clock pins the current time, so relative dates such as
 * YEST and NOW+11 have exact expected values.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kovdir/cli/kovdir_qualifiers.h"
#include "kovdir/cli/parse_status.h"
#include "kovdir/cli/qualifier_parser.h"

namespace kov::cli {
namespace {

using Texts = std::vector<std::string>;

// Stands in for the process console. processCommandLine is what the parser gets when it is called
// with no text. Every readLine call returns the same answer and appends its prompt in order, so a
// test can require exactly one prompt or none.
class FakeConsole : public Console {
public:
    std::string processCommandLine;
    std::string answer;
    std::vector<std::string> prompts;

    std::string commandLine() override { return processCommandLine; }
    std::string readLine(std::string_view prompt) override {
        prompts.emplace_back(prompt);
        return answer;
    }
};

// Friday 15 March 2024, 13:45:30.250.
class FixedClock : public Clock {
public:
    // The time of day is in milliseconds since midnight: ((13 * 60 + 45) * 60 + 30) * 1000 + 250 =
    // 49,530,250.
    DateTime now() override { return {15, 3, 2024, ((13 * 60 + 45) * 60 + 30) * 1000 + 250}; }
};

// The lister's own tables.
class KovdirParse : public ::testing::Test {
protected:
    // std::nullopt makes the parser read console.commandLine() instead, as
    // NoCommandTextReadsTheProcessCommandLine shows.
    Status parse(std::optional<std::string_view> text) { return parser.parse(text, parameters, qualifiers); }
    const ParsedValue& qualifier(std::size_t index) const { return qualifiers[index].parsed; }
    const ParsedValue& files() const { return parameters[kovdir::param::Files].parsed; }

    FakeConsole console;
    FixedClock clock;
    QualifierParser parser{console, clock};
    // The same descriptors are reused by every parse call within one test, so a parse must reset
    // the previous result; EachParseStartsClean checks this.
    std::vector<Descriptor> parameters = makeDescriptors(kovdir::kParameters);
    std::vector<Descriptor> qualifiers = makeDescriptors(kovdir::kQualifiers);
};

struct SelectCase {
    std::string_view text;
    std::size_t qualifier;
    bool negated;
};

// The table's order decides which qualifier a short word selects.
TEST_F(KovdirParse, WordsSelectQualifiersInTableOrder) {
    using namespace kovdir;
    // "/S" alone is invalid (see the error cases), while "/SO" already selects SORT. "/A" selects
    // ACROSS and "/ARC" selects ARCHIVE. "/NOA" is the negated form of ACROSS.
    const SelectCase cases[] = {
        {"DIR /SO", qual::Sort, false},
        {"DIR /SOR", qual::Sort, false},
        {"DIR /SORT", qual::Sort, false},
        {"DIR /SORTED", qual::Sort, false},
        {"DIR /b", qual::B, false},
        {"DIR /BE", qual::Before, false},
        {"DIR /W", qual::W, false},
        {"DIR /WI=90", qual::Width, false},
        {"DIR /C=2", qual::Columns, false},
        {"DIR /CR", qual::CreationDate, false},
        {"DIR /A", qual::Across, false},
        {"DIR /ARC", qual::Archive, false},
        {"DIR /NOHEADER", qual::Header, true},
        {"DIR /noh", qual::Header, true},
        {"DIR /NOA", qual::Across, true},
        {"DIR /NAME", qual::Name, false},
        {"DIR /NE", qual::New, false},
        {"DIR /NU", qual::Number, false},
        {"DIR /MINSIZE=1", qual::MinSize, false},
    };
    for (const SelectCase& c : cases) {
        ASSERT_EQ(parse(c.text), kSuccess) << c.text << ": " << parser.message();
        // Every other qualifier must stay absent, so a word that set two entries fails here as
        // well.
        for (std::size_t k = 0; k < qualifiers.size(); ++k)
            EXPECT_EQ(qualifier(k).present, k == c.qualifier) << c.text << " " << qualifiers[k].declared.name;
        EXPECT_EQ(qualifier(c.qualifier).negated, c.negated) << c.text;
    }
}

// text is an owning std::string, so a case can build a long command at run time, as the
// 510-character factoring case does.
struct ErrorCase {
    std::string text;
    Status status;
    std::string_view message;
};

TEST_F(KovdirParse, ErrorsAndTheirMessages) {
    // "/MIN=1" fails because MINSIZE has no "*" and must be typed in full. "/SINCE=T" has its own
    // status but the same message form as the other date errors. 510 'P' characters before "(A)"
    // pass the factoring limit.
    const ErrorCase cases[] = {
        {"DIR /S", kInvalidQualifier, "Invalid qualifier: S"},
        {"DIR /D", kInvalidQualifier, "Invalid qualifier: D"},
        {"DIR /XY_Z=5", kInvalidQualifier, "Invalid qualifier: XY"},
        {"DIR /", kInvalidQualifier, "Invalid qualifier: "},
        {"DIR /NO", kInvalidQualifier, "Invalid qualifier: NO"},
        {"DIR /MIN=1", kInvalidQualifier, "Invalid qualifier: MIN"},
        {"DIR /NOWIDTH=80", kCannotBeNegated, "WIDTH qualifier can not be negated"},
        {"DIR /NOHIDDEN", kCannotBeNegated, "HIDDEN qualifier can not be negated"},
        {"DIR /WIDTH", kValueRequired, "WIDTH qualifier requires a value"},
        {"DIR /EXCLUDE", kValueRequired, "EXCLUDE qualifier requires a value"},
        {"DIR /BRIEF=2", kValueNotAccepted, "BRIEF qualifier does not accept a value"},
        {"DIR /B:1", kValueNotAccepted, "B qualifier does not accept a value"},
        {"DIR /WIDTH=X", kInvalidNumber, "Invalid numeric value: X"},
        {"DIR /WIDTH=", kInvalidNumber, "Invalid numeric value: "},
        {"DIR /SINCE=T", kAmbiguousDateWord, "Invalid date/time: T"},
        {"DIR /BEFORE=30-FEB-2000", kInvalidDate, "Invalid date/time: 30-FEB-2000"},
        {"DIR /SINCE=10:61X", kInvalidTime, "Invalid date/time: 10:61X"},
        {"DIR /SINCE=600:", kHoursTooLarge, "Invalid date/time: 600:"},
        {"DIR A(B", kUnmatchedParenthesis, "Unmatched parenthesis in filename factoring"},
        {"DIR /EXCLUDE=*.(C,H", kUnmatchedParenthesis, "Unmatched parenthesis in filename factoring"},
        {"DIR " + std::string(510, 'P') + "(A)", kFactoringOverflow, "Filename factoring exceeds parsing buffer"},
        // Qualifiers are collected in table order: BRIEF's error comes before WIDTH's.
        {"DIR /WIDTH /BRIEF=2", kValueNotAccepted, "BRIEF qualifier does not accept a value"},
        // Every qualifier is validated before any is collected.
        {"DIR /WIDTH /XX", kInvalidQualifier, "Invalid qualifier: XX"},
    };
    // The fixture's descriptors carry over from case to case, so each case also checks that an
    // earlier case leaves no state behind.
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(parse(c.text), c.status) << c.text;
        EXPECT_EQ(parser.message(), c.message) << c.text;
    }
}

TEST_F(KovdirParse, NumberAndDateValues) {
    using namespace kovdir;
    // "0x50" converts to 80. "120AB" stops at the first non-digit and gives 120. NAME takes a
    // signed number, -3.
    ASSERT_EQ(parse("DIR /WIDTH=0x50 /COLUMNS:120AB /NUMBER /NAME=-3"), kSuccess) << parser.message();
    EXPECT_EQ(qualifier(qual::Width).number, 80);
    EXPECT_EQ(qualifier(qual::Columns).number, 120);
    EXPECT_EQ(qualifier(qual::Number).valueCount(), 0u);  // given without its optional value
    EXPECT_EQ(qualifier(qual::Name).number, -3);

    // /SINCE with no value gives today at midnight: 15 March 2024 with 0 ms. "99" becomes 1999,
    // and YEST becomes 14 March at midnight.
    ASSERT_EQ(parse("DIR /SINCE /BEFORE=5-JAN-99 /DATE=YEST"), kSuccess) << parser.message();
    EXPECT_EQ(qualifier(qual::Since).dateTime, (DateTime{15, 3, 2024, 0}));
    EXPECT_EQ(qualifier(qual::Before).dateTime, (DateTime{5, 1, 1999, 0}));
    EXPECT_EQ(qualifier(qual::Date).dateTime, (DateTime{14, 3, 2024, 0}));

    ASSERT_EQ(parse("DIR /DATE="), kSuccess) << parser.message();  // an empty value means now
    EXPECT_EQ(qualifier(qual::Date).dateTime, clock.now());

    // "5-JAN-20:11:30PM" gives year 2020 at 23:30, that is (23 * 60 + 30) * 60 * 1000 = 84,600,000
    // ms. NOW+11 adds 11 hours to 13:45:30.250 and rolls over midnight to 00:45:30.250 on 16
    // March.
    ASSERT_EQ(parse("DIR /BEFORE=5-JAN-20:11:30PM /SINCE=NOW+11"), kSuccess) << parser.message();
    EXPECT_EQ(qualifier(qual::Before).dateTime, (DateTime{5, 1, 2020, (23 * 60 + 30) * 60 * 1000}));
    EXPECT_EQ(qualifier(qual::Since).dateTime, (DateTime{16, 3, 2024, (45 * 60 + 30) * 1000 + 250}));
}

TEST_F(KovdirParse, SwitchNumbers) {
    using namespace kovdir;
    // A switch qualifier stores 1 in number when given plainly and 0 when given in its NO form.
    ASSERT_EQ(parse("DIR /HEADER /NOTRAILER"), kSuccess);
    EXPECT_EQ(qualifier(qual::Header).number, 1);
    EXPECT_EQ(qualifier(qual::Trailer).number, 0);
    EXPECT_TRUE(qualifier(qual::Trailer).negated);
}

struct ListCase {
    std::string_view text;
    std::size_t qualifier;  // or the Files parameter when past the table
    Texts values;
};

TEST_F(KovdirParse, ListsFactoringAndQuotes) {
    using namespace kovdir;
    // qual::Count is one past the last qualifier index. Here it marks the cases that check the
    // Files parameter rather than a qualifier.
    constexpr std::size_t kFiles = qual::Count;
    const ListCase cases[] = {
        {"DIR *.(C,H)", kFiles, {"*.C", "*.H"}},
        {"DIR *.C/SORT", kFiles, {"*.C"}},
        {"DIR \"A B/C\" /B", kFiles, {"A B/C"}},  // "/" inside quotes starts no qualifier
        {"DIR 'X Y',\"Z\"", kFiles, {"X Y", "Z"}},
        {"DIR /B \t A.TXT", kFiles, {"A.TXT"}},
        {"DIR /EXCLUDE=(A.OBJ,B.EXE)", qual::Exclude, {"A.OBJ", "B.EXE"}},
        {"DIR /EXCLUDE=(\"A B.OBJ\", C.EXE) X", qual::Exclude, {"A B.OBJ", "C.EXE"}},
        {"DIR /EXCLUDE=(\"A B.OBJ\", C.EXE) X", kFiles, {"X"}},
        {"DIR /EXCLUDE=*.OBJ", qual::Exclude, {"*.OBJ"}},
        {"DIR /EXCLUDE=(*.(OBJ,EXE),X.LIS)", qual::Exclude, {"*.OBJ", "*.EXE", "X.LIS"}},
        {"DIR /EXCLUDE=A/B", qual::Exclude, {"A"}},
        {"DIR /EXCLUDE=\"A/B\"", qual::Exclude, {"A/B"}},
        {"DIR /SORT=(NAME,SIZE=D)", qual::Sort, {"NAME", "SIZE=D"}},
        {"DIR /FORMAT=NONAME", qual::Format, {"NONAME"}},
        {"DIR /OUTPUT=\"MY LIST.LST\"", qual::Output, {"MY LIST.LST"}},
        {"DIR /OUTPUT", qual::Output, {}},
        // A later occurrence replaces an earlier one.
        {"DIR /EXCLUDE=A /EXCLUDE=B", qual::Exclude, {"B"}},
    };
    for (const ListCase& c : cases) {
        ASSERT_EQ(parse(c.text), kSuccess) << c.text << ": " << parser.message();
        // A case that expects values also requires the entry to be present. "/OUTPUT" with no
        // value is allowed to be present with an empty list.
        const ParsedValue& parsed = c.qualifier == kFiles ? files() : qualifier(c.qualifier);
        EXPECT_TRUE(parsed.present || c.values.empty()) << c.text;
        EXPECT_EQ(parsed.values, c.values) << c.text;
    }
}

TEST_F(KovdirParse, LaterOccurrenceWinsWhole) {
    using namespace kovdir;
    // "/WIDTH=90/WIDTH=100" has no blank between the two: the slash alone starts the next
    // qualifier. /HEADER after /NOHEADER clears negated and sets number back to 1.
    ASSERT_EQ(parse("DIR /NOHEADER /HEADER /WIDTH=90/WIDTH=100"), kSuccess);
    EXPECT_FALSE(qualifier(qual::Header).negated);
    EXPECT_EQ(qualifier(qual::Header).number, 1);
    EXPECT_EQ(qualifier(qual::Width).number, 100);
}

TEST_F(KovdirParse, EachParseStartsClean) {
    using namespace kovdir;
    // The first parse sets Files, B and WIDTH. The second parse must clear all three while setting
    // only BRIEF.
    ASSERT_EQ(parse("DIR *.C /B /WIDTH=90"), kSuccess);
    ASSERT_EQ(parse("DIR /BRIEF"), kSuccess);
    EXPECT_FALSE(qualifier(qual::B).present);
    EXPECT_FALSE(qualifier(qual::Width).present);
    EXPECT_FALSE(files().present);
    EXPECT_TRUE(qualifier(qual::Brief).present);
}

TEST_F(KovdirParse, PromptsWhenOnlyTheCommandWordIsGiven) {
    // The trailing "\r\n" of the answer does not reach the Files value.
    console.answer = "*.TXT /B\r\n";
    // The prompt name is the command word without its folder and extension: "C:\BIN\KOVDIR.EXE"
    // prompts "KOVDIR: ".
    ASSERT_EQ(parse("C:\\BIN\\KOVDIR.EXE"), kSuccess) << parser.message();
    EXPECT_EQ(console.prompts, (Texts{"KOVDIR: "}));
    EXPECT_EQ(files().values, (Texts{"*.TXT"}));
    EXPECT_TRUE(qualifier(kovdir::qual::B).present);

    console.prompts.clear();
    // A 100-character name is cut to kMaxPromptNameLength before ": " is appended.
    ASSERT_EQ(parse(std::string(100, 'K') + ".X"), kSuccess);
    EXPECT_EQ(console.prompts, (Texts{std::string(kMaxPromptNameLength, 'K') + ": "}));

    console.prompts.clear();
    console.answer = "*.C";
    ASSERT_EQ(parse("DIR/B"), kSuccess);  // no blank: the qualifier stays, the prompt names DIR
    EXPECT_EQ(console.prompts, (Texts{"DIR: "}));
    EXPECT_EQ(files().values, (Texts{"*.C"}));
    EXPECT_TRUE(qualifier(kovdir::qual::B).present);

    console.prompts.clear();
    ASSERT_EQ(parse("DIR /B"), kSuccess);  // a blank: no prompt
    EXPECT_TRUE(console.prompts.empty());
}

TEST_F(KovdirParse, NoCommandTextReadsTheProcessCommandLine) {
    console.processCommandLine = "kovdir *.LOG /SORT";
    ASSERT_EQ(parse(std::nullopt), kSuccess);
    EXPECT_EQ(files().values, (Texts{"*.LOG"}));
    EXPECT_TRUE(qualifier(kovdir::qual::Sort).present);
}

TEST_F(KovdirParse, CommandTextBeyondTheWorkingBufferIsRefused) {
    // "DIR " plus kMaxCommandLength - 4 characters is exactly kMaxCommandLength characters and is
    // accepted. One more is refused.
    const std::string fits = "DIR " + std::string(kMaxCommandLength - 4, 'A');
    EXPECT_EQ(parse(fits), kSuccess);
    EXPECT_EQ(parse(fits + "A"), kCommandTooLong);
    EXPECT_EQ(parser.message(), "Command line exceeds parsing buffer");

    // After a prompt the limit applies to the joined text: "DIR", one blank and the answer.
    console.answer = std::string(kMaxCommandLength - 4, 'A');  // "DIR" + blank + answer
    EXPECT_EQ(parse("DIR"), kSuccess);
    console.answer.push_back('A');
    EXPECT_EQ(parse("DIR"), kCommandTooLong);

    // The text ends at a NUL, as in the working buffer.
    EXPECT_EQ(parse(std::string_view("DIR /B\0/XX", 10)), kSuccess);
}

// A table with a required parameter and qualifier, a text-to-slash parameter
// and a type the parser does not know.
TEST(QualifierParser, RequiredTextToSlashAndBadType) {
    // Entries whose third field is true are the ones this test reports as required. K*IND has a
    // value type the parser does not handle.
    constexpr std::array parameterTable = {
        Declaration{"Command", ValueType::TextToSlash, true, false, ValueMode::Required, false},
        Declaration{"File", ValueType::Text, true, false, ValueMode::Required, false},
    };
    constexpr std::array qualifierTable = {
        Declaration{"O*UTPUT", ValueType::Text, true, false, ValueMode::Required, false},
        Declaration{"K*IND", static_cast<ValueType>(2), false, false, ValueMode::Optional, false},
    };
    FakeConsole console;
    FixedClock clock;
    QualifierParser parser(console, clock);
    auto parameters = makeDescriptors(parameterTable);
    auto qualifiers = makeDescriptors(qualifierTable);

    // With no parameter given, the first required parameter is the one named in the message.
    EXPECT_EQ(parser.parse("RUN /OUTPUT=X", parameters, qualifiers), kParameterRequired);
    EXPECT_EQ(parser.message(), "Command required");
    // The text-to-slash parameter keeps everything up to the slash, its doubled blank included.
    // File still takes the second blank-separated token, "world".
    EXPECT_EQ(parser.parse("RUN hello  world  /OUTPUT=X", parameters, qualifiers), kSuccess);
    EXPECT_EQ(parameters[0].parsed.values, (Texts{"hello  world"}));
    EXPECT_EQ(parameters[1].parsed.values, (Texts{"world"}));  // tokens are still counted by blanks
    EXPECT_EQ(parser.parse("RUN A", parameters, qualifiers), kParameterRequired);
    EXPECT_EQ(parser.message(), "File required");
    // Both parameters are present, so the missing required /OUTPUT is reported.
    EXPECT_EQ(parser.parse("RUN A B", parameters, qualifiers), kQualifierRequired);
    EXPECT_EQ(parser.message(), "/OUTPUT qualifier is required");
    // The unknown type fails only once a value has to be converted. Without a value (the next
    // parse) the same qualifier is accepted.
    EXPECT_EQ(parser.parse("RUN A B /O=X /KIND=1", parameters, qualifiers), kInvalidTokenType);
    EXPECT_EQ(parser.message(), "Invalid token type in parse");
    EXPECT_EQ(parser.parse("RUN A B /O=X /KIND", parameters, qualifiers), kSuccess);
}

}  // namespace
}  // namespace kov::cli

// Recognising command lines: abbreviations, words that must end, optional
// letters, counts, numbers and string arguments.
#include <gtest/gtest.h>

#include <set>

#include "nib/commands/command_table.h"

namespace nib {
namespace {

struct Row {
    const char* line;
    FunctionCode code;
    std::optional<std::int32_t> count;
    const char* string;  // the string argument, null when none is expected
};

TEST(CommandTable, RecognisesCommandLines) {
    const Row rows[] = {
        {"sEt SeArCh ExAcT", 0xAE, 1, nullptr},
        {"SET SEARCH EXACTLY", 0xAE, 1, nullptr},
        {"SET SEARCH GOEXACT", 0xAE, 0, nullptr},
        {"SETA", 0x00, std::nullopt, nullptr},  // the letters after SET belong to SET
        {"SE A", 0xC1, 1, nullptr},
        {"SET A", 0xC1, 1, nullptr},
        {"set noverify", 0xAD, 0, nullptr},
        {"SET NO VERIFY", 0xAD, 0, nullptr},
        {"SET VERIFY", 0xAD, 1, nullptr},
        {"SET NOVERBOSE", 0xDD, 0, nullptr},
        {"SET QUIT C", 0xED, 2, nullptr},
        {"SET CUT NOREMOVE", 0xEA, 0, nullptr},
        {"SET BUFFER ROTATE", 0x53, 1, nullptr},
        {"SET REC 512", 0xD5, 512, nullptr},
        {"SET REC", 0x04, std::nullopt, nullptr},  // a required number is missing
        {"SET FIXED=80", 0xF5, 80, nullptr},
        {"SET WORD BEGIN .,", 0xE3, 1, ".,"},
        {"Q", 0x23, std::nullopt, ""},
        {"QUIT", 0x23, std::nullopt, ""},
        {"QUX", 0x00, std::nullopt, nullptr},
        {"DEFINE KEY PF2 = HELP", 0xBA, 0, "PF2"},
        {"DEF K PF2 = HELP", 0xBA, 0, "PF2"},
        {"K PF2 = HELP", 0xBA, 0, "PF2"},
        {"DEFINE PROG a", 0xBA, 1, "a"},
        {"ED \"my file.txt\" rest", 0x49, std::nullopt, "my file.txt"},
        {"ED 'it''s'", 0x49, std::nullopt, "it"},
        {"EDIT plain name", 0x49, std::nullopt, "plain"},
        {"GET notes.txt", 0x49, std::nullopt, "notes.txt"},
        {"GET FIL notes.txt", 0x49, std::nullopt, "notes.txt"},  // the optional word FIL
        {"g f notes.txt", 0x49, std::nullopt, "notes.txt"},
        {"GET FILE.TXT", 0x49, std::nullopt, "FILE.TXT"},        // a name, not the word
        {"GET FIL", 0x49, std::nullopt, ""},
        {"CD /tmp", 0xCE, std::nullopt, "/tmp"},
        {"CDI x.dsp", 0x19, std::nullopt, "x.dsp"},
        {"CLOSE I", 0x4A, std::nullopt, nullptr},
        {"CLO O", 0x4B, std::nullopt, nullptr},
        {"CLE", 0x3C, std::nullopt, nullptr},
        {"DELETE FILE old.txt", 0xCF, std::nullopt, "old.txt"},
        {"DEL B", 0xF1, std::nullopt, nullptr},
        {"FL 3", 0x4C, 3, nullptr},
        {"M 2", 0x80, 2, nullptr},
        {"SHOW BUF", 0xB0, std::nullopt, nullptr},
        {"SHOW SETTINGS", 0xB3, std::nullopt, nullptr},
        {"SPL OTHER 5", 0x4F, 5, "OTHER"},
        {"INSP x", 0xF3, std::nullopt, "x"},
        {"INC x", 0x47, std::nullopt, "x"},
        {"   ! a comment", 0x04, std::nullopt, nullptr},
        {"", 0x04, std::nullopt, nullptr},
        {"ZAP", 0x00, std::nullopt, nullptr},
        {"SET WINDOW /TOP=2/BOT=10", 0xD9, std::nullopt, "/TOP=2/BOT=10"},
    };
    for (const Row& row : rows) {
        const std::string_view line = row.line;
        const ParsedCommand parsed = parseCommandLine(line);
        EXPECT_EQ(parsed.code, row.code) << row.line;
        EXPECT_EQ(parsed.count, row.count) << row.line;
        EXPECT_FALSE(parsed.confused) << row.line;
        if (row.string != nullptr) {
            EXPECT_EQ(line.substr(parsed.stringOffset, parsed.stringLength), row.string) << row.line;
        }
    }
    EXPECT_TRUE(parseCommandLine("SET REC").missingNumber);
}

TEST(CommandTable, EveryLabelIsUniqueAndEveryTargetExists) {
    std::set<std::uint8_t> labels;
    for (const ParseNode& node : commandParseTable()) EXPECT_TRUE(labels.insert(node.label).second) << int(node.label);
    for (const ParseNode& node : commandParseTable()) {
        if (node.type == NodeType::Choice) {
            for (std::size_t i = 0; i < node.characters.size(); ++i) EXPECT_TRUE(labels.count(node.next[i])) << int(node.label);
        } else if (node.type == NodeType::Continuation) {
            EXPECT_TRUE(labels.count(node.next[0])) << int(node.label);
        }
    }
}

TEST(CommandTable, ALabelNoNodeCarriesIsConfusion) {
    ParseNode table[1];
    table[0].label = 1;
    table[0].type = NodeType::Choice;
    table[0].characters = "X";
    table[0].next[0] = 9;
    EXPECT_TRUE(parseCommandLine("X", table).confused);
}

}  // namespace
}  // namespace nib

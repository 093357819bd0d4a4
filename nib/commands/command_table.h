// The command-mode language: the parse table of command words, and the
// recognition of a command line into one function code with its count and
// string argument.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "nib/commands/function_codes.h"

namespace nib {

// A node of the parse table. A choice takes the next character (folded to
// upper case; '\0' stands for the end of the line, ' ' for a blank) and goes
// to the node of the arm it equals. A continuation goes to its node after
// comparing the optional letters that follow. A final node gives the
// function code and runs its argument operations. Skip blanks skips blanks
// and goes on with the next node of the table.
enum class NodeType : std::uint8_t { Choice = 0, Continuation = 1, Final = 2, SkipBlanks = 7 };

// Argument operations of a final node.
namespace argop {
inline constexpr char kSkipWord = 1;        // the rest of the word, to a blank, "/" or the end
inline constexpr char kString = 3;          // a string argument
inline constexpr char kOptionalNumber = 4;  // a number, when there is one, is the count
inline constexpr char kRequiredNumber = 5;  // a number must follow
inline constexpr char kSetCount = 6;        // the next byte is the count
// An optional word: the next byte is its length n, then its n letters. A
// word typed before the string that is the start of those letters (GET FIL
// name, GET F name) is passed over; any other word is left for the string.
inline constexpr char kOptionalWord = 8;
}  // namespace argop

inline constexpr std::size_t kMaxChoiceArms = 24;

struct ParseNode {
    std::uint8_t label = 0;
    NodeType type = NodeType::Final;
    std::string_view characters;  // choice: one per arm; continuation: the optional letters
    std::array<std::uint8_t, kMaxChoiceArms> next{};  // choice: per arm; continuation: next[0]
    FunctionCode code = 0;        // final
    std::string_view operations;  // final
};

std::span<const ParseNode> commandParseTable();

// A command line recognised. `code` is fn::kNop for a comment, an empty line
// or a missing required number (then `missingNumber`), and 0 for words that
// are not a command.
struct ParsedCommand {
    FunctionCode code = 0;
    std::optional<std::int32_t> count;
    std::size_t stringOffset = 0;  // the string argument within the line
    std::size_t stringLength = 0;
    bool missingNumber = false;
    bool confused = false;  // the table named a node that does not exist
};

// Command lines keep at most this many characters.
inline constexpr std::size_t kCommandLineLength = 79;

ParsedCommand parseCommandLine(std::string_view line);
// The same against another table (tests of the node types).
ParsedCommand parseCommandLine(std::string_view line, std::span<const ParseNode> table);

}  // namespace nib

// Recognising a command line by walking the parse table one node at a time.
#include <algorithm>

#include "nib/commands/command_table.h"
#include "nib/commands/key_translation.h"

namespace nib {

namespace {

char fold(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 0x20) : ch; }

class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    bool atEnd() const { return pos_ >= line_.size(); }
    char peek() const { return atEnd() ? '\0' : line_[pos_]; }
    void advance() { ++pos_; }
    std::size_t position() const { return pos_; }

    void skipBlanks() {
        while (peek() == ' ') advance();
    }
    // A word also ends at "=", so that SET FIXED=80 has its number.
    void skipWord() {
        while (!atEnd() && peek() != ' ' && peek() != '/' && peek() != '=') advance();
    }
    // A quoted string runs to its matching quote (or the end), any other to
    // the next blank.
    void readString(std::size_t& offset, std::size_t& length) {
        skipBlanks();
        const char quote = peek();
        if (quote == '"' || quote == '\'') {
            advance();
            offset = pos_;
            while (!atEnd() && peek() != quote) advance();
            length = pos_ - offset;
            if (!atEnd()) advance();
            return;
        }
        offset = pos_;
        while (!atEnd() && peek() != ' ') advance();
        length = pos_ - offset;
    }
    // Passes over the next word when it is the start of `letters` (folded)
    // and a blank or the end follows it.
    void skipOptionalWord(std::string_view letters) {
        skipBlanks();
        std::size_t end = pos_;
        while (end < line_.size() && line_[end] != ' ') ++end;
        const std::size_t length = end - pos_;
        if (length == 0 || length > letters.size()) return;
        for (std::size_t i = 0; i < length; ++i) {
            if (fold(line_[pos_ + i]) != letters[i]) return;
        }
        pos_ = end;
    }
    std::optional<std::int32_t> readNumber() {
        while (peek() == ' ' || peek() == '\t' || peek() == '=') advance();
        if (peek() < '0' || peek() > '9') return std::nullopt;
        std::int64_t value = 0;
        while (peek() >= '0' && peek() <= '9') {
            value = std::min<std::int64_t>(value * 10 + (peek() - '0'), KeyTranslator::kCountLimit);
            advance();
        }
        return static_cast<std::int32_t>(value);
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

const ParseNode* findNode(std::span<const ParseNode> table, std::uint8_t label) {
    for (const ParseNode& node : table) {
        if (node.label == label) return &node;
    }
    return nullptr;
}

// The optional letters of a continuation: the end, "/" or a blank accept
// the word as typed so far; a letter that differs fails it.
bool matchContinuation(LineReader& in, std::string_view letters) {
    for (char letter : letters) {
        if (in.atEnd() || in.peek() == '/') return true;
        if (in.peek() == ' ') {
            in.skipBlanks();
            return true;
        }
        if (fold(in.peek()) != letter) return false;
        in.advance();
    }
    in.skipWord();
    in.skipBlanks();
    return true;
}

void runOperations(LineReader& in, std::string_view operations, ParsedCommand& result) {
    for (std::size_t i = 0; i < operations.size(); ++i) {
        switch (operations[i]) {
            case argop::kSkipWord: in.skipWord(); break;
            case argop::kString: in.readString(result.stringOffset, result.stringLength); break;
            case argop::kOptionalNumber:
            case argop::kRequiredNumber:
                if (const std::optional<std::int32_t> number = in.readNumber()) {
                    result.count = *number;
                } else if (operations[i] == argop::kRequiredNumber) {
                    result.missingNumber = true;
                    result.code = fn::kNop;
                    return;
                }
                break;
            case argop::kOptionalWord: {
                const std::size_t length = i + 1 < operations.size() ? static_cast<unsigned char>(operations[i + 1]) : 0;
                in.skipOptionalWord(operations.substr(std::min(i + 2, operations.size()), length));
                i += 1 + length;
                break;
            }
            case argop::kSetCount:
                if (i + 1 < operations.size()) result.count = static_cast<unsigned char>(operations[++i]);
                break;
            default: break;
        }
    }
}

}  // namespace

ParsedCommand parseCommandLine(std::string_view line) { return parseCommandLine(line, commandParseTable()); }

ParsedCommand parseCommandLine(std::string_view line, std::span<const ParseNode> table) {
    ParsedCommand result;
    line = line.substr(0, kCommandLineLength);
    LineReader in(line);
    in.skipBlanks();
    if (in.atEnd() || in.peek() == '!' || table.empty()) {
        result.code = fn::kNop;
        return result;
    }
    const ParseNode* node = &table.front();
    // Every step but a skip of blanks moves on in the line or to a final
    // node, so a bounded number of steps always ends the walk.
    for (std::size_t steps = 0; steps <= 2 * (table.size() + line.size()); ++steps) {
        switch (node->type) {
            case NodeType::Choice: {
                const char ch = fold(in.peek());
                if (!in.atEnd()) in.advance();
                const std::size_t arm = node->characters.find(ch);
                if (arm == std::string_view::npos || arm >= kMaxChoiceArms) return result;
                node = findNode(table, node->next[arm]);
                break;
            }
            case NodeType::Continuation: {
                const ParseNode* target = findNode(table, node->next[0]);
                if (!matchContinuation(in, node->characters)) return result;
                node = target;
                break;
            }
            case NodeType::Final:
                result.code = node->code;
                runOperations(in, node->operations, result);
                return result;
            case NodeType::SkipBlanks: {
                in.skipBlanks();
                const std::size_t index = static_cast<std::size_t>(node - table.data()) + 1;
                node = index < table.size() ? &table[index] : nullptr;
                break;
            }
        }
        if (node == nullptr) {
            result.confused = true;
            return result;
        }
    }
    result.confused = true;
    return result;
}

}  // namespace nib

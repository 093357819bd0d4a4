// Random files, opened, given one edit at a random place and written: the
// bytes written must be what the file's lines say, computed here from the
// bytes themselves and not by the editor's reader. A short seeded round runs
// with the tests; NIB_SAVE_ROUNDS and NIB_SAVE_SEED run a long one:
//   NIB_SAVE_ROUNDS=20000 NIB_SAVE_SEED=7 ./nibfiles_tests --gtest_filter='SaveProperty*'
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "nib/engine/editing_location.h"
#include "nib/engine/files/tests/file_fixture.h"
#include "nib/engine/navigation.h"
#include "nib/engine/record.h"
#include "nib/engine/text_operations.h"

namespace nib::testing {
namespace {

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? std::strtoull(text, nullptr, 10) : fallback;
}

// A file as its bytes say: the first LF decides the line end (LF alone, or
// CR LF when a CR stands before it or there is no LF); the lines are the
// pieces between line ends, and a last piece without one is a line too (a
// CR that ends the file in CR LF mode is its line end).
struct ExpectedFile {
    std::string lineEnd;
    std::vector<std::string> lines;

    explicit ExpectedFile(const std::string& bytes) {
        const std::size_t lf = bytes.find('\n');
        lineEnd = lf != std::string::npos && (lf == 0 || bytes[lf - 1] != '\r') ? "\n" : "\r\n";
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = bytes.find(lineEnd, start);
            if (end == std::string::npos) {
                std::string last = bytes.substr(start);
                if (lineEnd == "\r\n" && last.back() == '\r') last.pop_back();
                lines.push_back(last);
                break;
            }
            lines.push_back(bytes.substr(start, end - start));
            start = end + lineEnd.size();
        }
    }

    std::string bytes() const {
        std::string text;
        for (const std::string& line : lines) text += line + lineEnd;
        return text;
    }
};

class RandomFiles {
public:
    explicit RandomFiles(std::uint64_t seed) : random_(seed) {}

    int below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random_); }

    // Lines of every kind: empty, short, long up to the record limit; text
    // with stray CRs, LFs, tabs, NULs and bytes above 127; line ends of one
    // kind or mixed; with or without a last line end.
    std::string file() {
        const int style = below(4);  // LF, CR LF, mixed, a few long lines
        const int count = below(4) == 0 ? below(3) : below(style == 3 ? 12 : 300);
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            bytes += line(style == 3 && below(2) == 0 ? kMaxRecordLength : 60);
            const bool crlf = style == 1 || (style == 2 && below(2) == 0);
            if (i + 1 < count || below(3) != 0) bytes += crlf ? "\r\n" : "\n";
        }
        return bytes;
    }

private:
    std::string line(int longest) {
        const int length = below(5) == 0 ? 0 : below(8) == 0 ? longest - below(3) : below(std::min(longest, 80));
        static constexpr char kPlain[] = "abcdefghijklmnopqrstuvwxyz ABC0123456789.,;";
        std::string text;
        for (int i = 0; i < length; ++i) {
            switch (below(40)) {
                case 0: text += '\r'; break;
                case 1: text += '\n'; break;
                case 2: text += '\t'; break;
                case 3: text += '\0'; break;
                case 4: text += static_cast<char>(0x80 + below(128)); break;
                default: text += kPlain[below(sizeof kPlain - 1)]; break;
            }
        }
        return text;
    }

    std::mt19937_64 random_;
};

class SaveProperty : public FileTest {};

TEST_F(SaveProperty, OneEditAnywhereWritesBackEveryOtherByte) {
    const std::uint64_t seed = environmentNumber("NIB_SAVE_SEED", 20261213);
    const std::uint64_t rounds = environmentNumber("NIB_SAVE_ROUNDS", 150);
    RandomFiles random(seed);
    constexpr int kWindows[] = {1, 2, 5, 25};
    for (std::uint64_t round = 0; round < rounds; ++round) {
        const std::string original = random.file();
        ExpectedFile expected(original);
        // Lines joined by a line end of the other kind may pass the limit;
        // such a file is refused for writing (another test shows it).
        if (std::any_of(expected.lines.begin(), expected.lines.end(),
                        [](const std::string& l) { return l.size() > kMaxRecordLength; })) {
            continue;
        }
        resetTextModel();
        resetTemporaryCounter();
        writeFile("random.txt", original);
        TextBuffer& buffer = mainBuffer(kWindows[random.below(4)]);
        ASSERT_EQ(openForEditing(buffer, path("random.txt"), true, false), kov::kSuccess);

        // One edit: a byte typed into a line, or one taken out of it.
        const int line = expected.lines.empty() ? 0 : random.below(static_cast<int>(expected.lines.size()));
        if (expected.lines.empty()) expected.lines.emplace_back();
        std::string& text = expected.lines[static_cast<std::size_t>(line)];
        Record* record = recordAtLine(buffer, line + 1);
        ASSERT_NE(record, nullptr) << "round " << round << " line " << line + 1;
        const auto offset = static_cast<std::uint16_t>(random.below(static_cast<int>(text.size()) + 1));
        setLocation(record, line + 1, offset);
        if (text.size() == kMaxRecordLength || (!text.empty() && offset < text.size() && random.below(2) == 0)) {
            deleteText(record, 1, std::min<std::uint16_t>(offset, static_cast<std::uint16_t>(text.size() - 1)));
            text.erase(std::min<std::size_t>(offset, text.size() - 1), 1);
        } else {
            ASSERT_EQ(insertText("Z", offset, false, record), kov::kSuccess);
            text.insert(offset, "Z");
        }
        buffer.flags |= TextBuffer::kModified;

        ASSERT_EQ(writeBuffer(buffer, round % 2 == 0), kov::kSuccess) << "round " << round;
        ASSERT_EQ(readFile("random.txt"), expected.bytes())
            << "seed " << seed << " round " << round << ", file of " << original.size() << " bytes, line "
            << line + 1 << " offset " << offset;
        ASSERT_EQ(readFile("random.BAK"), original) << "seed " << seed << " round " << round;
    }
}

}  // namespace
}  // namespace nib::testing

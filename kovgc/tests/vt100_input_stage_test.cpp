// The tick's input stage: batches that end at a scroll, no batch while the
// window owes a repaint, the Telnet layer in front of the VT100 language,
// and a VT100 sequence begun before a switch to Kov-Term finishing there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "emulator_test_output.h"
#include "kovgc/emulation/screen_input.h"
#include "screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::RecordingOutput;
using testing::bytesOf;
using testing::rowText;

// The screen ring: bytes handed out in pieces of at most `piece`.
class StringSource : public ScreenByteSource {
public:
    explicit StringSource(std::string bytes, std::size_t piece = 4096) : bytes_(std::move(bytes)), piece_(piece) {}
    std::size_t take(std::span<std::uint8_t> into) override {
        const std::size_t count = std::min({into.size(), piece_, bytes_.size() - at_});
        std::memcpy(into.data(), bytes_.data() + at_, count);
        at_ += count;
        return count;
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// A stand-in Telnet layer: IAC and the two bytes after it are a command,
// IAC IAC is one 0xFF of data.
class TelnetOutput : public RecordingOutput {
public:
    std::string seen;  // every byte the layer was shown
    std::optional<std::uint8_t> throughTelnet(std::uint8_t byte) override {
        seen += static_cast<char>(byte);
        if (remaining_ == 0) {
            if (byte != 255) return byte;
            remaining_ = 2;
            return std::nullopt;
        }
        if (remaining_ == 2 && byte == 255) {
            remaining_ = 0;
            return byte;
        }
        --remaining_;
        return std::nullopt;
    }
    bool telnetInCommand() const override { return remaining_ != 0; }

private:
    int remaining_ = 0;
};

struct Stage {
    testing::RecordingView view;
    ScreenModel model{{}, &view};
    TelnetOutput output;
    ScreenInput input{model, output};
};

TEST(ScreenInput, BatchEndsAfterTheScrollAndWaitsForTheRepaint) {
    Stage s;
    StringSource source("\x1b[25;1HA\r\nB\r\nC", 3);
    EXPECT_EQ(s.input.runBatch(source, ScreenLanguage::Telnet), std::string("\x1b[25;1HA\r\n").size());
    EXPECT_EQ(s.view.drawing(), (std::vector<std::string>{"scroll up 0-24 0-299", "repaint"}));
    EXPECT_TRUE(s.model.repaintPending());

    EXPECT_EQ(s.input.runBatch(source, ScreenLanguage::Telnet), 0u);
    s.model.finishRepaint();
    EXPECT_EQ(s.input.runBatch(source, ScreenLanguage::Telnet), 3u);
    s.model.finishRepaint();
    EXPECT_EQ(s.input.runBatch(source, ScreenLanguage::Telnet), 1u);
    EXPECT_EQ(source.left(), 0u);
    EXPECT_EQ(s.input.waiting(), 0u);
    EXPECT_EQ(rowText(s.model, 22, 0, 1) + rowText(s.model, 23, 0, 1) + rowText(s.model, 24, 0, 1), "ABC");
}

TEST(ScreenInput, EmptySourceAsksForNoRepaint) {
    Stage s;
    StringSource source("");
    EXPECT_EQ(s.input.runBatch(source, ScreenLanguage::Telnet), 0u);
    EXPECT_FALSE(s.model.repaintPending());
}

TEST(ScreenInput, TelnetLayerSeesCommandsFirst) {
    const std::string input = "ab\xff\xfb\x01" "cd\xff\xff" "e";
    auto check = [&](Stage& s) {
        EXPECT_EQ(rowText(s.model, 0, 0, 6), "abcd\xff" "e");
        // Text outside commands passes without a visit, commands do not.
        EXPECT_EQ(s.output.seen, "\xff\xfb\x01\xff\xff");
    };
    Stage whole;
    whole.input.feed(bytesOf(input), ScreenLanguage::Telnet);
    check(whole);
    Stage byByte;
    for (char c : input) byByte.input.feed(bytesOf(std::string(1, c)), ScreenLanguage::Telnet);
    check(byByte);
}

TEST(ScreenInput, CommandFarIntoALongRunOfText) {
    Stage s;
    const std::string text(290, 't');
    s.input.feed(bytesOf(text + "\xff\xfd\x18" "Z"), ScreenLanguage::Telnet);
    EXPECT_EQ(rowText(s.model, 0, 288, 3), "ttZ");
    EXPECT_EQ(s.output.seen, "\xff\xfd\x18");
}

TEST(ScreenInput, KovTermModeBypassesTheTelnetLayer) {
    Stage s;
    s.input.feed(bytesOf("\xff\x1b=%/"), ScreenLanguage::KovTerm);
    EXPECT_EQ(rowText(s.model, 0, 0, 1), "\xff");
    EXPECT_EQ(s.model.cursorRow(), 5);
    EXPECT_EQ(s.model.cursorColumn(), 15);
    EXPECT_TRUE(s.output.seen.empty());
}

TEST(ScreenInput, SequenceBegunInTelnetModeEndsInTheCollector) {
    Stage s;
    s.input.feed(bytesOf("\x1b[5"), ScreenLanguage::Telnet);
    s.input.feed(bytesOf(";10HA\x1b=%/"), ScreenLanguage::KovTerm);
    EXPECT_EQ(rowText(s.model, 4, 9, 1), "A");
    EXPECT_EQ(s.model.cursorRow(), 5);
    EXPECT_EQ(s.model.cursorColumn(), 15);
}

}  // namespace
}  // namespace kov::gc

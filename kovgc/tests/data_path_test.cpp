// The data path the tick runs: host bytes from the receive ring through the
// demultiplexer and the Telnet filter into the screen language in force.
// Batches end at a scroll, the Telnet layer sees only commands, routing
// changes act at the byte that makes them, and a VT100 sequence begun before
// a switch to Kov-Term finishes in the VT100 collector.
#include <gtest/gtest.h>

#include <string>

#include "kovgc/session/data_path.h"
#include "kovgc/session/repaint_collector.h"
#include "kovgc/tests/link_recorder.h"
#include "kovgc/tests/link_test_names.h"
#include "screen_test_fakes.h"

namespace kov::test {
namespace {

using gc::testing::rowText;

struct StoppedClock : TickClock {
    std::chrono::steady_clock::time_point now() const override { return {}; }
};

struct PrinterDrain : RecordingEvents {
    PrinterRing* printer = nullptr;
    Bytes printed;
    void servicePrinter() override {
        std::array<std::uint8_t, 64> chunk;
        while (const std::size_t count = printer->take(chunk)) printed.insert(printed.end(), chunk.begin(), chunk.begin() + count);
        printer->resumeIfDrained();
    }
};

struct Path {
    explicit Path(SessionMode mode) {
        events.printer = &path.printerRing();
        path.sender().setMode(mode);
    }

    // Host bytes as the receiver stores them, then one run of the loop.
    void host(std::string_view wire) {
        receive(stage, bytesOf(wire));
        path.pump(clock, clock.now() + std::chrono::seconds(1));
    }
    void hostByteByByte(std::string_view wire) {
        for (char byte : wire) host(std::string_view(&byte, 1));
    }
    std::string row(int row, int count) const { return rowText(model, row, 0, count); }

    gc::testing::RecordingView view;
    gc::ScreenModel model{{}, &view};
    PrinterDrain events;
    DataPath path{model, events};
    ReceiveStage stage{path.receivePath()};
    StoppedClock clock;
};

TEST(DataPath, EachScrollEndsABatchAndAllIsShown) {
    Path p(SessionMode::Telnet);
    p.host("\x1b[25;1HA\r\nB\r\nC");
    EXPECT_EQ(rowText(p.model, 22, 0, 1) + rowText(p.model, 23, 0, 1) + rowText(p.model, 24, 0, 1), "ABC");
    const std::vector<std::string> drawing = p.view.drawing();
    const std::vector<std::string> scrollThenRepaint = {"scroll up 0-24 0-299", "repaint"};
    int scrolls = 0;
    for (std::size_t i = 0; i + 1 < drawing.size(); ++i)
        if (drawing[i] == scrollThenRepaint[0]) {
            EXPECT_EQ(drawing[i + 1], scrollThenRepaint[1]);
            ++scrolls;
        }
    EXPECT_EQ(scrolls, 2);
}

// A UTF-8 host's bytes that a Kov-32 host's link would act on (channel
// selectors, quote, run-length codes, disguised flow control) are text:
// "→" begins with 0xE2, "è" ends with 0xA8, "ð" ends with 0xB0.
TEST(DataPath, Utf8HostCarriesNoLinkBytes) {
    const std::string input = "x\xe2\x86\x92y \xc3\xa8\xc3\xb0\xef\xbf\xbd\xf0\x9f\x98\x80\xe8\xa8\x80" "e\r\n";
    for (bool byteByByte : {false, true}) {
        Path p(SessionMode::Telnet);
        p.path.setProfile(gc::HostProfile::Utf8);
        p.stage.setLinkCoding(false);
        byteByByte ? p.hostByteByByte(input) : p.host(input);
        const gc::LineBuffer& line = p.model.lineAtRow(0);
        const std::u32string expected = U"x\u2192y \u00e8\u00f0\ufffd\U0001F600";
        std::u32string shown;
        for (int column = 0; column < 13; ++column) {
            const char32_t text = line.text[column];
            if (text & gc::cell_text::kWideRight) continue;
            shown += text == 0 ? char32_t{line.chars[column]} : gc::cell_text::codePoint(text);
        }
        EXPECT_EQ(shown.substr(0, expected.size()), expected) << byteByByte;
        EXPECT_EQ(p.model.cursorRow(), 1) << byteByByte;
        EXPECT_EQ(p.path.sender().mode(), SessionMode::Telnet);
    }
}

// The window shrinks under a UTF-8 host's cursor: at the size change the
// cursor moves onto the grid that is left, before the host says anything.
TEST(DataPath, AShrunkGridTakesTheCursorAlong) {
    Path p(SessionMode::Telnet);
    p.path.setProfile(gc::HostProfile::Utf8);
    p.stage.setLinkCoding(false);
    p.host("\x1b[25;70H");
    p.model.setScreenSize(10, 40);
    p.path.windowSizeChanged(p.model.columns(), p.model.rows());
    EXPECT_EQ(p.model.cursorRow(), 9);
    EXPECT_EQ(p.model.cursorColumn(), 39);
}

TEST(DataPath, TelnetLayerTakesCommandsAndLeavesText) {
    const std::string input = "ab\xff\xfb\x01" "cd\xff\xff" "e";
    for (bool byteByByte : {false, true}) {
        Path p(SessionMode::Telnet);
        byteByByte ? p.hostByteByByte(input) : p.host(input);
        EXPECT_EQ(p.row(0, 6), "abcd\xff" "e") << byteByByte;
        EXPECT_TRUE(p.path.telnet().remoteEcho());
        p.path.sender().run();
        EXPECT_EQ(p.events.sent, (Bytes{0xFF, 0xFD, 0x01}));
    }
}

TEST(DataPath, CommandFarIntoALongRunOfText) {
    Path p(SessionMode::Telnet);
    p.host(std::string(290, 't') + "\xff\xfd\x18" "Z");
    EXPECT_EQ(rowText(p.model, 0, 288, 3), "ttZ");
    p.path.sender().run();
    EXPECT_EQ(p.events.sent, (Bytes{0xFF, 0xFB, 0x18}));
}

TEST(DataPath, KovTermModeBypassesTheTelnetLayer) {
    Path p(SessionMode::KovTerm);
    p.host("\xff\x1b=%/");
    EXPECT_EQ(p.row(0, 1), "\xff");
    EXPECT_EQ(p.model.cursorRow(), 5);
    EXPECT_EQ(p.model.cursorColumn(), 15);
    p.path.sender().run();
    EXPECT_TRUE(p.events.sent.empty());
}

// The host switches to Kov-Term (0xE7) in the middle of a VT100 sequence:
// the sequence ends in the VT100 collector, what follows is Kov-Term.
TEST(DataPath, SequenceBegunInTelnetModeEndsInTheCollector) {
    Path p(SessionMode::Telnet);
    p.host("\x1b[5\xe7;10HA\x1b=%/");
    EXPECT_EQ(rowText(p.model, 4, 9, 1), "A");
    EXPECT_EQ(p.model.cursorRow(), 5);
    EXPECT_EQ(p.model.cursorColumn(), 15);
}

// Bytes whose routing a byte before them switched, in one piece and a byte
// at a time: the switch acts at its byte, not when the piece arrived.
struct RoutingCase {
    const char* name;
    SessionMode mode;
    std::string wire;
    std::string screen;  // rows 1 to 3, five columns each
    std::string printed;
    Bytes sent;  // what the sender sends afterwards
};

const RoutingCase kRoutingCases[] = {
    // The host's screen language turns the printer on, the link selector
    // turns it off.
    {"kovterm printer", SessionMode::KovTerm, "\x1b[5ihello\xe3\r\nok\r\nmore",
     "     ok   more ", "hello", {}},
    {"vt100 printer controller", SessionMode::Telnet, "\x1b[5iprint\x1b[4ishow", "show           ", "print", {}},
    // The Telnet command before the switch is answered, and so is the switch.
    {"language switch after a telnet command", SessionMode::Telnet, "\x1b[1mHi\xff\xfd\x18\xe7",
     "Hi             ", "", {0xEB, 0xE3, 0xFF, 0xFB, 0x18}},
};

class Routing : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(Routing, ActsAtTheByte) {
    const RoutingCase& row = GetParam();
    for (bool byteByByte : {false, true}) {
        SCOPED_TRACE(byteByByte ? "byte by byte" : "whole");
        Path p(row.mode);
        byteByByte ? p.hostByteByByte(row.wire) : p.host(row.wire);
        p.events.servicePrinter();
        EXPECT_EQ(p.row(0, 5) + p.row(1, 5) + p.row(2, 5), row.screen);
        EXPECT_EQ(p.events.printed, bytesOf(row.printed));
        p.path.sender().run();
        EXPECT_EQ(p.events.sent, row.sent);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Routing, ::testing::ValuesIn(kRoutingCases), RowName());

// VT100 printer-controller output beyond the printer ring: the interpreter
// stops at the full ring and goes on after the printer's turn; nothing is
// lost and nothing is shown.
TEST(DataPath, PrinterControllerWaitsForTheFullPrinterRing) {
    Path p(SessionMode::Telnet);
    const std::string text(3 * link::kPrinterRingSize / 2, 'x');
    p.host("\x1b[5i");
    for (std::size_t at = 0; at < text.size(); at += 4000) p.host(std::string_view(text).substr(at, 4000));
    p.events.servicePrinter();
    EXPECT_EQ(p.events.printed.size(), text.size());
    EXPECT_EQ(p.row(0, 1), " ");
}

// After the loop the window is asked once to redraw what the batches left
// dirty on the screen; the spans are cleared and nothing more is asked.
TEST(Repaint, CoversTheDirtySpansOnTheScreenAndClearsThem) {
    struct Surface : TerminalSurface {
        std::vector<gc::CellRect> updates;
        void updateCells(const gc::CellRect& cells) override { updates.push_back(cells); }
    } surface;
    RepaintCollector collector(surface);
    gc::ScreenModel model;
    model.setScreenSize(3, 10);
    model.beginBatch();
    model.moveCursor(1, 8);
    gc::testing::writeText(model, "xyz");  // cells 8..10
    model.moveCursor(4, 0);                // row 4 lies below the screen
    gc::testing::writeText(model, "hidden");
    model.endBatch();
    collector.flush(model);
    ASSERT_EQ(surface.updates.size(), 1u);
    EXPECT_EQ(surface.updates[0].firstRow, 0);  // the cursor's old cell
    EXPECT_EQ(surface.updates[0].lastRow, 1);
    EXPECT_EQ(surface.updates[0].firstColumn, 0);
    EXPECT_GE(surface.updates[0].lastColumn, 10);
    EXPECT_FALSE(model.repaintPending());
    collector.flush(model);
    EXPECT_EQ(surface.updates.size(), 1u);
}

}  // namespace
}  // namespace kov::test

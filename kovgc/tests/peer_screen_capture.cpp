/*
 * Turns a screen model into the fixture text that header describes. It gives a cursor line, then
 * one bar-framed line of glyphs per row, then a colour-run line for each row not wholly in
 * attribute 07. Glyphs pass through the code page 437 table and are written in UTF-8, with glyph 0
 * swapped for U+2400. Colours map back to their index in the default tables. The read and write
 * helpers load a fixture whole and store a new one byte for byte.
 */
#include "peer_screen_capture.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/cell_widget/cp437.h"
#include "peer_session.h"

namespace kov::testing {

namespace {

// Glyph 0 shows as a blank on the screen; the capture tells it from one.
constexpr char32_t kNulSymbol = 0x2400;

// Writes one, two or three UTF-8 bytes and has no four-byte branch, so it suits only code points
// below 0x10000. U+2400 takes the third branch: 0xE0 | 2, 0x80 | 0x10 and 0x80 | 0, giving E2 90
// 80.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A colour outside the default tables shows as "G".
std::string attributeText(const gc::LineBuffer& line, int column) {
    // Seventeen digits, so index 16, which is any colour outside the tables, prints as 'G'.
    constexpr const char* kDigits = "0123456789ABCDEFG";
    // Background comes first, so a blue background (1) under a bright red foreground (12) reads
    // "1C".
    return {kDigits[defaultColourIndex(line.background[column])], kDigits[defaultColourIndex(line.foreground[column])]};
}

// "07*4 1C*11 07*65", or empty when the whole row is in attribute 07.
std::string colourRuns(const gc::LineBuffer& line) {
    std::string runs;
    bool plain = true;
    // Each pass extends `end` over equal attributes and then jumps `column` to it, so every column
    // belongs to exactly one run and the counts sum to 80.
    for (int column = 0; column < kPeerColumns;) {
        const std::string attribute = attributeText(line, column);
        int end = column + 1;
        while (end < kPeerColumns && attributeText(line, end) == attribute) ++end;
        if (attribute != "07") plain = false;
        runs += (runs.empty() ? "" : " ") + attribute + "*" + std::to_string(end - column);
        column = end;
    }
    // Runs are built even for plain rows; only the flag decides whether the row is reported.
    return plain ? std::string() : runs;
}

}  // namespace

// A linear search returns the first matching table slot, or kTableColours when no slot matches.
int defaultColourIndex(gc::Rgb colour) {
    for (int i = 0; i < gc::kTableColours; ++i)
        if (gc::kDefaultColours[i] == colour) return i;
    return gc::kTableColours;
}

std::string captureScreen(const gc::ScreenModel& model) {
    // The model counts the cursor from zero, while the capture shows it one-based.
    std::string out = "cursor " + std::to_string(model.cursorRow() + 1) + "," +
                      std::to_string(model.cursorColumn() + 1) + "\n";
    for (int row = 0; row < kPeerRows; ++row) {
        out += '|';
        const gc::LineBuffer& line = model.lineAtRow(row);
        for (int column = 0; column < kPeerColumns; ++column) {
            const std::uint8_t glyph = line.chars[column];
            appendUtf8(out, glyph == 0 ? kNulSymbol : cells::kCp437ToUnicode[glyph]);
        }
        out += "|\n";
    }
    // This second pass comes after every glyph row, so colour lines are grouped at the end of the
    // capture.
    for (int row = 0; row < kPeerRows; ++row) {
        const std::string runs = colourRuns(model.lineAtRow(row));
        if (!runs.empty()) out += "colours " + std::to_string(row + 1) + ": " + runs + "\n";
    }
    return out;
}

std::optional<std::string> readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives nullopt, so a caller can tell it apart from an empty
    // file.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFixture(const std::filesystem::path& path, const std::string& capture) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << capture;
    // The flush result is the stream's state, so any failure to open or write reports false.
    return static_cast<bool>(out.flush());
}

}  // namespace kov::testing

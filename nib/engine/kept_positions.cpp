/*
 * Keeps a buffer's select anchor and the numbered markers pointing at the same text while the text
 * changes. Each update walks one set of positions: the anchor, when its line is not 0, and every
 * marker whose buffer is the one edited. It rewrites their line and offset in place through
 * references. Markers live in one static vector; a marker is appended when its number is first set
 * and updated in place after that.
 */
#include "nib/engine/kept_positions.h"

#include <algorithm>

#include "nib/engine/editing_location.h"

namespace nib {

namespace {

// References into the anchor or a marker, so the adjust callbacks change them in place.
struct Position {
    LineNumber& line;
    std::uint16_t& offset;
};

template <typename Adjust>
void forEachKeptPosition(TextBuffer& buffer, Adjust adjust) {
    // A select line of 0 is skipped, so an unset anchor is never moved.
    if (buffer.selectLine != 0) adjust(Position{buffer.selectLine, buffer.selectOffset});
    for (Marker& marker : markers()) {
        if (marker.buffer == &buffer) adjust(Position{marker.line, marker.offset});
    }
}

std::vector<Marker>& markerList() {
    static std::vector<Marker> theMarkers;
    return theMarkers;
}

}  // namespace

std::vector<Marker>& markers() { return markerList(); }

void setMarker(int number, TextBuffer* buffer, LineNumber line, std::uint16_t offset) {
    auto& list = markers();
    auto it = std::find_if(list.begin(), list.end(), [number](const Marker& m) { return m.number == number; });
    // An unknown number is appended at the end, so the list keeps the order in which markers were
    // first set.
    if (it == list.end()) it = list.insert(list.end(), Marker{number, nullptr, 0, 0});
    it->buffer = buffer;
    it->line = line;
    it->offset = offset;
}

const Marker* findMarker(int number) {
    for (const Marker& m : markers()) {
        if (m.number == number) return &m;
    }
    return nullptr;
}

void keepPositionsAfterInsert(TextBuffer& buffer, LineNumber line, std::uint16_t offset,
                              LineNumber lineBreaks, std::uint16_t lastSegment) {
    forEachKeptPosition(buffer, [&](Position p) {
        if (p.line > line) {
            p.line += lineBreaks;
        } else if (p.line == line && p.offset > offset) {
            p.line += lineBreaks;
            p.offset = static_cast<std::uint16_t>(p.offset + lastSegment - (lineBreaks > 0 ? offset : 0));
        }
    });
}

void keepPositionsAfterMove(TextBuffer& buffer, LineNumber line, std::uint16_t offset, LineNumber toLine,
                            std::uint16_t toOffset) {
    forEachKeptPosition(buffer, [&](Position p) {
        if (p.line != line || p.offset < offset) return;
        p.line = toLine;
        // The position keeps its distance from `offset`: moving from offset 4 to (9, 0) puts a
        // position at offset 6 at (9, 2).
        p.offset = static_cast<std::uint16_t>(toOffset + (p.offset - offset));
    });
}

void keepPositionsAfterDelete(TextBuffer& buffer, LineNumber line1, std::uint16_t offset1,
                              LineNumber line2, std::uint16_t offset2) {
    forEachKeptPosition(buffer, [&](Position p) {
        if (p.line < line1) return;
        if (p.line > line2) {
            // Lines after the range move up by the number of line ends removed, and their offsets
            // stay.
            p.line -= line2 - line1;
        } else if (p.line == line2 && p.offset > offset2) {
            // Beyond the range on its last line: joins line1 after offset1.
            p.offset = static_cast<std::uint16_t>(offset1 + (p.offset - offset2));
            p.line = line1;
        } else if (p.line > line1 || p.offset > offset1) {
            // Inside the range.
            p.line = line1;
            // A position exactly at (line1, offset1) fails every test above and stays where it is.
            p.offset = offset1;
        }
    });
}

}  // namespace nib

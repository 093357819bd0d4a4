// Positions that must keep pointing at the same text while it changes: the
// select anchor of a buffer and the numbered markers.
#pragma once

#include <cstdint>
#include <vector>

#include "nib/engine/text_buffer.h"

namespace nib {

struct Marker {
    int number = 0;
    TextBuffer* buffer = nullptr;
    LineNumber line = 0;
    std::uint16_t offset = 0;
};

// The marker list, in the order markers were first set.
std::vector<Marker>& markers();
// Sets (or moves) marker `number`.
void setMarker(int number, TextBuffer* buffer, LineNumber line, std::uint16_t offset);
// Marker `number`, or null when it was never set.
const Marker* findMarker(int number);

// After text was inserted into `buffer` at (line, offset) adding `lineBreaks`
// line breaks, with `lastSegment` characters after the last of them (or in
// all, when there is none): a position on a later line moves down
// `lineBreaks`; one on `line` beyond `offset` moves down too, its offset grows
// by `lastSegment` and, when lines were added, loses `offset`. A position
// exactly at the insertion point stays.
void keepPositionsAfterInsert(TextBuffer& buffer, LineNumber line, std::uint16_t offset,
                              LineNumber lineBreaks, std::uint16_t lastSegment);

// Text from `offset` of `line` to the line's end moved to (toLine, toOffset):
// positions at or beyond `offset` on `line` move with it.
void keepPositionsAfterMove(TextBuffer& buffer, LineNumber line, std::uint16_t offset, LineNumber toLine,
                            std::uint16_t toOffset);

// After the range (line1, offset1)..(line2, offset2) of `buffer` was removed:
// positions inside it go to (line1, offset1); positions after it on line2
// join line1 after offset1; later lines move up by line2 - line1.
void keepPositionsAfterDelete(TextBuffer& buffer, LineNumber line1, std::uint16_t offset1,
                              LineNumber line2, std::uint16_t offset2);

}  // namespace nib

/*
 * Drives the Kov-Term state machine. Feed splits input into ground-state glyph runs, each written
 * in one call, and single bytes, which step handles in the current numbered state. Step sets
 * state_ to ground before it dispatches, so a state that expects more bytes must name its
 * successor itself. Parameters gathered along the way wait in savedRow_, regionTop_, regionBottom_
 * and rectangle_ until the final byte acts on them. Commands drawn in another attribute go through
 * inAttribute, which puts attribute_ back on the model afterwards.
 */
#include "kovgc/emulation/kovterm_interpreter.h"

#include <algorithm>
#include <utility>

#include "kovgc/emulation/host_screen.h"
#include "kovgc/emulation/kovterm_tables.h"

namespace kov::gc {

namespace {

using namespace kovterm_state;

constexpr std::uint8_t kEscapeByte = 0x1B;
// Built at compile time from kAfterEscape, so the byte after ESC costs one array lookup; bytes not
// listed map to Ignore.
constexpr std::array<EscapeEntry, 256> kEscapeIndex = indexAfterEscape();

// Bytes the ground state acts on; every other byte is a glyph.
constexpr bool isGroundControl(std::uint8_t byte) {
    return byte == kEscapeByte || byte == 7 || byte == 8 || byte == 10 || byte == 13;
}

constexpr std::array<bool, 256> groundControls() {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = isGroundControl(static_cast<std::uint8_t>(byte));
    return table;
}
constexpr std::array<bool, 256> kGroundControl = groundControls();

// Cursor addresses are offset by 31 (so " " is row or column 1), region rows
// by 32; rectangle bytes are plain 1-based values.
constexpr int kAddressOffset = 31;
// Example: the byte "!" (33) gives row 1 in a region or cursor-up/down command, but row 2 in a
// cursor address.
constexpr int kRowOffset = 32;

}  // namespace

KovTermInterpreter::KovTermInterpreter(ScreenModel& model, EmulatorOutput& output) : model_(model), output_(output) {}

// Each turn of the loop consumes either a whole ground-state run of non-control bytes or exactly
// one byte through step. A non-empty input therefore always returns at least one, and the caller
// resumes at the first byte not taken.
std::size_t KovTermInterpreter::feed(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (state_ == kGround && !kGroundControl[bytes[at]]) {
            const std::size_t from = at;
            while (at < bytes.size() && !kGroundControl[bytes[at]]) ++at;
            writeGlyphRun(model_, bytes.subspan(from, at - from));
            continue;
        }
        // The stop tests run only after a stepped byte, never after a glyph run. The model clears
        // scrolledInBatch_ only in beginBatch and endBatch, so once it is set, every later stepped
        // byte in the same batch also ends the call.
        step(bytes[at++]);
        // After a switch of the downstream channel the next byte may belong
        // elsewhere: the demultiplexer routes it.
        if (model_.scrolledInBatch() || std::exchange(rerouted_, false)) break;
    }
    return at;
}

// The flag is what makes feed return right after this byte, leaving the rest of the input for the
// newly selected channel.
void KovTermInterpreter::reroute(int channel) {
    output_.selectDownstreamChannel(channel);
    rerouted_ = true;
}

void KovTermInterpreter::setAttribute(std::uint8_t attribute) {
    attribute_ = attribute;
    model_.setAttribute(attribute);
}

template <typename Operation>
void KovTermInterpreter::inAttribute(std::uint8_t attribute, Operation operation) {
    model_.setAttribute(attribute);
    operation();
    model_.setAttribute(attribute_);
}

void KovTermInterpreter::step(std::uint8_t byte) {
    // A jump beyond the last state is forgotten: this byte is ground's.
    if (state_ > kLastState) state_ = kGround;
    const int state = state_;
    state_ = kGround;
    switch (state) {
    case kGround: ground(byte); break;
    case kEscape: afterEscape(byte); break;
    case kCursorRow:
        // Example: ESC = "!" "0" gives row 33 - 31 = 2, then column 48 - 31 = 17.
        savedRow_ = byte - kAddressOffset;
        state_ = kCursorColumn;
        break;
    case kCursorColumn: placeCursor(model_, savedRow_, byte - kAddressOffset); break;
    case kAttributeCode: setAttribute(attributeOfCode(byte)); break;
    case kRawAttribute: setAttribute(byte); break;
    case kJump:
        // The state is a byte: a jump below "0" wraps to 208-255.
        state_ = (byte - '0') & 0xFF;
        break;
    case kDeleteLineTop:
    case kInsertLineTop:
        // No ESC entry leads here directly: ESC $ 7 and ESC $ 9 do. The states then take the top
        // row, the bottom row and the new row's attribute in turn.
        regionTop_ = byte - kRowOffset;
        state_ = state == kDeleteLineTop ? kDeleteLineBottom : kInsertLineBottom;
        break;
    case kDeleteLineBottom:
    case kInsertLineBottom:
        regionBottom_ = byte - kRowOffset;
        state_ = state == kDeleteLineBottom ? kDeleteLineScroll : kInsertLineScroll;
        break;
    case kDeleteLineScroll: scrollRegion(true, byte); break;
    case kInsertLineScroll: scrollRegion(false, byte); break;
    case kSkipAfterOne:
    case kSkipAfterFive:
    case kPairSecond:
    case kSkipOne:
    case kAmpersand:  // " ", "!" or "@": no visible effect
        break;
    case kSkipThenLeft: model_.backspace(); break;
    case kCursorDown: moveRows(byte - kRowOffset); break;
    case kCursorUp: moveRows(-(byte - kRowOffset)); break;
    case kPairFirst: state_ = kPairSecond; break;
    case kEraseAttribute: eraseAttribute_ = byte; break;
    case kClearRectangle:
    case kClearRectangle + 1:
    case kClearRectangle + 2:
    case kScrollRectangleUp:
    case kScrollRectangleUp + 1:
    case kScrollRectangleUp + 2:
    case kScrollRectangleDown:
    case kScrollRectangleDown + 1:
    case kScrollRectangleDown + 2:
        // The three gathered bytes land in rectangle_[0..2] for each command: 21, 25 and 29 all
        // give index 0, because their offsets from 21 are 0, 4 and 8.
        rectangle_[(state - kClearRectangle) % 4] = byte;
        state_ = state + 1;
        break;
    case kClearRectangleLast:
        rectangle_[3] = byte;
        clearRectangle();
        break;
    case kScrollRectangleUpLast:
        rectangle_[3] = byte;
        scrollRectangle(true);
        break;
    case kScrollRectangleDownLast:
        rectangle_[3] = byte;
        scrollRectangle(false);
        break;
    case kKeyboardIndicators:
        capsLockShown_ = (byte & 0x01) != 0;
        output_.showCapsLock(capsLockShown_);
        break;
    // The chains fix the byte counts: 35 takes one byte, then 200, 201 and 202 take one each, four
    // in all; 36 followed by 210-221 takes thirteen.
    case kSkipFour: state_ = kShortSkipFirst; break;
    case kSkipThirteen: state_ = kLongSkipFirst; break;
    // A byte other than "4" or "5" leaves state_ at ground and is dropped, as is a byte other than
    // "i" after them.
    case kBracket:
        if (byte == '4') state_ = kBracketFour;
        else if (byte == '5') state_ = kBracketFive;
        break;
    case kBracketFour:
        if (byte == 'i') reroute(1);
        break;
    case kBracketFive:
        if (byte == 'i') reroute(3);
        break;
    default:
        // The skip chains 200-202 and 210-221 each take one byte; states
        // with no row of their own take the byte and return to ground.
        if ((state >= kShortSkipFirst && state < kShortSkipLast) || (state >= kLongSkipFirst && state < kLongSkipLast))
            state_ = state + 1;
        break;
    }
}

// Coming from feed, this sees only the five control bytes, except right after a jump beyond
// kLastState. Then any byte arrives here, and the default case writes it as a one-byte glyph run.
void KovTermInterpreter::ground(std::uint8_t byte) {
    switch (byte) {
    case kEscapeByte: state_ = kEscape; break;
    case 7: model_.beep(); break;
    case 8: model_.backspace(); break;
    case 10: model_.lineFeed(); break;
    case 13: model_.carriageReturn(); break;
    default: writeGlyphRun(model_, std::span(&byte, 1)); break;
    }
}

void KovTermInterpreter::afterEscape(std::uint8_t byte) {
    const EscapeEntry& entry = kEscapeIndex[byte];
    switch (entry.action) {
    case EscapeAction::Ignore: break;
    case EscapeAction::Enter: state_ = entry.state; break;
    case EscapeAction::ClearScreenHome:
        // This clear uses the erase attribute, whereas ESC W below clears in the current
        // attribute.
        inAttribute(eraseAttribute_, [this] { model_.clearScreen(); });
        placeCursor(model_, 1, 1);
        break;
    case EscapeAction::HideCursor: model_.setCursorShown(false); break;
    case EscapeAction::ShowCursor: model_.setCursorShown(true); break;
    case EscapeAction::InsertLine: model_.insertLine(); break;
    case EscapeAction::DeleteLine: inAttribute(eraseAttribute_, [this] { model_.deleteLine(); }); break;
    case EscapeAction::Columns132:
        output_.selectColumns(132);
        model_.clearScreen();
        break;
    case EscapeAction::ClearToEndOfScreen: model_.clearToEndOfScreen(); break;
    case EscapeAction::ClearToEndOfLine: model_.clearToEndOfLine(); break;
    case EscapeAction::Columns80: output_.selectColumns(80); break;
    }
}

// Example: ESC 7 then "#" (35) moves the cursor down 35 - 32 = 3 rows, keeping the column.
void KovTermInterpreter::moveRows(int delta) {
    placeCursor(model_, cursorRowOf(model_) + delta, cursorColumnOf(model_));
}

// The byte after the bottom row becomes the attribute of the row the scroll blanks. The host's
// region rows are 1-based and the model's rows 0-based, hence the minus one.
void KovTermInterpreter::scrollRegion(bool up, std::uint8_t newRowAttribute) {
    const int top = holdHostRow(regionTop_) - 1;
    const int bottom = holdHostRow(regionBottom_) - 1;
    inAttribute(newRowAttribute, [&] {
        if (up)
            model_.scrollUp(top, bottom);
        else
            model_.scrollDown(top, bottom);
    });
}

void KovTermInterpreter::clearRectangle() {
    inAttribute(eraseAttribute_, [this] {
        model_.clear(holdHostRow(rectangle_[0]) - 1, holdHostRow(rectangle_[2]) - 1,
                     holdHostColumn(rectangle_[1]) - 1, holdHostColumn(rectangle_[3]) - 1);
    });
}

void KovTermInterpreter::scrollRectangle(bool up) {
    const int firstRow = holdHostRow(rectangle_[0]) - 1;
    const int lastRow = holdHostRow(rectangle_[2]) - 1;
    const int firstColumn = holdHostColumn(rectangle_[1]) - 1;
    const int lastColumn = holdHostColumn(rectangle_[3]) - 1;
    if (up)
        model_.scrollRectangleUp(firstRow, lastRow, firstColumn, lastColumn);
    else
        model_.scrollRectangleDown(firstRow, lastRow, firstColumn, lastColumn);
}

}  // namespace kov::gc

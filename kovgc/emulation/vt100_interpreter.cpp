#include "kovgc/emulation/vt100_interpreter.h"

#include <algorithm>
#include <optional>

#include "kovgc/emulation/host_screen.h"
#include "kovgc/emulation/vt100_parameters.h"

namespace kov::gc {

namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kControlSequenceIntroducer = 0x9B;

// What the byte handler does with a byte when no sequence is being collected.
enum class ByteClass : std::uint8_t {
    Text, Escape, Introducer, Bell, Backspace, Tab, LineFeed, CarriageReturn, ShiftOut, ShiftIn, Ignored
};
using ByteClasses = std::array<ByteClass, 256>;

// A Kov-32 host's VT100: bytes from 32 up are text, 0x9B begins a sequence.
constexpr ByteClasses classifyBytes() {
    ByteClasses classes{};
    for (int byte = 0; byte < 256; ++byte) classes[byte] = byte > 31 ? ByteClass::Text : ByteClass::Ignored;
    classes[kEscape] = ByteClass::Escape;
    classes[kControlSequenceIntroducer] = ByteClass::Introducer;
    classes[7] = ByteClass::Bell;
    classes[8] = ByteClass::Backspace;
    classes[9] = ByteClass::Tab;
    classes[10] = ByteClass::LineFeed;
    classes[13] = ByteClass::CarriageReturn;
    return classes;
}
constexpr ByteClasses kByteClass = classifyBytes();

// A UTF-8 host: every byte from 0x80 up is part of a UTF-8 character (0x9B
// too); VT and FF are line feeds; SO and SI shift to G1 and G0.
constexpr ByteClasses classifyUtf8Bytes() {
    ByteClasses classes = classifyBytes();
    classes[kControlSequenceIntroducer] = ByteClass::Text;
    classes[11] = ByteClass::LineFeed;
    classes[12] = ByteClass::LineFeed;
    classes[14] = ByteClass::ShiftOut;
    classes[15] = ByteClass::ShiftIn;
    return classes;
}
constexpr ByteClasses kUtf8ByteClass = classifyUtf8Bytes();

// By the table in force: for a UTF-8 host 0x9B is text, not a sequence.
bool startsSequence(const ByteClasses& classes, std::uint8_t byte) {
    const ByteClass c = classes[byte];
    return c == ByteClass::Escape || c == ByteClass::Introducer;
}

// Tab stops every 8 columns: columns 9, 17, 25 ... (1-based).
constexpr int kTabInterval = 8;

// A sequence ends on a final character: one from 0x40 to 0x7E other than
// "[", or, unless it began with "[", also a digit or one of 0x3A-0x3F.
bool endsSequence(char character, char first) {
    const bool final = (character >= 0x30 && character <= 0x5A) || (character >= 0x5C && character <= 0x7E);
    return final && (character >= 0x40 || first != '[');
}

// ANSI colour numbers 0-7 (black, red, green, yellow, blue, magenta, cyan,
// white) as the display's colour indexes.
constexpr std::uint8_t kSgrColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int countOrOne(std::string_view parameters) {
    const int count = ParameterReader(parameters).nextOrZero();
    return count == 0 ? 1 : count;
}

// Glyphs are translated through this much room at a time.
constexpr std::size_t kTranslateChunk = 256;

}  // namespace

Vt100Interpreter::Vt100Interpreter(ScreenModel& model, EmulatorOutput& output) : model_(model), output_(output) {
    resetTabStops();
}

void Vt100Interpreter::setProfile(HostProfile profile) {
    profile_ = profile;
    decoder_ = {};
    autowrap_ = true;
    wrapPending_ = false;
    rendition_ = {};
    cursorKeysApplication_ = false;
    keypadApplication_ = false;
    bracketedPaste_ = false;
    insertMode_ = false;
    originMode_ = false;
    newLineMode_ = false;
    mouseTracking_ = MouseTracking::Off;
    mouseDecimal_ = false;
    skippingString_ = false;
    keepingString_ = false;
    runLength_ = 0;
    screenRowsSeen_ = 0;
    // Every session starts on the main screen.
    model_.showAlternateScreen(false);
}

int Vt100Interpreter::screenRows() const { return profile_ == HostProfile::Utf8 ? model_.rows() : kVt100Rows; }

int Vt100Interpreter::screenColumns() const {
    return profile_ == HostProfile::Utf8 ? model_.columns() : kVt100Columns;
}

void Vt100Interpreter::moveTo(int row, int column) {
    wrapPending_ = false;
    if (profile_ == HostProfile::Kov32) {
        placeCursor(model_, row, column);
        return;
    }
    model_.moveCursor(std::clamp(row, 1, screenRows()) - 1, std::clamp(column, 1, screenColumns()) - 1);
}

void Vt100Interpreter::moveToAddressed(int row, int column) {
    if (!originMode_) {
        moveTo(row, column);
        return;
    }
    moveTo(std::clamp(row + regionTop_ - 1, regionTop_, regionBottom_), column);
}

int Vt100Interpreter::addressedRow() const {
    const int row = cursorRowOf(model_);
    return originMode_ ? row - regionTop_ + 1 : row;
}

std::size_t Vt100Interpreter::feed(std::span<const std::uint8_t> bytes) {
    const bool utf8 = profile_ == HostProfile::Utf8;
    const ByteClasses& classes = utf8 ? kUtf8ByteClass : kByteClass;
    // A UTF-8 host's region follows the window's grid.
    if (utf8 && model_.rows() != screenRowsSeen_) {
        screenRowsSeen_ = model_.rows();
        regionTop_ = 1;
        regionBottom_ = screenRowsSeen_;
    }
    keepCursorOnScreen();
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t byte = bytes[at];
        if (skippingString_ && !collecting_) {
            at += skipString(bytes.subspan(at));
            continue;
        }
        if (utf8 && decoder_.pending() && (byte & 0xC0) != 0x80) {
            // A control or escape in the middle of a character breaks it.
            char32_t broken;
            if (classes[byte] != ByteClass::Text && decoder_.flush(broken)) {
                putCharacter(broken);
                flushText();
            }
        }
        if (collecting_) {
            ++at;
            collect(byte);
            if (model_.scrolledInBatch()) break;
            continue;
        }
        const ByteClass kind = classes[byte];
        if (kind == ByteClass::Escape || kind == ByteClass::Introducer) {
            ++at;
            startCollecting(kind == ByteClass::Introducer);
            continue;
        }
        if (printerController_) {
            const std::size_t from = at;
            while (at < bytes.size() && !startsSequence(classes, bytes[at])) ++at;
            const std::size_t printed = output_.print(bytes.subspan(from, at - from));
            // The printer ring is full: the rest waits for the printer.
            if (printed < at - from) return from + printed;
            continue;
        }
        if (kind == ByteClass::Text && utf8) {
            // The text runs up to the next control byte, which the writer finds.
            at += writeUtf8(bytes.subspan(at));
            // It stopped inside the text: a wrap scrolled.
            if (at < bytes.size() && classes[bytes[at]] == ByteClass::Text) break;
            continue;
        }
        if (kind == ByteClass::Text) {
            const std::size_t from = at;
            while (at < bytes.size() && classes[bytes[at]] == ByteClass::Text) ++at;
            writeText(bytes.subspan(from, at - from));
            continue;
        }
        ++at;
        control(byte);
        if (model_.scrolledInBatch()) break;
    }
    return at;
}

void Vt100Interpreter::writeText(std::span<const std::uint8_t> characters) {
    if (!sets_.translationActive()) {
        writeGlyphRun(model_, characters);
        return;
    }
    std::array<std::uint8_t, kTranslateChunk> glyphs;
    while (!characters.empty()) {
        const std::size_t count = std::min(characters.size(), glyphs.size());
        sets_.translate(characters.first(count), glyphs.data());
        writeGlyphRun(model_, std::span(glyphs.data(), count));
        characters = characters.subspan(count);
    }
}

void Vt100Interpreter::control(std::uint8_t byte) {
    const ByteClass kind = (profile_ == HostProfile::Utf8 ? kUtf8ByteClass : kByteClass)[byte];
    if (kind != ByteClass::Bell && kind != ByteClass::Ignored) wrapPending_ = false;
    switch (kind) {
    case ByteClass::Bell: model_.beep(); break;
    case ByteClass::CarriageReturn: model_.carriageReturn(); break;
    case ByteClass::Backspace: model_.backspace(); break;
    case ByteClass::Tab: tab(); break;
    case ByteClass::LineFeed:
        if (newLineMode_) model_.carriageReturn();
        lineFeed();
        break;
    case ByteClass::ShiftOut: sets_.lockGL(1); break;
    case ByteClass::ShiftIn: sets_.lockGL(0); break;
    default: break;  // the other controls are ignored
    }
}

// --- tab stops

void Vt100Interpreter::tab() {
    const int last = screenColumns() - 1;
    int column = model_.cursorColumn() + 1;
    while (column < last && !tabStops_.test(static_cast<std::size_t>(column))) ++column;
    model_.moveCursor(model_.cursorRow(), std::min(column, last));
}

void Vt100Interpreter::resetTabStops() {
    clearTabStop(3);
    for (int column = kTabInterval; column < kLineCells; column += kTabInterval) tabStops_.set(column);
}

void Vt100Interpreter::clearTabStop(int mode) {
    if (mode == 3) tabStops_.reset();
    else if (mode == 0) tabStops_.reset(static_cast<std::size_t>(model_.cursorColumn()));
}

// --- the collector

void Vt100Interpreter::startCollecting(bool withBracket) {
    collecting_ = true;
    collectedLength_ = 0;
    if (withBracket) collected_[collectedLength_++] = '[';
}

void Vt100Interpreter::collect(std::uint8_t byte) {
    const char character = static_cast<char>(byte & 0x7F);
    const std::size_t limit = profile_ == HostProfile::Utf8 ? kXtermCollectorLimit : kCollectorLimit;
    const bool kept = collectedLength_ < limit;
    if (kept) collected_[collectedLength_++] = character;
    if (!endsSequence(character, collected_[0])) return;
    collecting_ = false;
    dispatch(std::string_view(collected_.data(), collectedLength_), kept ? '\0' : character);
}

void Vt100Interpreter::dispatch(std::string_view collected, char droppedFinal) {
    const SequenceKey key(collected, droppedFinal);
    if (profile_ == HostProfile::Utf8) {
        // xterm's sequences with a private marker (ESC [ > 4 ; 2 m sets its
        // key modifiers, ESC [ > c asks for its version) are not the plain
        // ones of the same final: none is acted on here.
        if (collected.size() > 1 && collected[0] == '[' && (collected[1] == '<' || collected[1] == '=' || collected[1] == '>'))
            return;
        if (const SequenceEntry* entry = findXtermSequence(key.text())) {
            runXterm(*entry, collected.substr(1));
            return;
        }
    }
    if (const SequenceEntry* entry = findSequence(key.text())) run(*entry, collected.substr(1));
}

void Vt100Interpreter::run(const SequenceEntry& entry, std::string_view parameters) {
    switch (entry.action) {
    case Vt100Action::SetTabStop: tabStops_.set(static_cast<std::size_t>(model_.cursorColumn())); break;
    case Vt100Action::ClearTabStop: clearTabStop(ParameterReader(parameters).nextOrZero()); break;
    case Vt100Action::CursorUp: cursorUp(countOrOne(parameters)); break;
    case Vt100Action::CursorDown: cursorDown(countOrOne(parameters)); break;
    case Vt100Action::CursorRight: cursorRight(countOrOne(parameters)); break;
    case Vt100Action::CursorLeft: cursorLeft(countOrOne(parameters)); break;
    case Vt100Action::CursorPosition: cursorPosition(parameters); break;
    case Vt100Action::EraseInDisplay: eraseInDisplay(ParameterReader(parameters).nextOrZero()); break;
    case Vt100Action::EraseInLine: eraseInLine(ParameterReader(parameters).nextOrZero()); break;
    case Vt100Action::Index: index(); break;
    case Vt100Action::NextLine:
        wrapPending_ = false;
        model_.carriageReturn();
        // A UTF-8 host's next line scrolls the region as an index does.
        if (profile_ == HostProfile::Utf8) index();
        else model_.lineFeed();
        break;
    case Vt100Action::ReverseIndex: reverseIndex(); break;
    case Vt100Action::Designate: sets_.designate(entry.designator, entry.set); break;
    case Vt100Action::SingleShift: sets_.singleShift(entry.designator); break;
    case Vt100Action::LockGL: sets_.lockGL(entry.designator); break;
    case Vt100Action::LockGR: sets_.lockGR(entry.designator); break;
    case Vt100Action::SaveCursor: saved_ = currentCursor(); break;
    case Vt100Action::RestoreCursor: restoreCursor(); break;
    case Vt100Action::SelectGraphicRendition:
        if (profile_ == HostProfile::Utf8) xtermRendition(parameters);
        else selectGraphicRendition(parameters);
        break;
    case Vt100Action::ScrollRegion: scrollRegion(parameters); break;
    case Vt100Action::PrinterController: printerController_ = ParameterReader(parameters).nextOrZero() == 5; break;
    case Vt100Action::StatusReport: reply(kStatusReport); break;
    case Vt100Action::DeviceAttributes:
        // Only the primary request (no parameter or 0) is answered.
        if (parameters == "c" || parameters == "0c") reply(kDeviceAttributes);
        break;
    case Vt100Action::SetPrivateModes: setPrivateModes(parameters, true); break;
    case Vt100Action::ResetPrivateModes: setPrivateModes(parameters, false); break;
    case Vt100Action::Swallow: break;
    default: runXterm(entry, parameters); break;
    }
}

void Vt100Interpreter::reply(std::string_view text) {
    output_.reply(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// --- cursor movement (1-based)

void Vt100Interpreter::cursorUp(int count) {
    const int row = cursorRowOf(model_);
    const int stop = row >= regionTop_ ? regionTop_ : 1;
    moveTo(std::max(row - count, stop), cursorColumnOf(model_));
}

void Vt100Interpreter::cursorDown(int count) {
    const int row = cursorRowOf(model_);
    const int stop = row <= regionBottom_ ? regionBottom_ : screenRows();
    moveTo(std::min(row + count, stop), cursorColumnOf(model_));
}

void Vt100Interpreter::cursorRight(int count) {
    moveTo(cursorRowOf(model_), std::min(cursorColumnOf(model_) + count, screenColumns()));
}

void Vt100Interpreter::cursorLeft(int count) {
    moveTo(cursorRowOf(model_), std::max(cursorColumnOf(model_) - count, 1));
}

void Vt100Interpreter::cursorPosition(std::string_view parameters) {
    ParameterReader reader(parameters);
    const int row = reader.nextOrZero();
    const int column = reader.nextOrZero();
    if (profile_ == HostProfile::Utf8) {
        moveToAddressed(row, column);
        return;
    }
    moveTo(std::clamp(row, 1, screenRows()), std::clamp(column, 1, screenColumns()));
}

SavedCursor Vt100Interpreter::currentCursor() const {
    SavedCursor cursor;
    cursor.row = cursorRowOf(model_);
    cursor.column = cursorColumnOf(model_);
    cursor.attribute = attribute_;
    cursor.rendition = rendition_;
    cursor.originMode = originMode_;
    cursor.wrapPending = wrapPending_;
    cursor.sets = sets_;
    return cursor;
}

void Vt100Interpreter::restoreCursor() {
    attribute_ = saved_.attribute;
    if (profile_ != HostProfile::Utf8) {
        // The drawing colours follow at the next rendition change.
        moveTo(saved_.row, saved_.column);
        return;
    }
    rendition_ = saved_.rendition;
    showAttribute();
    sets_ = saved_.sets;
    originMode_ = saved_.originMode;
    // The row was kept as it stood on the screen; origin mode holds it
    // inside the region.
    if (originMode_) moveTo(std::clamp(saved_.row, regionTop_, regionBottom_), saved_.column);
    else moveTo(saved_.row, saved_.column);
    // The wrap waits only where it was pending: in the last column.
    wrapPending_ = saved_.wrapPending && model_.cursorColumn() == screenColumns() - 1;
}

// --- erasing

void Vt100Interpreter::eraseInDisplay(int mode) {
    wrapPending_ = false;
    switch (mode) {
    case 0: model_.clearToEndOfScreen(); break;
    case 1: {
        const int row = model_.cursorRow();
        if (row > 0) model_.clear(0, row - 1, 0, kLineCells - 1);
        model_.clear(row, row, 0, model_.cursorColumn());
        break;
    }
    case 2: model_.clearScreen(); break;
    case 3:
        // A UTF-8 host's "erase saved lines" (sent by clear): the scrollback.
        if (profile_ == HostProfile::Utf8) model_.forgetScrolledOffLines();
        break;
    default: break;
    }
}

void Vt100Interpreter::eraseInLine(int mode) {
    wrapPending_ = false;
    // A Kov-32 host's erasing to the start of the line or all of it (1, 2)
    // is consumed without effect.
    if (mode == 0) {
        model_.clearToEndOfLine();
    } else if (profile_ == HostProfile::Utf8 && (mode == 1 || mode == 2)) {
        const int row = model_.cursorRow();
        model_.clear(row, row, 0, mode == 1 ? model_.cursorColumn() : screenColumns() - 1);
    }
}

// --- line feeds and the scroll region

void Vt100Interpreter::lineFeed() {
    if (profile_ == HostProfile::Utf8) {
        // The region's bottom row scrolls the region; below it the cursor
        // goes down to the last row and no further.
        const int row = cursorRowOf(model_);
        if (row == regionBottom_) model_.scrollUp(regionTop_ - 1, regionBottom_ - 1);
        else if (row < screenRows()) model_.lineFeed();
        return;
    }
    if (regionBottom_ != screenRows() && cursorRowOf(model_) == regionBottom_) {
        model_.scrollUp(regionTop_ - 1, regionBottom_ - 1);
        return;
    }
    model_.lineFeed();
}

void Vt100Interpreter::index() {
    const int row = cursorRowOf(model_);
    wrapPending_ = false;
    if (row < regionBottom_) {
        moveTo(row + 1, cursorColumnOf(model_));
        return;
    }
    // A UTF-8 host's cursor below the region moves down to the last row
    // and scrolls nothing.
    if (profile_ == HostProfile::Utf8 && row > regionBottom_) {
        if (row < screenRows()) moveTo(row + 1, cursorColumnOf(model_));
        return;
    }
    // A Kov-32 host's VT100: with the region starting at the top, row 1
    // stays where it is.
    const int top = regionTop_ == 1 && profile_ == HostProfile::Kov32 ? 2 : regionTop_;
    model_.scrollUp(top - 1, regionBottom_ - 1);
}

void Vt100Interpreter::reverseIndex() {
    const int row = cursorRowOf(model_);
    wrapPending_ = false;
    if (row == regionTop_) {
        model_.scrollDown(regionTop_ - 1, regionBottom_ - 1);
        return;
    }
    if (row > 1) moveTo(row - 1, cursorColumnOf(model_));
}

void Vt100Interpreter::scrollRegion(std::string_view parameters) {
    if (profile_ == HostProfile::Utf8) {
        setScrollRegion(parameters);
        return;
    }
    ParameterReader reader(parameters);
    const int top = reader.nextOrZero();
    const int bottom = reader.nextOrZero();
    regionTop_ = top == 0 ? 1 : std::min(top, screenRows());
    regionBottom_ = bottom == 0 ? screenRows() : std::min(bottom, screenRows());
    if (regionBottom_ < regionTop_) regionTop_ = regionBottom_;
}

// --- select graphic rendition (ECMA-48 8.3.117)

void Vt100Interpreter::selectGraphicRendition(std::string_view parameters) {
    if (parameters == "m") {
        attribute_ = kInitialAttribute;
        model_.setAttribute(attribute_);
        return;
    }
    int attribute = attribute_;
    std::optional<int> foreground;
    std::optional<int> background;
    ParameterReader reader(parameters);
    while (const std::optional<int> parameter = reader.next()) {
        const int p = *parameter;
        if (p == 0) attribute = kInitialAttribute;
        else if (p == 1) attribute |= 0x08;
        else if (p == 5) attribute |= 0x80;
        else if (p == 7) attribute = 0x70;
        else if (p == 22) attribute &= ~0x08;
        else if (p == 25) attribute &= ~0x80;
        else if (p >= 30 && p <= 37) foreground = kSgrColours[p - 30];
        else if (p >= 40 && p <= 47) background = kSgrColours[p - 40];
    }
    if (foreground || background) {
        attribute = background.value_or(attribute >> 4 & 0x07) << 4 | foreground.value_or(attribute & 0x07) |
                    (attribute & 0x88);
    }
    attribute_ = static_cast<std::uint8_t>(attribute);
    model_.setAttribute(attribute_);
}

}  // namespace kov::gc

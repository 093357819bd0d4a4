// The VT100 screen as a UTF-8 host sees it: UTF-8 text with wide characters
// and automatic wrap, xterm's extra sequences and renditions, the real
// cursor position report. A Kov-32 host reaches only the private modes here,
// for bracketed paste.
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "common/cell_widget/cp437.h"
#include "kovgc/emulation/host_screen.h"
#include "kovgc/emulation/vt100_interpreter.h"
#include "kovgc/emulation/vt100_parameters.h"
#include "kovgc/emulation/xterm_palette.h"

namespace kov::gc {

namespace {

// ANSI colour numbers 0-7 as the display's colour indexes.
constexpr std::uint8_t kAnsiColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBrightForeground = 0x08;
constexpr int kBrightBackground = 0x80;

// Private modes this screen acts on.
constexpr int kModeCursorKeys = 1;
constexpr int kModeOrigin = 6;
constexpr int kModeAutowrap = 7;
constexpr int kModeCursorShown = 25;
constexpr int kModeAlternateScreen = 47;
constexpr int kModeAlternateScreenClear = 1047;
constexpr int kModeAlternateScreenCursor = 1049;
constexpr int kModeMouseClicks = 1000;
constexpr int kModeMouseDrags = 1002;
constexpr int kModeMouseMoves = 1003;
constexpr int kModeMouseDecimal = 1006;
// The ANSI modes this screen acts on.
constexpr int kModeInsert = 4;
constexpr int kModeNewLine = 20;

// Answers to a mode request (DECRQM): the mode is set, reset, or unknown.
constexpr int kModeIsSet = 1;
constexpr int kModeIsReset = 2;
constexpr int kModeUnknown = 0;

// For a UTF-8 host every byte from here up is text.
constexpr std::uint8_t kFirstText = 0x20;

constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kCancel = 0x18;
constexpr std::uint8_t kSubstitute = 0x1A;

// "[ ... b" repeats the last character at most this often.
constexpr int kRepeatLimit = kLineCells * kLineBuffers;

int countOrOne(std::string_view parameters) {
    const int count = ParameterReader(parameters).nextOrZero();
    return count == 0 ? 1 : count;
}

}  // namespace

// --- text

std::size_t Vt100Interpreter::writeUtf8(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Characters the character sets leave as they are (ASCII through an
        // ASCII set, and all the rest) go in runs.
        if (!decoder_.pending() && !wrapPending_ && sets_.printableAsciiShowsItself()) {
            at += takeWholeCharacters(bytes.subspan(at));
            if (at == bytes.size()) break;
        }
        if (bytes[at] < kFirstText) break;
        // What a run cannot take goes through the decoder a byte at a time.
        char32_t decoded[2];
        const int count = decoder_.feed(bytes[at++], decoded);
        for (int i = 0; i < count; ++i) putCharacter(decoded[i]);
        // A wrap scrolled: the data path ends the batch before going on.
        if (model_.scrolledInBatch()) break;
    }
    flushText();
    return at;
}

std::size_t Vt100Interpreter::takeWholeCharacters(std::span<const std::uint8_t> bytes) {
    // Whole characters short of the last column, where wrapping is decided,
    // join the run as putCharacter would add them one by one. The run's
    // length and the last character are kept in locals while it grows.
    const int room = screenColumns() - 1 - model_.cursorColumn();
    const char32_t marks = rendition_.marks;
    int length = runLength_;
    char32_t last = lastCharacter_;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t byte = bytes[at];
        if (byte >= 0x20 && byte < 0x7F) {
            if (length >= room) break;
            runGlyphs_[static_cast<std::size_t>(length)] = byte;
            runText_[static_cast<std::size_t>(length)] = marks ? byte | marks : 0;
            ++length;
            last = byte;
            ++at;
            continue;
        }
        // A control byte ends the text; DEL and what is not a whole
        // character are left to the decoder.
        if (byte < 0x80) break;
        char32_t codePoint;
        const int taken = decodeWhole(bytes.subspan(at), codePoint);
        if (taken == 0) break;
        const int width = cellWidth(codePoint);
        if (width > 0) {
            if (length + width > room) break;
            runGlyphs_[static_cast<std::size_t>(length)] = nearestGlyph(codePoint);
            runText_[static_cast<std::size_t>(length)] = codePoint | marks;
            if (width == 2) {
                runGlyphs_[static_cast<std::size_t>(length + 1)] = kBlank;
                runText_[static_cast<std::size_t>(length + 1)] = cell_text::kWideRight;
            }
            length += width;
            last = codePoint;
        }
        at += static_cast<std::size_t>(taken);
    }
    runLength_ = length;
    lastCharacter_ = last;
    return at;
}

void Vt100Interpreter::putCharacter(char32_t codePoint) {
    const int width = cellWidth(codePoint);
    if (width == 0) return;
    // ASCII through the character sets (DEC special graphics for line drawing).
    if (codePoint < 0x80 && sets_.translationActive()) {
        const std::uint8_t glyph = sets_.translate(static_cast<std::uint8_t>(codePoint));
        if (glyph != codePoint) codePoint = cells::kCp437ToUnicode[glyph];
    }
    lastCharacter_ = codePoint;
    const int columns = screenColumns();
    if (wrapPending_) {
        flushText();
        wrapPending_ = false;
        if (autowrap_) {
            model_.markRowContinued(model_.cursorColumn() + 1);
            model_.carriageReturn();
            lineFeed();
        }
    }
    int column = model_.cursorColumn() + runLength_;
    if (column + width > columns) {
        flushText();
        if (autowrap_ && (column >= columns || width == 2)) {
            // A wide character does not fit in the last column: it goes to the next line.
            model_.markRowContinued(std::min(column, columns));
            model_.carriageReturn();
            lineFeed();
            column = 0;
        } else {
            column = std::max(columns - width, 0);
            model_.moveCursor(model_.cursorRow(), column);
        }
    }
    const bool plain = codePoint >= 0x20 && codePoint < 0x7F && rendition_.marks == 0;
    runGlyphs_[runLength_] = nearestGlyph(codePoint);
    runText_[runLength_] = plain ? 0 : codePoint | rendition_.marks;
    ++runLength_;
    if (width == 2) {
        runGlyphs_[runLength_] = kBlank;
        runText_[runLength_] = cell_text::kWideRight;
        ++runLength_;
    }
    if (column + width >= columns) {
        flushText();
        model_.moveCursor(model_.cursorRow(), columns - 1);
        wrapPending_ = true;
    }
}

void Vt100Interpreter::flushText() {
    if (runLength_ == 0) return;
    const auto count = static_cast<std::size_t>(runLength_);
    runLength_ = 0;
    if (insertMode_) model_.insertBlanks(static_cast<int>(count));
    model_.writeText(std::span(runGlyphs_).first(count), std::span(runText_).first(count));
}

std::size_t Vt100Interpreter::skipString(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t byte = bytes[at];
        if (byte == kEscape) {
            // ESC \ ends it; the byte handler collects the ESC.
            endString(true);
            return at;
        }
        ++at;
        if (byte == kBell || byte == kCancel || byte == kSubstitute) {
            // CAN and SUB cancel the string.
            endString(byte == kBell);
            return at;
        }
        if (keepingString_ && stringText_.size() < kTitleLimit && byte >= 0x20 && byte != 0x7F)
            stringText_.push_back(static_cast<char>(byte));
    }
    return at;
}

// "0;text" and "2;text" name the window; the other commands (colours, the
// icon's name, the clipboard) are left alone.
void Vt100Interpreter::endString(bool complete) {
    skippingString_ = false;
    if (!std::exchange(keepingString_, false) || !complete) return;
    const std::string_view text = stringText_;
    if (text.starts_with("0;") || text.starts_with("2;")) output_.hostTitle(text.substr(2));
}

// --- sequences

void Vt100Interpreter::runXterm(const SequenceEntry& entry, std::string_view parameters) {
    const int row = cursorRowOf(model_);
    wrapPending_ = false;
    switch (entry.action) {
    case Vt100Action::CursorColumn: moveTo(row, countOrOne(parameters)); break;
    case Vt100Action::CursorRow: moveToAddressed(countOrOne(parameters), cursorColumnOf(model_)); break;
    // Down or up as CUD and CUU go, then to the first column.
    case Vt100Action::CursorNextLine:
        cursorDown(countOrOne(parameters));
        moveTo(cursorRowOf(model_), 1);
        break;
    case Vt100Action::CursorPreviousLine:
        cursorUp(countOrOne(parameters));
        moveTo(cursorRowOf(model_), 1);
        break;
    case Vt100Action::InsertLines:
    case Vt100Action::DeleteLines:
        // Inside the scroll region only, from the cursor's row down.
        if (row < regionTop_ || row > regionBottom_) break;
        for (int n = std::min(countOrOne(parameters), regionBottom_ - row + 1); n > 0; --n) {
            if (entry.action == Vt100Action::InsertLines) model_.scrollDown(row - 1, regionBottom_ - 1);
            else model_.scrollUp(row - 1, regionBottom_ - 1);
        }
        moveTo(row, 1);
        break;
    case Vt100Action::InsertCharacters: model_.insertBlanks(countOrOne(parameters)); break;
    case Vt100Action::DeleteCharacters: model_.deleteCells(countOrOne(parameters)); break;
    case Vt100Action::EraseCharacters: {
        const int from = model_.cursorColumn();
        model_.clear(model_.cursorRow(), model_.cursorRow(), from,
                     std::min(from + countOrOne(parameters), screenColumns()) - 1);
        break;
    }
    case Vt100Action::ScrollUpLines: scrollLines(countOrOne(parameters), true); break;
    case Vt100Action::ScrollDownLines: scrollLines(countOrOne(parameters), false); break;
    case Vt100Action::RepeatCharacter: {
        const int count = std::min(countOrOne(parameters), kRepeatLimit);
        for (int n = 0; n < count; ++n) putCharacter(lastCharacter_);
        flushText();
        break;
    }
    case Vt100Action::KeypadApplication: keypadApplication_ = true; break;
    case Vt100Action::KeypadNumeric: keypadApplication_ = false; break;
    case Vt100Action::PositionReport: {
        const int request = ParameterReader(parameters).nextOrZero();
        if (request == 6) {
            reply("\x1b[" + std::to_string(addressedRow()) + ";" + std::to_string(cursorColumnOf(model_)) + "R");
        } else if (request == 5) {
            reply("\x1b[0n");
        }
        break;
    }
    case Vt100Action::ControlString:
        skippingString_ = true;
        keepingString_ = entry.key == "]";
        stringText_.clear();
        break;
    case Vt100Action::SetModes: setModes(parameters, true); break;
    case Vt100Action::ResetModes: setModes(parameters, false); break;
    case Vt100Action::ForwardTabs:
        for (int n = std::min(countOrOne(parameters), screenColumns()); n > 0; --n) tab();
        break;
    case Vt100Action::BackwardTabs: tabBackward(countOrOne(parameters)); break;
    case Vt100Action::FullReset: fullReset(); break;
    case Vt100Action::SoftReset: softReset(); break;
    case Vt100Action::ScreenAlignment: screenAlignment(); break;
    case Vt100Action::ReportMode: reportMode(parameters, false); break;
    case Vt100Action::ReportPrivateMode: reportMode(parameters, true); break;
    default: run(entry, parameters); break;
    }
}

void Vt100Interpreter::scrollLines(int count, bool up) {
    for (int n = std::min(count, regionBottom_ - regionTop_ + 1); n > 0; --n) {
        if (up) model_.scrollUp(regionTop_ - 1, regionBottom_ - 1);
        else model_.scrollDown(regionTop_ - 1, regionBottom_ - 1);
    }
}

void Vt100Interpreter::keepCursorOnScreen() {
    if (profile_ != HostProfile::Utf8) return;
    const int row = model_.cursorRow();
    const int column = model_.cursorColumn();
    if (row < model_.rows() && column < model_.columns()) return;
    wrapPending_ = false;
    model_.moveCursor(std::min(row, model_.rows() - 1), std::min(column, model_.columns() - 1));
}

void Vt100Interpreter::setModes(std::string_view parameters, bool on) {
    ParameterReader reader(parameters);
    while (const std::optional<int> mode = reader.next()) {
        if (*mode == kModeInsert) insertMode_ = on;
        if (*mode == kModeNewLine) newLineMode_ = on;
    }
}

void Vt100Interpreter::reportMode(std::string_view parameters, bool privateMode) {
    const int mode = ParameterReader(parameters).nextOrZero();
    std::optional<bool> set;
    if (!privateMode) {
        if (mode == kModeInsert) set = insertMode_;
        else if (mode == kModeNewLine) set = newLineMode_;
    } else {
        switch (mode) {
        case kModeCursorKeys: set = cursorKeysApplication_; break;
        case kModeOrigin: set = originMode_; break;
        case kModeAutowrap: set = autowrap_; break;
        case kModeCursorShown: set = model_.cursorShown(); break;
        case kModeAlternateScreen:
        case kModeAlternateScreenClear:
        case kModeAlternateScreenCursor: set = model_.alternateScreenShown(); break;
        case kModeMouseClicks: set = mouseTracking_ == MouseTracking::Clicks; break;
        case kModeMouseDrags: set = mouseTracking_ == MouseTracking::Drags; break;
        case kModeMouseMoves: set = mouseTracking_ == MouseTracking::Moves; break;
        case kModeMouseDecimal: set = mouseDecimal_; break;
        case kBracketedPasteMode: set = bracketedPaste_; break;
        default: break;
        }
    }
    const int state = !set ? kModeUnknown : *set ? kModeIsSet : kModeIsReset;
    reply(std::string("\x1b[") + (privateMode ? "?" : "") + std::to_string(mode) + ";" + std::to_string(state) + "$y");
}

// xterm's DECSTBM: a region of fewer than two rows is ignored; a region set
// moves the cursor home (the region's top in origin mode).
void Vt100Interpreter::setScrollRegion(std::string_view parameters) {
    ParameterReader reader(parameters);
    const int top = std::max(reader.nextOrZero(), 1);
    const int given = reader.nextOrZero();
    const int bottom = given == 0 ? screenRows() : std::min(given, screenRows());
    if (bottom <= top) return;
    regionTop_ = top;
    regionBottom_ = bottom;
    moveToAddressed(1, 1);
}

void Vt100Interpreter::tabBackward(int count) {
    int column = model_.cursorColumn();
    for (; count > 0 && column > 0; --count) {
        --column;
        while (column > 0 && !tabStops_.test(static_cast<std::size_t>(column))) --column;
    }
    model_.moveCursor(model_.cursorRow(), column);
}

void Vt100Interpreter::fullReset() {
    flushText();
    setProfile(profile_);
    sets_ = {};
    attribute_ = kInitialAttribute;
    showAttribute();
    saved_ = {};
    resetTabStops();
    regionTop_ = 1;
    regionBottom_ = screenRows();
    model_.setCursorShown(true);
    model_.clearScreen();
    moveTo(1, 1);
}

void Vt100Interpreter::softReset() {
    flushText();
    wrapPending_ = false;
    insertMode_ = false;
    originMode_ = false;
    autowrap_ = true;
    cursorKeysApplication_ = false;
    keypadApplication_ = false;
    model_.setCursorShown(true);
    regionTop_ = 1;
    regionBottom_ = screenRows();
    sets_ = {};
    attribute_ = kInitialAttribute;
    rendition_ = {};
    showAttribute();
    saved_ = {};
}

void Vt100Interpreter::screenAlignment() {
    flushText();
    regionTop_ = 1;
    regionBottom_ = screenRows();
    originMode_ = false;
    std::array<std::uint8_t, kLineCells> letters;
    letters.fill('E');
    const auto columns = static_cast<std::size_t>(screenColumns());
    for (int row = 0; row < screenRows(); ++row) {
        model_.moveCursor(row, 0);
        model_.write(std::span(letters).first(columns));
    }
    moveTo(1, 1);
}

// Both profiles follow bracketed paste; a Kov-32 host's other modes are
// consumed without effect.
void Vt100Interpreter::setPrivateModes(std::string_view parameters, bool on) {
    ParameterReader reader(parameters);
    while (const std::optional<int> mode = reader.next()) {
        if (*mode == kBracketedPasteMode) bracketedPaste_ = on;
        if (profile_ != HostProfile::Utf8) continue;
        switch (*mode) {
        case kModeCursorKeys: cursorKeysApplication_ = on; break;
        case kModeOrigin:
            // Either way the cursor goes home.
            originMode_ = on;
            wrapPending_ = false;
            moveToAddressed(1, 1);
            break;
        case kModeAutowrap: autowrap_ = on; break;
        case kModeCursorShown: model_.setCursorShown(on); break;
        case kModeMouseClicks: mouseTracking_ = on ? MouseTracking::Clicks : MouseTracking::Off; break;
        case kModeMouseDrags: mouseTracking_ = on ? MouseTracking::Drags : MouseTracking::Off; break;
        case kModeMouseMoves: mouseTracking_ = on ? MouseTracking::Moves : MouseTracking::Off; break;
        case kModeMouseDecimal: mouseDecimal_ = on; break;
        case kModeAlternateScreen:
        case kModeAlternateScreenClear:
        case kModeAlternateScreenCursor: switchScreen(*mode, on); break;
        default: break;
        }
    }
}

// 47 only switches. 1047 also clears the alternate screen on leaving it, so
// the next program starts on a clean one. 1049 saves the cursor as ESC 7
// does and enters a cleared alternate screen; leaving restores that cursor
// as ESC 8 does, on the main screen as it was, whatever the program saved
// with ESC 7 meanwhile.
void Vt100Interpreter::switchScreen(int mode, bool alternate) {
    wrapPending_ = false;
    if (alternate) {
        if (mode == kModeAlternateScreenCursor)
            saved_ = mainScreenCursor_ = currentCursor();
        model_.showAlternateScreen(true);
        if (mode == kModeAlternateScreenCursor) model_.clearScreen();
        return;
    }
    if (mode == kModeAlternateScreenClear && model_.alternateScreenShown()) model_.clearScreen();
    model_.showAlternateScreen(false);
    if (mode == kModeAlternateScreenCursor) {
        saved_ = mainScreenCursor_;
        restoreCursor();
    }
}

// --- renditions: the colours as a Kov-32 host has them, plus the default
// colours and the bright ones; 38 and 48 (256 and 24-bit colours, with ";"
// or ":" between their parts) shown as themselves, skipped whole when their
// values are missing or out of range; reverse video, dim, hidden; the marks
// of underline (single and double), italics and strikethrough.

namespace {

// The colour after 38 or 48: 5;index or 2;red;green;blue, or the same
// with ":" (2:space:red:green:blue, the colour space empty or given).
struct ExtendedColour {
    std::optional<BasicColour> basic;  // palette index 0-15
    Rgb rgb = 0;                       // otherwise
};

std::optional<ExtendedColour> extendedColour(ParameterReader& reader) {
    const int form = reader.nextOrZero();
    const bool parts = reader.separator() == ':';
    if (form == 5) {
        const std::optional<int> index = reader.next();
        if (!index || *index < 0 || *index > 255) return std::nullopt;
        if (*index < 16) return ExtendedColour{*index};
        return ExtendedColour{std::nullopt, *paletteColour(*index)};
    }
    if (form != 2) return std::nullopt;
    int values[4] = {};
    int count = 0;
    while (count < (parts ? 4 : 3)) {
        const std::optional<int> value = reader.next();
        if (!value) break;
        values[count++] = *value;
        if (parts && reader.separator() != ':') break;
    }
    if (count < 3) return std::nullopt;
    // With four parts the first names the colour space, which says nothing here.
    const int* components = values + (count - 3);
    auto component = [&](int i) { return std::clamp(components[i], 0, 255); };
    return ExtendedColour{std::nullopt, rgb(component(0), component(1), component(2))};
}

// The plain rendition that gives the same colour: 30-37/90-97 for the
// foreground, 40-47/100-107 for the background.
int basicRendition(bool foreground, BasicColour colour) {
    const int normal = foreground ? 30 : 40;
    return colour < 8 ? normal + colour : normal + 60 + colour - 8;
}

// A dim colour: two thirds of the way from the background to it.
Rgb dimmed(Rgb colour, Rgb background) {
    Rgb result = 0;
    for (int component = 0; component < 3; ++component) {
        const int mixed = (2 * componentOf(colour, component) + componentOf(background, component)) / 3;
        result |= static_cast<Rgb>(mixed) << (8 * component);
    }
    return result;
}

}  // namespace

void Vt100Interpreter::xtermRendition(std::string_view parameters) {
    int attribute = attribute_;
    ParameterReader reader(parameters);
    std::optional<int> parameter = reader.next();
    if (!parameter) parameter = 0;
    for (; parameter; parameter = reader.next()) {
        int p = *parameter;
        if (p == 38 || p == 48) {
            const std::optional<ExtendedColour> colour = extendedColour(reader);
            if (!colour) continue;
            std::optional<Rgb>& plane = p == 38 ? rendition_.foreground : rendition_.background;
            if (!colour->basic) {
                plane = colour->rgb;
                continue;
            }
            p = basicRendition(p == 38, *colour->basic);
        }
        applyRendition(p, attribute);
    }
    attribute_ = static_cast<std::uint8_t>(attribute);
    showAttribute();
}

void Vt100Interpreter::applyRendition(int p, int& attribute) {
    XtermRendition& r = rendition_;
    switch (p) {
    case 0:
        attribute = kInitialAttribute;
        r = {};
        return;
    case 1: attribute |= kBrightForeground; return;
    case 2: r.dim = true; return;
    case 3: r.marks |= cell_text::kItalic; return;
    case 4: r.marks = (r.marks & ~cell_text::kDoubleUnderline) | cell_text::kUnderline; return;
    case 5: attribute |= kBrightBackground; return;
    case 7: r.reverse = true; return;
    case 8: r.hidden = true; return;
    case 9: r.marks |= cell_text::kStrikethrough; return;
    case 21: r.marks = (r.marks & ~cell_text::kUnderline) | cell_text::kDoubleUnderline; return;
    case 22:
        attribute &= ~kBrightForeground;
        r.dim = false;
        return;
    case 23: r.marks &= ~cell_text::kItalic; return;
    case 24: r.marks &= ~(cell_text::kUnderline | cell_text::kDoubleUnderline); return;
    case 25: attribute &= ~kBrightBackground; return;
    case 27: r.reverse = false; return;
    case 28: r.hidden = false; return;
    case 29: r.marks &= ~cell_text::kStrikethrough; return;
    case 39:
        attribute = (attribute & ~0x07) | (kInitialAttribute & 0x07);
        r.foreground.reset();
        return;
    case 49:
        attribute &= ~0x70;
        r.background.reset();
        return;
    default: break;
    }
    if (p >= 30 && p <= 37) {
        attribute = (attribute & ~0x07) | kAnsiColours[p - 30];
        r.foreground.reset();
    } else if (p >= 40 && p <= 47) {
        attribute = (attribute & ~0x70) | kAnsiColours[p - 40] << 4;
        r.background.reset();
    } else if (p >= 90 && p <= 97) {
        attribute = (attribute & ~0x07) | kAnsiColours[p - 90] | kBrightForeground;
        r.foreground.reset();
    } else if (p >= 100 && p <= 107) {
        attribute = (attribute & ~0x70) | kAnsiColours[p - 100] << 4 | kBrightBackground;
        r.background.reset();
    }
}

void Vt100Interpreter::showAttribute() {
    const bool extended = rendition_.foreground || rendition_.background || rendition_.dim || rendition_.hidden;
    if (!extended) {
        // Reverse video swaps the colour indexes, brightness included.
        const std::uint8_t shown =
            rendition_.reverse ? static_cast<std::uint8_t>((attribute_ & 0x0F) << 4 | attribute_ >> 4) : attribute_;
        model_.setAttribute(shown);
        return;
    }
    const ColourTables& tables = model_.colourTables();
    // The colours as the two planes have them, then reverse video swaps them.
    Rgb foreground = rendition_.foreground.value_or(tables.foreground[attribute_ & 0x0F]);
    Rgb background = rendition_.background.value_or(tables.background[attribute_ >> 4]);
    if (rendition_.reverse) std::swap(foreground, background);
    if (rendition_.dim) foreground = dimmed(foreground, background);
    if (rendition_.hidden) foreground = background;
    model_.setAttribute(attribute_);
    model_.setColours(foreground, background);
}

}  // namespace kov::gc

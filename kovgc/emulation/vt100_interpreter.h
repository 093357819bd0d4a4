// The VT100 screen language of Telnet mode: printable characters through the
// character sets onto the screen model, the control characters BEL, BS, LF
// and CR, and escape and control sequences collected and looked up in the
// dispatch tables. Replies and printer bytes leave through EmulatorOutput.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kovgc/emulation/character_sets.h"
#include "kovgc/emulation/emulator_output.h"
#include "kovgc/emulation/host_profile.h"
#include "kovgc/emulation/mouse_report.h"
#include "kovgc/emulation/screen_model.h"
#include "kovgc/emulation/utf8_text.h"
#include "kovgc/emulation/vt100_sequences.h"

namespace kov::gc {

// The terminal's answers, fixed texts.
inline constexpr std::string_view kStatusReport = "\x1b[000;000R";
inline constexpr std::string_view kDeviceAttributes = "\x1b[?1;2c";

// Cursor movement clamps: the host's VT100 screen is 25 x 80.
inline constexpr int kVt100Rows = 25;
inline constexpr int kVt100Columns = 80;

// A window title longer than this is cut.
inline constexpr std::size_t kTitleLimit = 256;

// ESC [ ? 2004 h: the host wants pasted text between ESC [ 200 ~ and ESC [ 201 ~.
inline constexpr int kBracketedPasteMode = 2004;

// A UTF-8 host's renditions beyond the attribute byte.
struct XtermRendition {
    // The cell_text marks its text gets: underlined once or twice, italic,
    // struck through.
    char32_t marks = 0;
    bool reverse = false;
    bool dim = false;
    bool hidden = false;
    // A colour beyond the sixteen basic ones (256-colour or 24-bit), shown
    // as itself; none: the attribute's colour.
    std::optional<Rgb> foreground;
    std::optional<Rgb> background;
};

// What ESC 7 keeps. A Kov-32 host's VT100 keeps the position and the
// attribute; a UTF-8 host's, as xterm's DECSC, also the renditions, the
// character sets, origin mode and a pending wrap.
struct SavedCursor {
    int row = 1;
    int column = 1;
    std::uint8_t attribute = kInitialAttribute;
    XtermRendition rendition;
    bool originMode = false;
    bool wrapPending = false;
    CharacterSets sets;
};

class Vt100Interpreter {
public:
    Vt100Interpreter(ScreenModel& model, EmulatorOutput& output);
    Vt100Interpreter(const Vt100Interpreter&) = delete;
    Vt100Interpreter& operator=(const Vt100Interpreter&) = delete;

    // Interprets bytes in order. Inside a batch it stops after the byte whose
    // operation scrolled the screen (the data path then ends the batch), and
    // in printer-controller mode at a byte the printer ring has no room for;
    // returns how many bytes it took.
    std::size_t feed(std::span<const std::uint8_t> bytes);

    // The host's profile: a Kov-32 host gets the VT100 as the Kov-32 knows
    // it; a UTF-8 host the xterm-like screen. Set before connecting.
    void setProfile(HostProfile profile);
    HostProfile profile() const { return profile_; }

    // The host's switches that the keyboard and the paste follow. A Kov-32
    // host's keypad is always in application mode, as its VT100 has it.
    bool cursorKeysApplication() const { return cursorKeysApplication_; }
    bool keypadApplication() const { return profile_ == HostProfile::Kov32 || keypadApplication_; }
    bool autowrap() const { return profile_ == HostProfile::Utf8 && autowrap_; }
    // What a UTF-8 host asked to hear of the mouse, and in which form.
    MouseTracking mouseTracking() const { return mouseTracking_; }
    bool mouseDecimal() const { return mouseDecimal_; }
    // Tab stops, by 0-based column.
    const std::bitset<kLineCells>& tabStops() const { return tabStops_; }
    void feed(std::uint8_t byte) { feed(std::span<const std::uint8_t>(&byte, 1)); }
    // A UTF-8 host's screen is the window's grid: after the grid shrank,
    // the cursor moves onto what is left of it.
    void keepCursorOnScreen();

    // A sequence is being collected: every byte goes to the collector.
    bool collecting() const { return collecting_; }

    std::uint8_t attribute() const { return attribute_; }
    int regionTop() const { return regionTop_; }
    int regionBottom() const { return regionBottom_; }
    bool printerController() const { return printerController_; }
    bool bracketedPaste() const { return bracketedPaste_; }
    // A UTF-8 host's origin mode: rows are counted from the region's top.
    bool originMode() const { return originMode_; }
    // A UTF-8 host's new line mode: a line feed also returns, and Return
    // sends CR LF.
    bool newLineMode() const { return newLineMode_; }
    const CharacterSets& characterSets() const { return sets_; }
    const SavedCursor& savedCursor() const { return saved_; }

private:
    void startCollecting(bool withBracket);
    // Stores one byte; dispatches when it completes the sequence.
    void collect(std::uint8_t byte);
    void dispatch(std::string_view collected, char droppedFinal);
    void run(const SequenceEntry& entry, std::string_view parameters);
    void control(std::uint8_t byte);
    void writeText(std::span<const std::uint8_t> characters);
    // The screen the host addresses: 25 x 80 for a Kov-32 host, the
    // window's grid for a UTF-8 host.
    int screenRows() const;
    int screenColumns() const;
    // Moves to a 1-based position held inside that screen.
    void moveTo(int row, int column);
    // An absolute move as the host means it: in origin mode the row counts
    // from the region's top and stays inside the region.
    void moveToAddressed(int row, int column);
    // The cursor's row as the host counts it (from the region's top in
    // origin mode).
    int addressedRow() const;
    void tab();
    void clearTabStop(int mode);
    void resetTabStops();

    // --- a UTF-8 host's screen (vt100_xterm.cpp)
    // Decodes and writes text up to the next control byte; stops after a
    // character whose wrap scrolled the screen inside a batch. Returns how
    // many bytes it took.
    std::size_t writeUtf8(std::span<const std::uint8_t> bytes);
    // Adds the whole characters that fit before the last column to the run
    // of cells, as putCharacter would; returns how many bytes it took.
    std::size_t takeWholeCharacters(std::span<const std::uint8_t> bytes);
    void putCharacter(char32_t codePoint);
    void flushText();
    void runXterm(const SequenceEntry& entry, std::string_view parameters);
    void xtermRendition(std::string_view parameters);
    // One plain rendition parameter (no extended colour).
    void applyRendition(int parameter, int& attribute);
    void showAttribute();
    void scrollLines(int count, bool up);
    // ESC [ ... h/l: the ANSI modes this screen follows (insert mode).
    void setModes(std::string_view parameters, bool on);
    void tabBackward(int count);
    // ESC c: the screen, the modes, the colours and the tab stops as at the start.
    void fullReset();
    // ESC [ ! p: the modes, the region, the renditions and the saved cursor
    // as at the start; the screen and the cursor stay.
    void softReset();
    // ESC # 8: the screen filled with "E", the region the whole screen.
    void screenAlignment();
    // What ESC 7 keeps (a Kov-32 host's ESC 8 reads only the position and
    // the attribute of it).
    SavedCursor currentCursor() const;
    void restoreCursor();
    void setScrollRegion(std::string_view parameters);
    // ESC [ ? n $ p and ESC [ n $ p: whether a mode is set, reset or unknown.
    void reportMode(std::string_view parameters, bool privateMode);
    // Skips a control string's text, keeping an operating system command's
    // for the window title; returns how many bytes it took.
    std::size_t skipString(std::span<const std::uint8_t> bytes);
    void endString(bool complete);

    void cursorUp(int count);
    void cursorDown(int count);
    void cursorRight(int count);
    void cursorLeft(int count);
    void cursorPosition(std::string_view parameters);
    void eraseInDisplay(int mode);
    void eraseInLine(int mode);
    void lineFeed();
    void index();
    void reverseIndex();
    void selectGraphicRendition(std::string_view parameters);
    void scrollRegion(std::string_view parameters);
    // The private modes this terminal follows; others are consumed.
    void setPrivateModes(std::string_view parameters, bool on);
    // A UTF-8 host's alternate screen modes (47, 1047, 1049).
    void switchScreen(int mode, bool alternate);
    void reply(std::string_view text);

    ScreenModel& model_;
    EmulatorOutput& output_;
    HostProfile profile_ = HostProfile::Kov32;
    CharacterSets sets_;
    std::uint8_t attribute_ = kInitialAttribute;
    SavedCursor saved_;
    int regionTop_ = 1;
    int regionBottom_ = kVt100Rows;
    bool printerController_ = false;
    std::bitset<kLineCells> tabStops_;

    // A UTF-8 host's screen.
    Utf8Decoder decoder_;
    bool autowrap_ = true;
    // The last column was written; the next character goes to the next line.
    bool wrapPending_ = false;
    XtermRendition rendition_;
    bool cursorKeysApplication_ = false;
    bool keypadApplication_ = false;
    bool bracketedPaste_ = false;
    // Text pushes the rest of the line right instead of writing over it.
    bool insertMode_ = false;
    bool originMode_ = false;
    bool newLineMode_ = false;
    MouseTracking mouseTracking_ = MouseTracking::Off;
    bool mouseDecimal_ = false;
    bool skippingString_ = false;
    // The text of the operating system command being skipped, held to
    // kTitleLimit bytes; only commands are kept, other strings are not.
    bool keepingString_ = false;
    std::string stringText_;
    // The main screen's cursor, saved on entering the alternate screen by 1049.
    SavedCursor mainScreenCursor_;
    char32_t lastCharacter_ = ' ';
    int screenRowsSeen_ = 0;
    // Cells decoded but not yet written, from the cursor on.
    std::array<std::uint8_t, kLineCells> runGlyphs_{};
    std::array<char32_t, kLineCells> runText_{};
    int runLength_ = 0;

    bool collecting_ = false;
    std::array<char, kXtermCollectorLimit> collected_{};
    std::size_t collectedLength_ = 0;
};

}  // namespace kov::gc

// The VT100 screen language of Telnet mode: printable characters through the
// character sets onto the screen model, the control characters BEL, BS, LF
// and CR, and escape and control sequences collected and looked up in the
// dispatch tables. Replies and printer bytes leave through EmulatorOutput.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "kovgc/emulation/character_sets.h"
#include "kovgc/emulation/emulator_output.h"
#include "kovgc/emulation/host_profile.h"
#include "kovgc/emulation/screen_model.h"
#include "kovgc/emulation/vt100_sequences.h"

namespace kov::gc {

// The terminal's answers, fixed texts.
inline constexpr std::string_view kStatusReport = "\x1b[000;000R";
inline constexpr std::string_view kDeviceAttributes = "\x1b[?1;2c";

// Cursor movement clamps: the host's VT100 screen is 25 x 80.
inline constexpr int kVt100Rows = 25;
inline constexpr int kVt100Columns = 80;

struct SavedCursor {
    int row = 1;
    int column = 1;
    std::uint8_t attribute = kInitialAttribute;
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
    void feed(std::uint8_t byte) { feed(std::span<const std::uint8_t>(&byte, 1)); }

    // A sequence is being collected: every byte goes to the collector.
    bool collecting() const { return collecting_; }

    std::uint8_t attribute() const { return attribute_; }
    int regionTop() const { return regionTop_; }
    int regionBottom() const { return regionBottom_; }
    bool printerController() const { return printerController_; }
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

    bool collecting_ = false;
    std::array<char, kCollectorLimit> collected_{};
    std::size_t collectedLength_ = 0;
};

}  // namespace kov::gc

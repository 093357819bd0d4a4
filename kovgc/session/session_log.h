// The session log: a copy of every byte taken from the receive ring, link
// bytes included, in "Session.log" in the install directory. Bytes gather in
// a 512-byte buffer that goes to the file as one block when full, and on
// closing. GUI thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/status.h"
#include "kovgc/session/window_seam.h"
#include "kovgc/session/printer_outputs.h"

namespace kov {

inline constexpr const char* kSessionLogName = "Session.log";
inline constexpr std::size_t kSessionLogBlock = 512;

class SessionLog {
public:
    SessionLog(OutputPorts& ports, ServiceWindow& window);
    // Program exit: what the buffer holds is written and the file closed.
    ~SessionLog();
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // Menu "Open new session log": creates or empties "Session.log" in the
    // install directory (a prefix used as it stands). A log that cannot be
    // created leaves logging off without a message.
    void open(std::string_view installDirectory);
    // Menu "Close session log", and exit.
    void close();
    void logByte(std::uint8_t byte);
    void logBytes(std::span<const std::uint8_t> bytes);

    bool isOpen() const { return file_ != nullptr; }
    // "Open new session log" is enabled while no log is open, "Close session
    // log" while one is.
    void showMenuState();

private:
    Status writeHeld();
    void closeFile();

    OutputPorts& ports_;
    ServiceWindow& window_;
    std::unique_ptr<OutputSink> file_;
    std::array<std::uint8_t, kSessionLogBlock> buffer_{};
    std::size_t held_ = 0;
};

}  // namespace kov

// The terminal window's commands: their identifiers, the menu bar they sit
// in, which menu positions follow the connection, and the gate that lets a
// command through only shortly after the user pressed the menu bar.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kov {

enum class CommandId : int {
    Sites = 40003,
    Upload = 40005,
    Download = 40006,
    Folder = 40007,
    Foreground = 40008,
    Background = 40009,
    ForegroundBold = 40010,
    BackgroundBold = 40011,
    ResetColours = 40012,
    Brighter = 40013,
    Dimmer = 40014,
    OpenSessionLog = 40015,
    CloseSessionLog = 40016,
    Help = 40017,
    PrinterLpt = 40018,
    PrinterFile = 40019,
    Reconnect = 40020,
};

struct CommandRow {
    CommandId id;
    const char* item;
};

// id                           item
inline constexpr CommandRow kCommands[] = {
    {CommandId::Sites,           "Sites"},
    {CommandId::Upload,          "Upload"},
    {CommandId::Download,        "Download"},
    {CommandId::Folder,          "Folder"},
    {CommandId::Foreground,      "Foreground"},
    {CommandId::Background,      "Background"},
    {CommandId::ForegroundBold,  "Foreground bold"},
    {CommandId::BackgroundBold,  "Background bold"},
    {CommandId::ResetColours,    "Reset to defaults"},
    {CommandId::Brighter,        "Make all brighter"},
    {CommandId::Dimmer,          "Make all dimmer"},
    {CommandId::OpenSessionLog,  "Open new session log"},
    {CommandId::CloseSessionLog, "Close session log"},
    {CommandId::Help,            "Help"},
    {CommandId::PrinterLpt,      "LPT"},
    {CommandId::PrinterFile,     "File"},
    {CommandId::Reconnect,       "Reconnect"},
};

constexpr std::optional<CommandId> commandFromId(int id) {
    for (const CommandRow& row : kCommands)
        if (static_cast<int>(row.id) == id) return row.id;
    return std::nullopt;
}

constexpr std::string_view commandText(CommandId id) {
    for (const CommandRow& row : kCommands)
        if (row.id == id) return row.item;
    return {};
}

// The menu bar, left to right: a command of its own, or a pop-up of commands.
struct MenuBarEntry {
    const char* text;
    std::optional<CommandId> command;
    std::span<const CommandId> popup;
};

inline constexpr CommandId kColorPopup[] = {
    CommandId::Foreground,     CommandId::Background, CommandId::ForegroundBold, CommandId::BackgroundBold,
    CommandId::Brighter,       CommandId::Dimmer,     CommandId::ResetColours,
};
inline constexpr CommandId kSessionLogPopup[] = {CommandId::OpenSessionLog, CommandId::CloseSessionLog};
inline constexpr CommandId kPrinterPopup[] = {CommandId::PrinterLpt, CommandId::PrinterFile};

// position  text          command                 pop-up
inline constexpr MenuBarEntry kMenuBar[] = {
    /* 0 */ {"Sites",      CommandId::Sites,       {}},
    /* 1 */ {"Upload",     CommandId::Upload,      {}},
    /* 2 */ {"Download",   CommandId::Download,    {}},
    /* 3 */ {"Folder",     CommandId::Folder,      {}},
    /* 4 */ {"Color",      std::nullopt,           kColorPopup},
    /* 5 */ {"Sesion log", std::nullopt,           kSessionLogPopup},
    /* 6 */ {"Printer",    std::nullopt,           kPrinterPopup},
    /* 7 */ {"Help",       CommandId::Help,        {}},
    /* 8 */ {"Reconnect",  CommandId::Reconnect,   {}},
};

// The menu positions that follow the connection.
enum class EnabledWhen {
    NotConnected,
    Connected,
    Always,
    NotConnectedAfterASite,  // a site was connected to (or tried) before
};

struct SessionMenuRule {
    int position;
    EnabledWhen when;
};

// position  enabled
inline constexpr SessionMenuRule kSessionMenuRules[] = {
    {0, EnabledWhen::NotConnected},  // Sites
    {1, EnabledWhen::Connected},     // Upload
    {2, EnabledWhen::Connected},     // Download
    {3, EnabledWhen::Always},        // Folder
    {4, EnabledWhen::Always},        // Color
    {8, EnabledWhen::NotConnectedAfterASite},  // Reconnect
};

constexpr bool menuEnabled(EnabledWhen when, bool connected, bool hadSite) {
    switch (when) {
    case EnabledWhen::NotConnected: return !connected;
    case EnabledWhen::NotConnectedAfterASite: return !connected && hadSite;
    case EnabledWhen::Connected: return connected;
    case EnabledWhen::Always: return true;
    }
    return true;
}

// Ticks (25 ms) a press on the menu bar keeps commands allowed: 3 s.
inline constexpr int kMenuArmTicks = 120;

// Commands are carried out only while the gate is armed, and carrying one out
// disarms it; so a command can come only from a recent press on the menu bar,
// never from a stray or late message.
class CommandGate {
public:
    // A press on the caption or menu bar (and start-up). A new press starts
    // the 3 s afresh.
    void arm() {
        armed_ = true;
        countdown_ = 0;
    }
    // True, and disarmed, when a command may run now.
    bool take() {
        const bool was = armed_;
        armed_ = false;
        countdown_ = 0;
        return was;
    }
    // The tick: the first tick that finds the gate armed starts the
    // countdown; the gate disarms when it runs out.
    void tick() {
        if (!armed_) return;
        if (countdown_ == 0) {
            countdown_ = kMenuArmTicks;
        } else if (--countdown_ == 0) {
            armed_ = false;
        }
    }
    bool armed() const { return armed_; }

private:
    bool armed_ = false;
    int countdown_ = 0;
};

}  // namespace kov

// The session driver: the spine of the terminal client. It starts the
// client in order, runs the 25 ms tick that pumps bytes between the network
// threads, the screen languages and the window, carries out the menu
// commands, follows the connection and shuts down. It is driven by a few
// entry points (start, tick, command, key event, connection events, window
// events) on the GUI thread and reaches the window only through SessionWindow,
// TerminalSurface and the display's DisplayWindow and FontMeasure.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/settings_store.h"
#include "kovgc/emulation/display.h"
#include "kovgc/emulation/keyboard/keyboard.h"
#include "kovgc/emulation/paste_text.h"
#include "kovgc/emulation/screen_input.h"
#include "kovgc/emulation/screen_model.h"
#include "kovgc/session/addrbook.h"
#include "kovgc/session/app_settings.h"
#include "kovgc/session/command_table.h"
#include "kovgc/session/connector.h"
#include "kovgc/session/data_path.h"
#include "kovgc/session/file_transfer.h"
#include "kovgc/session/printer_service.h"
#include "kovgc/session/repaint_collector.h"
#include "kovgc/session/ring_ports.h"
#include "kovgc/session/screen_viewer.h"
#include "kovgc/session/session_log.h"
#include "kovgc/session/window_seam.h"
#include "kovgc/session/tick_clock.h"

namespace kov {

inline constexpr std::chrono::milliseconds kTickPeriod{25};
// Within one tick the data path runs until the receive ring is empty, and a
// transfer's packets go out, until this much of the tick is used, so a busy
// host is shown at the speed it sends; input events are handled between
// ticks, so the window stays responsive.
inline constexpr std::chrono::milliseconds kTickWorkBudget{20};
// The help file in the install directory.
inline constexpr const char* kHelpFileName = "Kov-Term";

// The window program's parts that the driver works through.
struct SessionPorts {
    SettingsStore& settings;
    SessionWindow& window;
    TerminalSurface& surface;
    gc::DisplayWindow& displayWindow;
    gc::FontMeasure& fontMeasure;
    const TickClock& clock;
    // Printer output and the session log.
    OutputPorts& outputs;
    ServiceWindow& serviceWindow;
};

struct StartConfig {
    // The install directory when the "Path" value is missing.
    std::string fallbackInstallDirectory;
    gc::DisplayEnvironment environment;
    // Given on the command line: connect at start instead of opening "Kov Sites".
    std::optional<ConnectRequest> connectAtStart;
};

class SessionDriver final : private LinkEvents, private gc::KeyboardSession {
public:
    explicit SessionDriver(const SessionPorts& ports);
    SessionDriver(const SessionDriver&) = delete;
    SessionDriver& operator=(const SessionDriver&) = delete;

    // The connection, made by the window program over this driver's link.
    void attachConnector(Connector& connector) { connector_ = &connector; }

    // --- entry points
    void start(const StartConfig& config);
    void tick();
    // A flood the tick's budget could not take: the window hands the rest
    // of the time to drainFlood between its own events (painting, input),
    // instead of leaving it until the next tick. drainFlood is the tick's
    // reception and display without its timed duties.
    bool floodGoesOn() const { return floodGoesOn_; }
    void drainFlood();
    // A menu command by its identifier; carried out only while the gate is armed.
    void command(int id);
    // A press on the caption or the menu bar.
    void nonClientPress() { gate_.arm(); }
    // The system's Caps Lock state, where the platform tells it: at start
    // and when the window gains the keyboard. Presses are tracked between.
    void capsLockFromSystem(bool on);
    // A key going down or up; true when the keyboard consumed it.
    bool keyEvent(KeyAction action, PcKey key);
    // A UTF-8 host takes typed characters the PC keyboard's keys do not
    // give (other layouts, compose and dead keys) as UTF-8 text.
    bool takesTypedText() const;
    // Text the window system typed; false when it was not taken.
    bool typeText(std::string_view utf8);
    // The window's maximise button: full <-> partial size.
    void maximiseRequest() { display_.toggleSize(); }
    // The window is on the screen: from now on the user can move it.
    void windowShown() { shown_ = true; }
    // Only moves made after the window is shown are the user's.
    void windowMoved(int x, int y) { display_.windowMoved(x, y, starting_ || !shown_); }
    // The window system's frame, caption and menu bar around the client area.
    void frameMeasured(int width, int height) { display_.frameMeasured(width, height); }
    void clientResized(int width, int height) { display_.clientResized(width, height); }
    // What a host's profile changes on this side: a UTF-8 host's grid
    // follows the window and its pastes go as UTF-8; a Kov-32 host keeps its
    // 25 x 80 grid and code page 437.
    // A UTF-8 host may come with a grid of its own; a Kov-32 host never does.
    void followHostProfile(bool utf8, std::optional<gc::ScreenSize> grid = std::nullopt);
    // Text the user pasted, sent as if typed (Telnet mode, connected).
    void paste(std::u32string_view text);
    // The host asked to hear of the mouse (a UTF-8 host, connected): the
    // window then reports the mouse instead of selecting with it.
    bool hostHearsMouse() const;
    void mouse(const gc::MouseEvent& event);
    // Cancel in the connecting window.
    void cancelConnect();
    // From the network threads, delivered on the GUI thread.
    void connectEnded(const ConnectOutcome& outcome);
    void serverDisconnected();
    // The window is being destroyed.
    void shutdown();

    // --- state
    bool connected() const { return connected_; }
    bool connecting() const { return connecting_; }
    bool starting() const { return starting_; }
    bool menuArmed() const { return gate_.armed(); }
    int secondOfDay() const { return secondOfDay_; }
    const AppDirectories& directories() const { return directories_; }
    const gc::PartialPercent& partialPercent() const { return percent_; }
    DataPath& dataPath() { return dataPath_; }
    gc::ScreenModel& model() { return model_; }
    const gc::ScreenModel& model() const { return model_; }
    ScreenViewer& viewer() { return viewer_; }
    const ScreenViewer& viewer() const { return viewer_; }
    gc::Display& display() { return display_; }
    PrinterService& printer() { return printer_; }
    SessionLog& sessionLog() { return sessionLog_; }
    FileTransfer& fileTransfer() { return transfer_; }

    // Greys or enables the menu positions that follow the connection.
    void enableSessionMenus(bool connected);

private:
    // LinkEvents
    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override;
    void modeChanged(SessionMode mode) override;
    void logByte(std::uint8_t byte) override { sessionLog_.logByte(byte); }
    void logBytes(std::span<const std::uint8_t> bytes) override { sessionLog_.logBytes(bytes); }
    void servicePrinter() override { printer_.service(clock_.now()); }
    void hostOutputSeen(std::size_t) override { transfer_.hostOutputSeen(); }
    void packetLineArrived(std::span<const std::uint8_t> line) override { transfer_.packetLine(line); }
    void commandLineArrived(std::string_view line) override { transfer_.commandLine(line); }
    void encodingLevelChanged(int level) override { transfer_.encodingLevel(level); }
    void hostTitleChanged(std::string_view title) override;
    void packetSelfAcknowledged() override { transfer_.selfAcknowledged(); }
    // KeyboardSession
    bool capsLockOn() const override { return capsLock_; }
    void beep() override { surface_.beep(); }
    void runSender() override { dataPath_.sender().run(); }
    gc::KeyModes keyModes() const override;

    void run(CommandId id);
    void openSites();
    void designColours(gc::AttributeSet set);
    void connect(const ConnectRequest& request);
    void setTitle(std::string_view title);
    // The tick's two halves that a flood's extra rounds repeat: keys and
    // replies up, host bytes in until `deadline`; then the gate and the
    // window brought up to date.
    void receive(std::chrono::steady_clock::time_point deadline);
    void show();
    // Hands the sender as much of a paste as the upstream ring takes.
    void sendPaste();

    SettingsStore& settings_;
    SessionWindow& window_;
    TerminalSurface& surface_;
    gc::FontMeasure& fontMeasure_;
    const TickClock& clock_;
    Connector* connector_ = nullptr;

    // Before the keyboard, which reads it while it is being made.
    bool capsLock_ = false;
    AppDirectories directories_;
    gc::PartialPercent percent_;

    RepaintCollector collector_;
    gc::ScreenModel model_;
    ScreenViewer viewer_;
    gc::Display display_;
    DataPath dataPath_;
    KeyboardRingEnds keyboardRing_;
    UpstreamEnd upstreamEnd_;
    CharacterSink characterSink_;
    gc::Keyboard keyboard_;
    PrinterService printer_;
    SessionLog sessionLog_;
    FileTransfer transfer_;

    std::optional<AddressBook> addressBook_;
    StoredSiteSettings siteSettings_;
    CommandGate gate_;
    std::optional<ConnectRequest> lastRequest_;
    // How pasted text is encoded for the host.
    gc::TextEncoding pasteEncoding_ = gc::TextEncoding::Cp437;
    // A paste the upstream ring has not taken yet, and how much of it it has.
    std::vector<std::uint8_t> paste_;
    std::size_t pasteSent_ = 0;

    bool starting_ = true;
    bool shown_ = false;
    bool connecting_ = false;
    bool connected_ = false;
    bool floodGoesOn_ = false;
    // The host named the window: the name goes when the session ends.
    bool hostTitled_ = false;
    bool shutDown_ = false;
    int secondOfDay_ = 0;
};

}  // namespace kov

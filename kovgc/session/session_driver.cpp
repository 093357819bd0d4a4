#include "kovgc/session/session_driver.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "kovgc/emulation/colour_commands.h"
#include "kovgc/session/kovterm_ini.h"
#include "kovgc/session/link_status.h"
#include "kovgc/session/telnet.h"

namespace kov {

namespace {

// Data for the Telnet stream.
void appendTelnetData(std::vector<std::uint8_t>& to, std::span<const std::uint8_t> bytes) {
    telnet::putData(bytes, [&](std::uint8_t byte) { to.push_back(byte); });
}

// What the user is told when a connect attempt fails: the site, the reason,
// and the system's own words for the socket error when there is one.
std::string connectFailureText(const ConnectRequest& request, const ConnectOutcome& outcome) {
    std::string text = "Unable to connect to " + (request.name.empty() ? request.address : request.name) + "\n" +
                       formatMessage(link::linkMessages(), systemMessages(), outcome.status);
    if (outcome.socketError != 0) text += std::string(" (") + std::strerror(outcome.socketError) + ")";
    return text;
}

bool isModifier(PcKey key) {
    switch (key) {
    case PcKey::LeftShift:
    case PcKey::RightShift:
    case PcKey::LeftCtrl:
    case PcKey::RightCtrl:
    case PcKey::LeftAlt:
    case PcKey::RightAlt:
    case PcKey::CapsLock: return true;
    default: return false;
    }
}

}  // namespace

SessionDriver::SessionDriver(const SessionPorts& ports)
    : settings_(ports.settings),
      window_(ports.window),
      surface_(ports.surface),
      fontMeasure_(ports.fontMeasure),
      clock_(ports.clock),
      collector_(ports.surface),
      model_(gc::ColourTables{}, &collector_),
      viewer_(model_, ports.surface),
      display_(model_, ports.settings, ports.displayWindow),
      dataPath_(model_, *this, &display_),
      keyboardRing_(dataPath_.sender()),
      upstreamEnd_(dataPath_.sender()),
      characterSink_(keyboardRing_, upstreamEnd_, *this),
      keyboard_(keyboardRing_, characterSink_, *this),
      printer_(dataPath_.printerRing(), ports.outputs, ports.serviceWindow),
      sessionLog_(ports.outputs, ports.serviceWindow),
      transfer_(dataPath_.sender(), dataPath_.receivePath(), ports.window, ports.surface, ports.settings, ports.clock),
      siteSettings_(ports.settings) {}

// --- start-up, in order

void SessionDriver::start(const StartConfig& config) {
    // Settings come from the store made for the product key "Kov-Term/1.0".
    directories_ = readAppDirectories(settings_, config.fallbackInstallDirectory);
    // POSIX sockets need no start-up, and Qt's spin boxes no initialisation.
    percent_ = loadKovtermIni(directories_.install);
    transfer_.setDownloadDirectory(directories_.download);
    viewer_.scrollback().setCapacity(gc::scrollbackLinesFrom(settings_.get(gc::kScrollbackSetting)));
    // The terminal window: colours, fonts, the full size, the title.
    model_.replaceColourTables(gc::loadColourTables(settings_));
    display_.create(config.environment, fontMeasure_, percent_);
    setTitle("");
    enableSessionMenus(false);
    printer_.showMenuState();
    sessionLog_.showMenuState();
    // The link starts with its protocol defaults; the keyboard follows its mode.
    modeChanged(dataPath_.sender().mode());
    if (gc::startsPartial(settings_)) display_.toggleSize();
    gate_.arm();
    if (config.connectAtStart) connect(*config.connectAtStart);
    else window_.postCommand(CommandId::Sites);
    window_.startTick();
    starting_ = false;
    collector_.flush(model_);
}

// --- the tick, in order

void SessionDriver::tick() {
    dataPath_.sender().countDownTypingActivity();
    secondOfDay_ = clock_.secondOfDay();
    // Reception and the transfer's packets share one work budget.
    const auto deadline = clock_.now() + kTickWorkBudget;
    receive(deadline);
    // Whatever changed the grid (a resize, the columns switch), a host that
    // asked for the window size hears of it.
    dataPath_.windowSizeChanged(model_.columns(), model_.rows());
    transfer_.tick(deadline);
    printer_.service(clock_.now());
    show();
}

void SessionDriver::drainFlood() {
    if (!floodGoesOn_) return;
    receive(clock_.now() + kTickWorkBudget);
    show();
}

void SessionDriver::receive(std::chrono::steady_clock::time_point deadline) {
    gc::moveKeysUpstream(keyboardRing_, upstreamEnd_, *this);
    sendPaste();
    dataPath_.sender().run();
    floodGoesOn_ = dataPath_.pump(clock_, deadline);
    // New output brings the view back to the live screen.
    if (collector_.damaged()) viewer_.returnToLive();
}

void SessionDriver::show() {
    gate_.tick();
    collector_.flush(model_);
    viewer_.report();
}

// --- commands

void SessionDriver::command(int id) {
    const std::optional<CommandId> known = commandFromId(id);
    if (!known || !gate_.take()) return;
    run(*known);
}

void SessionDriver::run(CommandId id) {
    switch (id) {
    case CommandId::Sites: openSites(); break;
    case CommandId::Foreground: designColours(gc::AttributeSet::Foreground); break;
    case CommandId::Background: designColours(gc::AttributeSet::Background); break;
    case CommandId::ForegroundBold: designColours(gc::AttributeSet::BrightForeground); break;
    case CommandId::BackgroundBold: designColours(gc::AttributeSet::BrightBackground); break;
    case CommandId::ResetColours: gc::resetColours(model_, settings_); break;
    case CommandId::Brighter: gc::makeAllBrighter(model_, settings_); break;
    case CommandId::Dimmer: gc::makeAllDimmer(model_, settings_); break;
    case CommandId::Help: window_.openHelp(directories_.install + kHelpFileName); break;
    case CommandId::OpenSessionLog: sessionLog_.open(directories_.install); break;
    case CommandId::CloseSessionLog: sessionLog_.close(); break;
    case CommandId::PrinterLpt: printer_.setTarget(PrinterTarget::Lpt1); break;
    case CommandId::PrinterFile: printer_.setTarget(PrinterTarget::NumberedFiles); break;
    // Upload and Download are greyed while not connected.
    case CommandId::Upload:
        if (connected_) transfer_.upload();
        break;
    case CommandId::Download:
        if (connected_) transfer_.download();
        break;
    case CommandId::Folder: transfer_.chooseFolder(); break;
    // Like "Sites", greyed while connected; a connect under way counts too.
    case CommandId::Reconnect:
        if (!connected_ && !connecting_ && lastRequest_) connect(*lastRequest_);
        break;
    }
}

void SessionDriver::openSites() {
    // "Sites" is greyed while connected; a connect under way counts too.
    if (connected_ || connecting_) return;
    if (!addressBook_) {
        addressBook_.emplace(AddressBook::pathIn(directories_.install));
        addressBook_->load();
    }
    SitesDialog dialog(*addressBook_, siteSettings_);
    const std::optional<SiteRecord> site = window_.chooseSite(dialog);
    if (site) connect(ConnectRequest{site->name, site->address, site->telnet(), site->profile, site->access, site->grid});
}

void SessionDriver::designColours(gc::AttributeSet set) {
    gc::AttributeDesign design(model_, set);
    window_.designColours(design);
    design.close(settings_);
}

void SessionDriver::setTitle(std::string_view title) { window_.setTitle(title.empty() ? kProgramTitle : title); }

void SessionDriver::hostTitleChanged(std::string_view title) {
    if (!connected_) return;
    hostTitled_ = true;
    setTitle(title);
}

void SessionDriver::enableSessionMenus(bool connected) {
    for (const SessionMenuRule& rule : kSessionMenuRules)
        window_.enableMenuPosition(rule.position, menuEnabled(rule.when, connected, lastRequest_.has_value()));
}

// --- the connection

void SessionDriver::connect(const ConnectRequest& request) {
    if (connector_ == nullptr) return;
    dataPath_.sender().setMode(request.telnet ? SessionMode::Telnet : SessionMode::KovTerm);
    const gc::HostProfile profile = request.telnet ? request.profile : gc::HostProfile::Kov32;
    dataPath_.setProfile(profile);
    viewer_.setGlyphText(profile == gc::HostProfile::Utf8 ? gc::unicodeText : gc::cp437Text);
    followHostProfile(profile == gc::HostProfile::Utf8, request.grid);
    dataPath_.windowSizeChanged(model_.columns(), model_.rows());
    transfer_.setSiteAccess(request.access);
    lastRequest_ = request;
    connecting_ = true;
    enableSessionMenus(false);
    window_.showConnecting(link::connectingText(request.name, request.address));
    connector_->connect(request);
}

void SessionDriver::cancelConnect() {
    if (!connecting_) return;
    connecting_ = false;
    // A connect that got through just before the cancel is ended too: the
    // user asked for no session.
    connector_->disconnect();
    window_.closeConnecting();
    setTitle("");
}

void SessionDriver::connectEnded(const ConnectOutcome& outcome) {
    // After a cancel the attempt's result no longer matters.
    if (!connecting_) return;
    connecting_ = false;
    window_.closeConnecting();
    if (outcome.status == kSuccess) {
        setTitle("");
        connected_ = true;
        enableSessionMenus(true);
        return;
    }
    // A failed attempt leaves the session not connected, so "Sites" stays
    // available for the next try.
    if (outcome.status == link::kNoSocket) window_.noteBox(link::kNoSocketNote);
    else window_.errorBox(connectFailureText(*lastRequest_, outcome));
}

void SessionDriver::serverDisconnected() {
    if (!connected_) return;
    connected_ = false;
    if (std::exchange(hostTitled_, false)) setTitle("");
    paste_.clear();
    pasteSent_ = 0;
    // The receiver thread has ended; reap it.
    if (connector_ != nullptr) connector_->disconnect();
    enableSessionMenus(false);
    transfer_.disconnected();
    window_.noteBox(link::kDisconnectedNote);
}

// --- keys and the link's events

void SessionDriver::capsLockFromSystem(bool on) {
    capsLock_ = on;
    keyboard_.refreshCapsLock();
}

bool SessionDriver::keyEvent(KeyAction action, PcKey key) {
    if (key == PcKey::CapsLock && action == KeyAction::Press) capsLock_ = !capsLock_;
    // A key brings the view back to the live screen; a modifier alone does
    // not, as it may begin Shift+PageUp.
    if (action == KeyAction::Press && !isModifier(key)) viewer_.returnToLive();
    return keyboard_.keyEvent(action, key);
}

void SessionDriver::followHostProfile(bool utf8, std::optional<gc::ScreenSize> grid) {
    display_.setGridFollowsWindow(utf8);
    display_.setChosenGrid(utf8 ? grid : std::nullopt);
    pasteEncoding_ = utf8 ? gc::TextEncoding::Utf8 : gc::TextEncoding::Cp437;
}

bool SessionDriver::takesTypedText() const {
    return dataPath_.profile() == gc::HostProfile::Utf8 && dataPath_.sender().mode() == SessionMode::Telnet;
}

bool SessionDriver::typeText(std::string_view utf8) {
    if (!takesTypedText() || utf8.empty()) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    // Behind the keys typed before it, whole or not at all.
    if (!characterSink_.put(std::span(bytes, utf8.size()))) surface_.beep();
    return true;
}

gc::KeyModes SessionDriver::keyModes() const {
    const gc::Vt100Interpreter& vt100 = dataPath_.screenLanguages().vt100();
    return {dataPath_.profile() == gc::HostProfile::Utf8, vt100.cursorKeysApplication(), vt100.keypadApplication(),
            vt100.newLineMode()};
}

void SessionDriver::paste(std::u32string_view text) {
    // Kov-Term mode sends scan codes, not characters; a paste has no keys to type.
    if (!connected_ || dataPath_.sender().mode() != SessionMode::Telnet) {
        surface_.beep();
        return;
    }
    viewer_.returnToLive();
    const bool bracketed = dataPath_.screenLanguages().vt100().bracketedPaste();
    appendTelnetData(paste_, gc::pastedBytes(text, pasteEncoding_, bracketed));
    sendPaste();
}

bool SessionDriver::hostHearsMouse() const {
    return connected_ && dataPath_.sender().mode() == SessionMode::Telnet &&
           dataPath_.screenLanguages().vt100().mouseTracking() != gc::MouseTracking::Off;
}

void SessionDriver::mouse(const gc::MouseEvent& event) {
    if (!hostHearsMouse()) return;
    const gc::Vt100Interpreter& vt100 = dataPath_.screenLanguages().vt100();
    const std::string report = gc::mouseReport(event, vt100.mouseTracking(), vt100.mouseDecimal());
    if (report.empty()) return;
    viewer_.returnToLive();
    // The byte form's last column is 255.
    std::vector<std::uint8_t> bytes;
    appendTelnetData(bytes, {reinterpret_cast<const std::uint8_t*>(report.data()), report.size()});
    // Whole or not at all, behind the keys typed before it; the tick sends it.
    characterSink_.put(bytes);
}

void SessionDriver::sendPaste() {
    if (pasteSent_ == paste_.size()) return;
    const std::size_t room = dataPath_.sender().upstreamRoom();
    const std::size_t count = std::min(room, paste_.size() - pasteSent_);
    if (count > 0 && characterSink_.put(std::span(paste_).subspan(pasteSent_, count))) pasteSent_ += count;
    if (pasteSent_ == paste_.size()) {
        paste_.clear();
        pasteSent_ = 0;
    }
    dataPath_.sender().run();
}

std::size_t SessionDriver::sendRaw(std::span<const std::uint8_t> bytes) {
    return connector_ != nullptr ? connector_->sendRaw(bytes) : 0;
}

void SessionDriver::modeChanged(SessionMode mode) { keyboard_.setScanCodeMode(mode == SessionMode::KovTerm); }

// --- shutdown

void SessionDriver::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    sessionLog_.close();
    window_.stopTick();
    printer_.shutDown();
    if (connector_ != nullptr) connector_->disconnect();
    window_.quit(0);
}

}  // namespace kov

#include "kovgc/session/session_driver.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "common/messages.h"
#include "kovgc/emulation/colour_commands.h"
#include "kovgc/session/kovterm_ini.h"
#include "kovgc/session/link_status.h"

namespace kov {

namespace {

gc::ScreenLanguage languageOf(SessionMode mode) {
    return mode == SessionMode::Telnet ? gc::ScreenLanguage::Telnet : gc::ScreenLanguage::KovTerm;
}

// What the user is told when a connect attempt fails: the site, the reason,
// and the system's own words for the socket error when there is one.
std::string connectFailureText(const ConnectRequest& request, const ConnectOutcome& outcome) {
    std::string text = "Unable to connect to " + (request.name.empty() ? request.address : request.name) + "\n" +
                       formatMessage(link::linkMessages(), systemMessages(), outcome.status);
    if (outcome.socketError != 0) text += std::string(" (") + std::strerror(outcome.socketError) + ")";
    return text;
}

}  // namespace

SessionDriver::SessionDriver(const SessionPorts& ports)
    : settings_(ports.settings),
      window_(ports.window),
      surface_(ports.surface),
      fontMeasure_(ports.fontMeasure),
      clock_(ports.clock),
      link_(*this),
      collector_(ports.surface),
      model_(gc::ColourTables{}, &collector_),
      display_(model_, ports.settings, ports.displayWindow),
      screenOutput_(link_, display_),
      screenInput_(model_, screenOutput_),
      keyboardSink_(link_.rings().keyboard),
      upstreamSink_(link_),
      keyboard_(keyboardSink_, upstreamSink_, *this),
      printer_(link_, ports.outputs, ports.serviceWindow),
      sessionLog_(ports.outputs, ports.serviceWindow),
      transfer_(link_, ports.window, ports.surface, ports.settings, ports.clock),
      siteSettings_(ports.settings) {}

// --- start-up, in order

void SessionDriver::start(const StartConfig& config) {
    // Settings come from the store made for the product key "Kov-Term/1.0".
    directories_ = readAppDirectories(settings_, config.fallbackInstallDirectory);
    // POSIX sockets need no start-up, and Qt's spin boxes no initialisation.
    percent_ = loadKovtermIni(directories_.install);
    transfer_.setDownloadDirectory(directories_.download);
    // The terminal window: colours, fonts, the full size, the title.
    model_.replaceColourTables(gc::loadColourTables(settings_));
    display_.create(config.environment, fontMeasure_, percent_);
    setTitle("");
    enableSessionMenus(false);
    printer_.showMenuState();
    sessionLog_.showMenuState();
    // The link starts with its protocol defaults; the keyboard follows its mode.
    modeChanged(link_.mode());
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
    link_.countDownTypingActivity();
    secondOfDay_ = clock_.secondOfDay();
    for (std::size_t refused = link_.moveKeyboardOutput(); refused > 0; --refused) surface_.beep();
    link_.runSender();
    pumpHostOutput();
    transfer_.tick();
    printer_.service(clock_.now());
    gate_.tick();
    collector_.flush(model_);
}

void SessionDriver::pumpHostOutput() {
    const auto deadline = clock_.now() + kTickWorkBudget;
    model_.beginBatch();
    for (;;) {
        link_.demultiplex();
        interpretScreenBytes(deadline);
        if (clock_.now() >= deadline) break;
        if (hostOutputDrained()) {
            // Empty rings while the receiver still has bytes of the host's in
            // hand: a flood goes on, and the tick waits for it within its
            // budget rather than leaving the receiver to fill the receive
            // ring and stop at the gate until the next tick.
            if (!receiverDelivering()) break;
            std::this_thread::yield();
        }
    }
    model_.endBatch();
}

void SessionDriver::interpretScreenBytes(std::chrono::steady_clock::time_point deadline) {
    HostRing& screen = link_.rings().screen;
    for (;;) {
        if (takenAt_ == takenEnd_) {
            takenAt_ = 0;
            takenEnd_ = screen.popSome(taken_);
            if (takenEnd_ == 0) return;
        }
        const std::size_t count =
            screenInput_.feed(std::span(taken_.data() + takenAt_, takenEnd_ - takenAt_), languageOf(link_.mode()));
        takenAt_ += std::max<std::size_t>(count, 1);
        // A scroll ends the batch's dirty spans; the next batch starts afresh.
        if (model_.scrolledInBatch()) {
            model_.endBatch();
            model_.beginBatch();
        }
        if (clock_.now() >= deadline) return;
    }
}

bool SessionDriver::receiverDelivering() {
    // A gate closed for the printer ring holds the receiver back; nothing
    // comes until the printer drains.
    return link_.rings().hostBytesInFlight.load(std::memory_order_acquire) && link_.gate().isOpen();
}

bool SessionDriver::hostOutputDrained() {
    const LinkRings& rings = link_.rings();
    return rings.receive.empty() && rings.screen.empty() && takenAt_ == takenEnd_;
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
    if (site) connect(ConnectRequest{site->name, site->address, site->telnet()});
}

void SessionDriver::designColours(gc::AttributeSet set) {
    gc::AttributeDesign design(model_, set);
    window_.designColours(design);
    design.close(settings_);
}

void SessionDriver::setTitle(std::string_view title) { window_.setTitle(title.empty() ? kProgramTitle : title); }

void SessionDriver::enableSessionMenus(bool connected) {
    for (const SessionMenuRule& rule : kSessionMenuRules)
        window_.enableMenuPosition(rule.position, menuEnabled(rule.when, connected));
}

// --- the connection

void SessionDriver::connect(const ConnectRequest& request) {
    if (connector_ == nullptr) return;
    link_.setMode(request.telnet ? SessionMode::Telnet : SessionMode::KovTerm);
    lastRequest_ = request;
    connecting_ = true;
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
    // The receiver thread has ended; reap it.
    if (connector_ != nullptr) connector_->disconnect();
    enableSessionMenus(false);
    transfer_.disconnected();
    window_.noteBox(link::kDisconnectedNote);
}

// --- keys and the link's events

bool SessionDriver::keyEvent(KeyAction action, PcKey key) {
    if (key == PcKey::CapsLock && action == KeyAction::Press) capsLock_ = !capsLock_;
    return keyboard_.keyEvent(action, key);
}

bool SessionDriver::sendRaw(std::span<const std::uint8_t> bytes) {
    return connector_ != nullptr && connector_->sendRaw(bytes);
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

#include "kovhub/ui/tray_program.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "kovhub/ui/property_sheet.h"
#include "kovhub/ui/quit_on_signal.h"
#include "kovhub/ui/server_icon.h"

namespace kov::hub {

TrayProgram::TrayProgram(ServerHandle& server, SheetDialogs& dialogs, std::chrono::milliseconds shutDownPause)
    : server_(server), dialogs_(dialogs), shutDownPause_(shutDownPause) {
    // Owns the icon and parents the sheet; never shown.
    window_ = new QWidget;
    window_->setWindowTitle(kHiddenWindowTitle);
    window_->setWindowIcon(serverIcon());
    icon_ = new QSystemTrayIcon(serverIcon(), window_);
    icon_->setToolTip(kTrayTip);
    connect(icon_, &QSystemTrayIcon::activated, this, &TrayProgram::iconActivated);
}

TrayProgram::~TrayProgram() {
    // The sheet goes first: its pages watch the event log, which the caller
    // ends after the program.
    delete sheet_.data();
    delete window_;
}

void TrayProgram::showIcon() { icon_->show(); }

void TrayProgram::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) openSheet();
}

void TrayProgram::openSheet() {
    if (sheet_) {
        sheet_->raise();
        sheet_->activateWindow();
        return;
    }
    // A top-level window of its own, modal to the application while open.
    sheet_ = new PropertySheet(server_, dialogs_);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    sheet_->setWindowIcon(serverIcon());
    sheet_->setWindowModality(Qt::ApplicationModal);
    connect(sheet_, &QDialog::finished, this, &TrayProgram::sheetClosed);
    sheet_->show();
    sheet_->raise();
    sheet_->activateWindow();
}

void TrayProgram::sheetClosed() {
    if (!sheet_ || !sheet_->shutDownRequested()) return;
    server_.control.stopAccepting();
    QTimer::singleShot(shutDownPause_, this, &TrayProgram::end);
}

void TrayProgram::end() {
    // Destroying the window removes the icon with it.
    delete window_;
    window_ = nullptr;
    icon_ = nullptr;
    emit ended();
}

namespace {

// The application object, made by trayAvailable or runWithTray and ended by
// the latter, so that it never outlives the program's orderly end.
std::unique_ptr<QApplication>& applicationHolder() {
    static std::unique_ptr<QApplication> application;
    return application;
}

bool hasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

QApplication& application() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    // A display that cannot be reached must not end the program: the
    // offscreen platform at the end of the list is always there, and has no
    // notification area.
    static char name[] = "kovhub";
    static char platformOption[] = "-platform";
    static char platforms[] = "wayland;xcb;offscreen";
    static char x11First[] = "xcb;offscreen";
    static char* argv[] = {name, platformOption, std::getenv("WAYLAND_DISPLAY") ? platforms : x11First, nullptr};
    static int argc = 3;
    if (std::getenv("QT_QPA_PLATFORM")) argc = 1;  // the user's choice stands
    applicationHolder() = std::make_unique<QApplication>(argc, argv);
    return *applicationHolder();
}

}  // namespace

bool trayAvailable(std::string* reason) {
    auto tell = [&](const char* text) {
        if (reason) *reason = text;
        return false;
    };
    if (!hasDisplay() && !std::getenv("QT_QPA_PLATFORM")) return tell("no display");
    QApplication& app = application();
    const QString platform = QGuiApplication::platformName();
    bool available = platform != "offscreen" && platform != "minimal" && QSystemTrayIcon::isSystemTrayAvailable();
    if (!available) {
        std::string text = platform == "offscreen" || platform == "minimal" ? "the display cannot be reached"
                                                                             : "the desktop has no notification area";
        if (&app == applicationHolder().get()) applicationHolder().reset();
        return tell(text.c_str());
    }
    return true;
}

int runWithTray(ServerHandle& server) {
    QApplication& app = application();
    app.setQuitOnLastWindowClosed(false);
    int status = 0;
    {
        WindowDialogs dialogs;
        QuitOnSignal quitOnSignal;
        TrayProgram program(server, dialogs);
        QObject::connect(&program, &TrayProgram::ended, &app, &QCoreApplication::quit);
        program.showIcon();
        status = app.exec();
    }
    applicationHolder().reset();
    return status;
}

}  // namespace kov::hub

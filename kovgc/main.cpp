// kovgc: the terminal client for Kov-32 hosts.
//
//   kovgc                       open "Kov Sites" and connect from there
//   kovgc HOST[:PORT] [--telnet]  connect to HOST at start
//   kovgc --help | --version
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <string>
#include <vector>

#include "common/program_info.h"
#include "common/qt_settings/qt_settings_store.h"
#include "kovgc/platform/connection_bridge.h"
#include "kovgc/platform/terminal_window.h"
#include "kovgc/session/app_settings.h"
#include "kovgc/session/printer_outputs_posix.h"
#include "kovgc/session/session_driver.h"
#include "kovgc/session/start_options.h"

namespace {

std::vector<std::string> argumentsOf(const QStringList& arguments) {
    std::vector<std::string> out;
    for (qsizetype i = 1; i < arguments.size(); ++i) out.push_back(arguments[i].toStdString());
    return out;
}

// The install directory when the settings name none: the user's data folder
// for the product, made on demand.
std::string fallbackInstallDirectory() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return (folder + "/").toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version need no display: look for them before Qt starts.
    if (auto answered = kov::answerStandardRequest(argc, argv, "kovgc", kov::kStartUsage)) return *answered;

    QApplication application(argc, argv);
    QApplication::setOrganizationName(kov::kSettingsOrganisation);
    QApplication::setApplicationName(kov::settings::kProductKey);
    // Qt has taken its own options (-platform and the like) by now.
    const kov::StartOptions options = kov::parseStartOptions(argumentsOf(QApplication::arguments()));
    if (!options.error.empty()) {
        std::fprintf(stderr, "kovgc: %s\n\n%s", options.error.c_str(), kov::kStartUsage);
        return 2;
    }

    kov::QtSettingsStore settings(kov::settings::kProductKey);
    kov::TickClock clock;
    kov::PosixOutputPorts outputs;
    kov::gui::TerminalWindow window;
    kov::SessionDriver driver(kov::SessionPorts{settings, window, window.surface(), window, window.fontMeasure(),
                                                clock, outputs, window});
    window.attach(driver);
    kov::gui::QueuedConnectionEvents events(window, driver);
    kov::gui::PosixConnector connector(driver.dataPath().receivePath(), events);
    driver.attachConnector(connector);

    driver.start({fallbackInstallDirectory(), window.displayEnvironment(), options.connect});
    window.show();
    const int exitCode = QApplication::exec();
    connector.disconnect();
    return exitCode;
}

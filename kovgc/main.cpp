// kovgc: the terminal client for Kov-32 hosts.
//
//   kovgc                       open "Kov Sites" and connect from there
//   kovgc HOST[:PORT] [--telnet [--utf8 [--geometry COLSxROWS]]]  connect to HOST at start
//   kovgc --help | --version
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <string>
#include <string_view>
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

// Qt takes "-geometry" and "--geometry" as its own (pixels for the main
// window) and would never let them through: they are the UTF-8 host's grid
// here, so they are taken out before Qt sees the command line.
struct GridArgument {
    std::vector<char*> rest;  // argv without them
    std::vector<std::string> ours;
};

GridArgument takeGridArgument(int argc, char** argv) {
    GridArgument taken;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool named = argument == "--geometry" || argument == "-geometry";
        if (named && i + 1 < argc) {
            taken.ours.push_back(std::string("--geometry=") + argv[++i]);
        } else if (argument.starts_with("--geometry=") || argument.starts_with("-geometry=")) {
            taken.ours.push_back("--geometry=" + std::string(argument.substr(argument.find('=') + 1)));
        } else {
            taken.rest.push_back(argv[i]);
        }
    }
    taken.rest.push_back(nullptr);
    return taken;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version need no display: look for them before Qt starts.
    if (auto answered = kov::answerStandardRequest(argc, argv, "kovgc", kov::kStartUsage)) return *answered;

    GridArgument grid = takeGridArgument(argc, argv);
    int qtArgc = static_cast<int>(grid.rest.size()) - 1;
    QApplication application(qtArgc, grid.rest.data());
    QApplication::setOrganizationName(kov::kSettingsOrganisation);
    QApplication::setApplicationName(kov::settings::kProductKey);
    // Qt has taken its own options (-platform and the like) by now.
    std::vector<std::string> arguments = argumentsOf(QApplication::arguments());
    arguments.insert(arguments.end(), grid.ours.begin(), grid.ours.end());
    const kov::StartOptions options = kov::parseStartOptions(arguments);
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

// A look at the control window without a server: the sheet (on a chosen
// page) and the icon over sample accounts, addresses and events in a
// temporary data directory. For screenshots; not installed.
//   kovhub_sheet_preview [--page N] [--tray] [--dialog account|address|shutdown] [--check-tray]
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kovhub/accounts/account_file.h"
#include "kovhub/ui/accounts_page_model.h"
#include "kovhub/ui/ip_addresses_page_model.h"
#include "kovhub/ui/property_sheet.h"
#include "kovhub/ui/tray_program.h"

namespace {

using namespace kov::hub;

// Reports a fixed two connections, and the real allocator's byte count so the memory line shows a
// live number.
struct SampleServer final : ServerControl {
    std::int32_t activeConnections() const override { return 2; }
    std::size_t bytesInUse() const override { return serverAllocator().bytesInUse(); }
};

}  // namespace

int main(int argc, char** argv) {
    int page = 0;
    bool tray = false;
    std::string dialog;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // atoi gives 0 for a non-number, so a bad page falls back to the first tab.
        if (argument == "--page" && i + 1 < argc) page = std::atoi(argv[++i]);
        else if (argument == "--tray") tray = true;
        else if (argument == "--dialog" && i + 1 < argc) dialog = argv[++i];
        else if (argument == "--check-tray") {
            // Answers the probe and exits before any data directory or application is made. The
            // exit status is 0 only when a notification area is available.
            std::string reason;
            bool available = trayAvailable(&reason);
            std::printf("%s\n", available ? "notification area available" : reason.c_str());
            return available ? 0 : 1;
        }
    }

    char pattern[] = "/tmp/kovhub-preview-XXXXXX";
    // mkdtemp replaces the XXXXXX in `pattern` itself, so the buffer then holds the directory's
    // path.
    if (!mkdtemp(pattern)) return 1;
    const std::filesystem::path directory = pattern;
    Configuration configuration;
    AccountLists lists;
    // The files point into the temporary directory, so saving the sample lists leaves the user's
    // data alone.
    HubState state{configuration, lists,
                   {(directory / kAccountFileName).string(), (directory / kConfigurationFileName).string()}};
    EventLog log(configuration, (directory / kEventLogFileName).string());
    state.log = &log;
    {
        // The models are scoped so they are gone before the sheet's pages make their own from the
        // same state. accept() takes the three accounts with the password "secret".
        AccountsPageModel accounts(state);
        for (const char* name : {"SMITH", "JONES", "OPERATOR"}) accounts.add({name, "secret"});
        accounts.accept();
        IpAddressesPageModel addresses(state);
        for (const char* address : {"10.0.0.5", "192.168.1.20"}) addresses.add(address);
    }
    // Sample lines in the three event classes fill the Events page through the same log the sheet
    // watches.
    log.log(EventClass::Threads, "Accepting connection");
    log.log(EventClass::Threads, "Now serving <%s> from %s", "SMITH", "10.0.0.7");
    log.log(EventClass::Authentication, "Checking %s as trusted ip", "10.0.0.7");
    log.log(EventClass::Authentication, "Untrusted IP address");
    log.log(EventClass::MiscServices, "Lookup channel %d name %s(%s)", 3, "C:\\KOV\\DATA.TXT", "/kov/data.txt");
    log.log(EventClass::Threads, "Thread exiting");

    SampleServer control;
    ServerHandle server{state, control};
    int status = 0;
    {
        // The application and the program live in this block, so the sheet and its pages end
        // before the directory is removed below.
        QApplication application(argc, argv);
        WindowDialogs dialogs;
        TrayProgram program(server, dialogs);
        if (tray) program.showIcon();
        program.openSheet();
        program.sheet()->pages()->setCurrentIndex(page);
        // Confirming the shut-down on the sheet ends the preview through the same ended signal the
        // tray program uses.
        QObject::connect(&program, &TrayProgram::ended, &application, &QCoreApplication::quit);
        // A dialog over the sheet, as its buttons open it.
        QTimer::singleShot(0, [&] {
            // Accepts any entry, so the shown dialog closes on OK without changing the sample
            // lists.
            auto accept = [](const auto&) { return kov::hub::control::success(); };
            if (dialog == "account") dialogs.editAccount(program.sheet(), {"SMITH", "secret"}, accept);
            if (dialog == "address") dialogs.enterTrustedAddress(program.sheet(), accept);
            if (dialog == "shutdown") dialogs.confirmShutDown(program.sheet());
        });
        status = QApplication::exec();
    }
    // Removes the sample files along with the directory, whatever status exec returned.
    std::filesystem::remove_all(directory);
    return status;
}

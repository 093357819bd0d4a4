// nib: the keypad editor. The window thread (this one) runs Qt and feeds
// key events into the keystroke ring; the editing thread runs the editor
// and hands finished screens back through the window's seam.
#include <QApplication>

#include <atomic>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/program_info.h"
#include "common/qt_settings/qt_settings_store.h"
#include "nib/commands/editor.h"
#include "nib/commands/keyboard_input.h"
#include "nib/commands/startup.h"
#include "nib/platform/editing_thread.h"
#include "nib/platform/key_feed.h"
#include "nib/platform/nib_window.h"

#ifndef NIB_INSTALLED_DATA
#define NIB_INSTALLED_DATA "/usr/local/share/kov/nib"
#endif

namespace {

constexpr std::string_view kNibHelp =
    "Usage: nib [FILE] [/QUALIFIER[=VALUE]]...\n"
    "       nib --help | --version\n"
    "\n"
    "The keypad editor. FILE is a host path (/etc/hosts, notes.txt) or a\n"
    "Kov-32 file specification (C:\\DATA\\A.TXT); an argument that begins with\n"
    "\"/\" is a host path when it names an existing file or folder, or a new\n"
    "file in an existing folder other than /, and a qualifier otherwise.\n"
    "\"--\" makes every later argument a file specification.\n"
    "\n"
    "Qualifiers (also read from the NIBCMD environment variable):\n"
    "  /READONLY            edit without an output file\n"
    "  /NOJOURNAL           keep no journal\n"
    "  /RECOVER             replay the journal of an interrupted session\n"
    "  /EXECUTE=FILE        run the keystroke program in FILE\n"
    "  /INITIALIZE=FILE     the second initialisation file (NONE: no files)\n"
    "  /NOVERBOSE  /NOVERIFY  /NOCOMMAND  /NOBORDER  /NOCOLOR\n"
    "  /DOS  /NUMLOCK  /LAPTOP\n"
    "\n"
    "Initialisation files nib.in0 and nib.ini are read from the folder named\n"
    "by the \"Path\" value of the NIB settings, else the installed data folder.\n";

// The "Path" value of the editor's settings, empty when not set.
std::string pathSetting() {
    return kov::QtSettingsStore("NIB").get("Path").value_or("");
}

}  // namespace

int main(int argc, char** argv) {
    if (auto answered = kov::answerStandardRequest(argc, argv, "nib", kNibHelp)) return *answered;
    // The command line is read before Qt takes the options it knows.
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const char* nibcmd = std::getenv("NIBCMD");
    const nib::StartupOptions startup =
        nib::readStartupOptions(arguments, nibcmd != nullptr ? std::optional<std::string_view>(nibcmd) : std::nullopt);

    QApplication application(argc, argv);
    QApplication::setApplicationName("nib");
    const std::string installDirectory = nib::installationDirectory(pathSetting(), NIB_INSTALLED_DATA);

    nib::KeystrokeRing ring;
    nib::KeyFeed feed(ring);
    feed.syncCapsLockWithSystem();
    nib::NibWindow window(feed);
    window.show();

    nib::KeyboardInput input(ring, [&feed] { return feed.capsLockOn(); });
    input.keepNumLock(startup.numLock);
    nib::EditorWindow& seam = window.seam();
    const int columns = window.columns();
    nib::EditingThread editing([&] {
        const unsigned screenOptions = (startup.numLock ? nib::screen_option::kNumLock : 0u) |
                                       (startup.laptop ? nib::screen_option::kLaptop : 0u);
        nib::Editor editor(seam, input,
                           {.columns = columns, .verbose = !startup.noVerbose, .screenOptions = screenOptions});
        // A menu command's count and text reach the function it runs.
        input.onMenuArguments([&editor](const nib::MenuCommand& command) { editor.takeMenuArguments(command); });
        nib::startSession(editor, startup, installDirectory);
        editor.run();
        // Input ended: the window is closing, or has closed.
        QMetaObject::invokeMethod(&application, [] { QApplication::quit(); }, Qt::QueuedConnection);
    });
    if (!editing.started()) return 1;

    const int status = application.exec();
    ring.close();
    editing.join();
    return status;
}

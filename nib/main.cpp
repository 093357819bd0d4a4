// nib: the keypad editor. The window thread (this one) runs Qt and feeds
// key events into the keystroke ring; the editing thread runs the editor
// and hands finished screens back through the window's seam.
#include <QApplication>
#include <QSettings>

#include <atomic>
#include <cstdlib>
#include <string_view>
#include <vector>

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

// The "Path" value of the editor's settings, empty when not set.
std::string pathSetting() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Pellmor, Inc.", "NIB");
    return settings.value("Path").toString().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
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
    nib::NibWindow window(feed);
    window.show();

    nib::KeyboardInput input(ring, [&feed] { return feed.capsLockOn(); });
    nib::EditorWindow& seam = window.seam();
    const int columns = window.columns();
    nib::EditingThread editing([&] {
        nib::Editor editor(seam, input, {.columns = columns, .verbose = !startup.noVerbose});
        // A menu command's count and text reach the function it runs.
        input.onMenuArguments([&editor](const nib::MenuCommand& command) {
            if (command.count) editor.translator().setPendingCount({*command.count, true});
            if (!command.text.empty()) editor.commands().setArgument(command.text);
        });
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

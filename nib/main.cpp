// nib: the keypad editor. The window thread (this one) runs Qt and feeds
// key events into the keystroke ring; the editing thread runs the editor
// and hands finished screens back through the window's seam.
#include <QApplication>

#include <atomic>

#include "nib/commands/editor.h"
#include "nib/commands/keyboard_input.h"
#include "nib/platform/editing_thread.h"
#include "nib/platform/key_feed.h"
#include "nib/platform/nib_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("nib");

    nib::KeystrokeRing ring;
    nib::KeyFeed feed(ring);
    nib::NibWindow window(feed);
    window.show();

    nib::KeyboardInput input(ring, [&feed] { return feed.capsLockOn(); });
    nib::EditorWindow& seam = window.seam();
    const int columns = window.columns();
    nib::EditingThread editing([&] {
        nib::Editor editor(seam, input, {.columns = columns});
        // A menu command's count and text reach the function it runs.
        input.onMenuArguments([&editor](const nib::MenuCommand& command) {
            if (command.count) editor.translator().setPendingCount({*command.count, true});
            if (!command.text.empty()) editor.commands().setArgument(command.text);
        });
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

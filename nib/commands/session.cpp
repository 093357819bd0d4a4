/*
 * Runs one editing session. Keystrokes the keyboard reads are written to the journal, and the
 * editor reads its keys through ReplayKeys over that keyboard. Menu arguments reach the editor
 * both from the live keyboard and from replayed keys, and the keyboard asks the editor for the
 * CRLF switch. When the loop ends, the journal is closed and every callback set on the keyboard is
 * cleared, because each one holds a reference to this function's editor or journal.
 */
#include "nib/commands/session.h"

#include "nib/commands/journal/journal.h"
#include "nib/commands/journal/replay_keys.h"

namespace nib {

void runEditingSession(EditorWindow& window, KeyboardInput& keyboard, const StartupOptions& startup,
                       const std::string& installDirectory, EditorOptions editorOptions,
                       const std::function<void(Editor&)>& ended) {
    ReplayKeys keys(keyboard);
    Editor editor(window, keys, editorOptions);
    Journal journal([&editor](kov::Status status) { editor.messages().showMessage(status); });
    // A menu command's count and text reach the function it runs, whether
    // it was chosen now or comes back from a journal.
    const auto menuArguments = [&editor](const MenuCommand& command) { editor.takeMenuArguments(command); };
    keyboard.onMenuArguments(menuArguments);
    keys.onMenuArguments(menuArguments);
    keyboard.onKeystroke([&journal](KeyEvent key, const MenuCommand* menu) { journal.journalKey(key, menu); });
    keyboard.onCrlfSwitch([&editor] { return editor.commands().switches().on(kCrlf); });
    editor.commands().journal = &journal;

    SessionJournal session{journal, keys};
    startSession(editor, startup, installDirectory, &session);
    editor.run();
    if (ended) ended(editor);

    const bool exited = editor.commands().exitRequested();
    // The journal is kept when the loop ended without an exit, or when keepJournal is set.
    journal.close(!exited || editor.commands().keepJournal);
    editor.commands().journal = nullptr;
    keyboard.onKeystroke({});
    keyboard.onMenuArguments({});
    keyboard.onCrlfSwitch({});
}

}  // namespace nib

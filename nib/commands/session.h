// One editing session as the editing thread runs it: the editor over the
// keyboard, the journal that records what the keyboard reads, the replays
// of RECOVER and EXECUTE, the start-up, the editing loop, and the journal
// kept or deleted as the session ended.
#pragma once

#include <functional>
#include <string>

#include "nib/commands/editor.h"
#include "nib/commands/keyboard_input.h"
#include "nib/commands/startup.h"

namespace nib {

// Runs the session until the editor exits or input ends. An exit deletes
// the journal unless its argument held "/S"; input that ends without an
// exit (the window closed) keeps it. `ended` is called with the editor
// when the editing loop has ended, before the journal is closed.
void runEditingSession(EditorWindow& window, KeyboardInput& keyboard, const StartupOptions& startup,
                       const std::string& installDirectory, EditorOptions editorOptions,
                       const std::function<void(Editor&)>& ended = {});

}  // namespace nib

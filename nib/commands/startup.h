// The start of an editor session: the command line and NIBCMD read against
// the start-up qualifiers, the two initialisation files, the file to edit,
// and the EXECUTE and RECOVER files.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "nib/commands/editor.h"
#include "nib/commands/journal/journal.h"
#include "nib/commands/journal/replay_keys.h"

namespace nib {

struct StartupOptions {
    std::string fileName;           // the file to edit (drive form for host paths)
    std::string executeFile;        // EXECUTE=
    std::string initializeFile;     // INITIALIZE= (not "none")
    bool noInitFiles = false;       // INITIALIZE=none
    bool readOnly = false;
    bool noJournal = false;
    bool recover = false;
    bool noVerbose = false;
    bool noVerify = false;
    bool noCommandMode = false;
    bool noBorder = false;
    bool noColour = false;          // NOCOLOR (spelled at least "NOCOL")
    bool numLock = false;
    bool laptop = false;
};

// The last argument that begins with "/" (by the host-path rule, "--" ending
// qualifiers) is the qualifier text, the last other one the file. NIBCMD is
// read first; qualifiers on the command line replace it entirely. A parse
// error stops that text quietly; what came before it applies.
StartupOptions readStartupOptions(std::span<const std::string_view> arguments, std::optional<std::string_view> nibcmd);

// Where nib.in0, nib.ini and nib.hlp are: the "Path" setting when given,
// else the installed data folder; ends in "/".
std::string installationDirectory(std::string_view pathSetting, std::string_view installedData);

// Runs each line of an initialisation file as a command line; false when the
// file cannot be opened (which is not reported). A line longer than 80
// characters stops the file with "Output buffer is too small".
bool runInitFile(Editor& editor, const std::string& hostPath);

// The journal of a session and the key source that replays files into it.
struct SessionJournal {
    Journal& journal;
    ReplayKeys& replay;
};

// The rest of the start-up, with the editor built: the switches of the
// qualifiers (colour, command mode, "Verbose:"), the initialisation files,
// which may change them, the command-line file (edited, or inspected
// with READONLY), then RECOVER and EXECUTE queued for replay (the journal
// first, then the EXECUTE file) and the new journal opened. Without
// `session` the files are only read and their failures shown.
void startSession(Editor& editor, const StartupOptions& options, const std::string& installDirectory,
                  SessionJournal* session = nullptr);

}  // namespace nib

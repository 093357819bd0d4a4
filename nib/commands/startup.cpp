#include "nib/commands/startup.h"

#include <algorithm>
#include <vector>

#include "common/command_arguments.h"
#include "nib/commands/journal/replay_file.h"
#include "nib/commands/programs/program_file.h"
#include "nib/engine/display/message_codes.h"
#include "nib/commands/qualifiers.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/navigation.h"
#include "nib/engine/files/buffer_files.h"

namespace nib {

namespace {

// The function that reports "Line n, column m".
constexpr FunctionCode kShowPositionFunction = 0xF9;

// Initialisation lines are command lines of at most this many characters.
constexpr std::size_t kInitLineLength = 80;

void applyQualifiers(std::string_view text, StartupOptions& options) {
    QualifierValues values;
    parseQualifiers(text, startupQualifiers(), values);  // errors stop the text quietly
    auto present = [&](StartupQualifier q) { return values[static_cast<std::size_t>(q)].present; };
    auto value = [&](StartupQualifier q) {
        const QualifierValue& v = values[static_cast<std::size_t>(q)];
        return std::string(text.substr(v.textOffset, v.textLength));
    };
    options.noBorder = present(kQualNoBorder);
    // "NOCO*M" stands before "NOCO*" in the table, so the table alone never
    // reaches colour off: a name spelled on to "NOCOL" means colour off.
    std::string upper(text);
    for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 0x20 : ch);
    const bool colourSpelled = upper.find("/NOCOL") != std::string::npos;
    options.noColour = colourSpelled && present(kQualNoCommand);
    options.noCommandMode = present(kQualNoCommand) && (!colourSpelled || upper.find("/NOCOM") != std::string::npos);
    options.readOnly = present(kQualReadOnly);
    options.noJournal = present(kQualNoJournal);
    options.recover = present(kQualRecover);
    options.noVerbose = present(kQualNoVerbose);
    options.noVerify = present(kQualNoVerify);
    options.numLock = present(kQualNumLock);
    options.laptop = present(kQualLaptop);
    options.executeFile = present(kQualExecute) ? value(kQualExecute) : std::string();
    options.initializeFile.clear();
    options.noInitFiles = false;
    if (present(kQualInitialize)) {
        std::string file = value(kQualInitialize);
        std::string upper = file;
        for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 0x20 : ch);
        if (upper == "NONE") {
            options.noInitFiles = true;
        } else {
            options.initializeFile = std::move(file);
        }
    }
}

// The primary and paste buffers are named as "Verbose:" says once nib.in0
// has run: "MAIN" and "PASTE", or "A" and "P".
void nameStartBuffers(Editor& editor, bool verbose) {
    const auto rename = [](TextBuffer* buffer, std::string_view from, std::string_view to) {
        if (buffer == nullptr || buffer->nameView() != from || findBuffer(to) != nullptr) return;
        std::fill(std::begin(buffer->name), std::end(buffer->name), '\0');
        std::copy(to.begin(), to.end(), buffer->name);
        hooks().refreshTitle(*buffer);
        hooks().rebuildBufferMenus();
    };
    rename(editor.primaryBuffer(), verbose ? "A" : "MAIN", verbose ? "MAIN" : "A");
    rename(pasteBuffer(), verbose ? "P" : "PASTE", verbose ? "PASTE" : "P");
}

// The keystrokes of a replay file; a failure (or an empty file) is shown.
std::vector<JournalEvent> loadReplay(Editor& editor, const std::string& name) {
    std::vector<JournalEvent> events;
    if (const kov::Status status = readReplayFile(name, events)) editor.messages().showMessage(status);
    return events;
}

// The journal of the command-line file: refused ("Unable to open journal
// file") when its file mark names another file. The marks are taken out;
// the new journal writes its own.
std::vector<JournalEvent> loadJournal(Editor& editor, const std::string& fileName) {
    std::vector<JournalEvent> events = loadReplay(editor, journalNameFor(fileName));
    const auto mark = std::find_if(events.begin(), events.end(), [](const JournalEvent& e) { return e.file.has_value(); });
    if (mark != events.end() && *mark->file != journalFileMarkName(fileName)) {
        editor.messages().showMessage(msg::kUnableToOpenJournal);
        return {};
    }
    std::erase_if(events, [](const JournalEvent& e) { return e.file.has_value(); });
    return events;
}

// When the replays have run: the screen shows again and "Verify:" is back
// as it was before NOVERIFY, and "Show position" reports where editing is.
void replaysFinished(Editor& editor, bool noVerify, int savedVerify) {
    EditorCommands& commands = editor.commands();
    if (noVerify) commands.switches().set(kVerify, savedVerify);
    editor.screen().setOutputSuppressed(false);
    commands.view().redrawScreen();
    commands.view().followLocation();
    if (commands.switches().on(kShowPosition)) editor.runFunction(kShowPositionFunction);
    editor.screen().flush();
}

// A journal that started again at a write of its file begins where editing
// was then.
void moveTo(Editor& editor, JournalPosition position) {
    TextBuffer& buffer = *location().buffer;
    if (Record* record = recordAtLine(buffer, position.line)) {
        setLocation(record, position.line, std::min<std::uint16_t>(position.offset, record->length));
    }
    editor.commands().view().followLocation();
}

// Queues the recovery and opens the new journal, which starts with the
// replayed keystrokes: a crash during or after a recovery then loses
// nothing the recovery had rebuilt. NOVERIFY holds the screen while the
// EXECUTE program or the recovery runs.
void startReplays(Editor& editor, const StartupOptions& options, SessionJournal& session, int savedVerify,
                  bool executing, std::vector<JournalEvent> recovered) {
    const bool started = executing || !recovered.empty();
    if (!options.noJournal) {
        std::string host;
        if (hostPathOf(journalNameFor(options.fileName), host) == kov::kSuccess) {
            session.journal.markFile(journalFileMarkName(options.fileName));
            session.journal.open(host, editor.translator().shiftState() == kKeypadState, encodeJournal(recovered));
        } else {
            editor.messages().showMessage(msg::kUnableToOpenJournal);
        }
    }
    if (!started) return;
    session.replay.onPosition([&editor](JournalPosition position) { moveTo(editor, position); });
    editor.commands().switches().set(kVerify, options.noVerify ? 0 : savedVerify);
    if (options.noVerify) editor.screen().setOutputSuppressed(true);
    session.replay.onFinished(
        [&editor, noVerify = options.noVerify, savedVerify] { replaysFinished(editor, noVerify, savedVerify); });
    session.replay.queue(std::move(recovered), true);
}

}  // namespace

StartupOptions readStartupOptions(std::span<const std::string_view> arguments, std::optional<std::string_view> nibcmd) {
    StartupOptions options;
    const std::vector<kov::CommandArgument> classified =
        kov::classifyCommandArguments(arguments, kov::DriveTable());
    std::optional<std::string> qualifierText;
    for (const kov::CommandArgument& argument : classified) {
        if (argument.kind == kov::CommandArgument::Kind::Qualifier) {
            qualifierText = argument.text;
        } else {
            options.fileName = argument.text;
        }
    }
    if (nibcmd) applyQualifiers(*nibcmd, options);
    if (qualifierText) applyQualifiers(*qualifierText, options);
    return options;
}

std::string installationDirectory(std::string_view pathSetting, std::string_view installedData) {
    std::string directory(pathSetting.empty() ? installedData : pathSetting);
    if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') directory += '/';
    return directory;
}

bool runInitFile(Editor& editor, const std::string& hostPath) {
    RecordFile file;
    file.applySettings(fileSettings());
    if (file.openInput(hostPath, hostPath) != kov::kSuccess) return false;
    std::string line;
    bool truncated = false;
    while (file.read(line, kInitLineLength, truncated) == kov::kSuccess) {
        if (truncated) {
            editor.messages().showMessage(msg::kOutputBufferTooSmall);
            break;
        }
        editor.runCommand(line);
    }
    file.close(false);
    return true;
}

void startSession(Editor& editor, const StartupOptions& options, const std::string& installDirectory,
                  SessionJournal* session) {
    EditorCommands& commands = editor.commands();
    commands.settings().installDirectory = installDirectory;
    // Colour, command mode and "Verbose:" take their start-up values before
    // nib.in0 runs, so that the file may change them.
    Switches& switches = commands.switches();
    switches.set(kColour, options.noColour ? 0 : 1);
    switches.set(kCommandModeSwitch, options.noCommandMode ? 0 : 1);
    switches.set(kVerbose, options.noVerbose ? 0 : 1);
    commands.view().displaySwitchesChanged(switches.on(kVerbose), switches.on(kAutoshift));
    if (!options.noInitFiles) runInitFile(editor, installDirectory + "nib.in0");
    nameStartBuffers(editor, switches.on(kVerbose));
    // The windows get their borders unless NOBORDER, and colours as the
    // "Color:" setting now says.
    switches.set(kBorders, options.noBorder ? 0 : 1);
    commands.view().windowLookChanged(!options.noBorder, switches.on(kColour), {});
    if (!options.noInitFiles) {
        const std::string second =
            options.initializeFile.empty() ? installDirectory + "nib.ini" : options.initializeFile;
        std::string host = second;
        if (!options.initializeFile.empty()) hostPathOf(second, host);
        if (!runInitFile(editor, host)) runInitFile(editor, "nib.ini");
    }
    bool recover = options.recover;
    // NOVERIFY turns "Verify:" off while the replays run.
    const int savedVerify = commands.switches().value(kVerify);
    if (!options.fileName.empty()) {
        TextBuffer& buffer = *location().buffer;
        openForEditing(buffer, options.fileName, true, options.readOnly);
        if (buffer.inputFile == nullptr) recover = false;
        setLocation(buffer.topRecord, 1, 0);
        commands.view().redrawScreen();
        commands.view().followLocation();
    }
    // The EXECUTE file runs as a program once the editing loop reads keys,
    // and before the journal: a session started with an EXECUTE file is
    // recovered with the same one.
    bool executing = false;
    if (!options.executeFile.empty()) {
        const kov::Status status = loadAndRunProgramFile(editor.runner(), options.executeFile, 1);
        if (status != kov::kSuccess) editor.messages().showMessage(status);
        executing = status == kov::kSuccess;
    }
    std::vector<JournalEvent> recovered;
    if (recover) recovered = loadJournal(editor, options.fileName);
    if (session != nullptr) startReplays(editor, options, *session, savedVerify, executing, std::move(recovered));
    editor.screen().flush();
}

}  // namespace nib

#include "nib/commands/startup.h"

#include <vector>

#include "common/command_arguments.h"
#include "nib/commands/programs/program_file.h"
#include "nib/engine/display/message_codes.h"
#include "nib/commands/qualifiers.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/files/buffer_files.h"

namespace nib {

namespace {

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

// Opens a keystroke file: replays arrive later, so an opened file is
// reported as empty and a missing one by its open error.
void startReplay(Editor& editor, const std::string& name) {
    RecordFile file;
    std::string host;
    kov::Status status = hostPathOf(name, host);
    if (status == kov::kSuccess) status = file.openInput(name, host);
    editor.messages().showMessage(status == kov::kSuccess ? msg::kProgramFileEmpty : status);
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

void startSession(Editor& editor, const StartupOptions& options, const std::string& installDirectory) {
    EditorCommands& commands = editor.commands();
    commands.settings().installDirectory = installDirectory;
    if (!options.noInitFiles) runInitFile(editor, installDirectory + "nib.in0");
    // The windows get their borders and colours unless NOBORDER or NOCOLOR.
    commands.switches().set(kBorders, options.noBorder ? 0 : 1);
    commands.switches().set(kColour, options.noColour ? 0 : 1);
    commands.view().windowLookChanged(!options.noBorder, !options.noColour, {});
    if (!options.noInitFiles) {
        const std::string second =
            options.initializeFile.empty() ? installDirectory + "nib.ini" : options.initializeFile;
        std::string host = second;
        if (!options.initializeFile.empty()) hostPathOf(second, host);
        if (!runInitFile(editor, host)) runInitFile(editor, "nib.ini");
    }
    if (options.noCommandMode) commands.switches().set(kCommandModeSwitch, 0);
    if (options.noVerbose) commands.switches().set(kVerbose, 0);
    bool recover = options.recover;
    if (!options.fileName.empty()) {
        TextBuffer& buffer = *location().buffer;
        openForEditing(buffer, options.fileName, true, options.readOnly);
        if (buffer.inputFile == nullptr) recover = false;
        setLocation(buffer.topRecord, 1, 0);
        commands.view().redrawScreen();
        commands.view().followLocation();
    }
    // The EXECUTE file runs as a program once the editing loop reads keys.
    if (!options.executeFile.empty()) {
        if (const kov::Status status = loadAndRunProgramFile(editor.runner(), options.executeFile, 1)) {
            editor.messages().showMessage(status);
        }
    }
    if (recover) {
        std::string journal = "NIB.JOU";
        if (!options.fileName.empty()) mergeFileSpec(".JOU", options.fileName, journal);
        startReplay(editor, journal);
    }
    editor.screen().flush();
}

}  // namespace nib

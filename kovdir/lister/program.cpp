#include "kovdir/lister/program.h"

#include <new>
#include <vector>

#include "common/host_path.h"
#include "common/kov_names.h"
#include "kovdir/cli/command_line.h"
#include "kovdir/cli/kovdir_qualifiers.h"
#include "kovdir/cli/qualifier_parser.h"
#include "kovdir/lister/lister_status.h"
#include "kovdir/lister/listing.h"
#include "kovdir/lister/options.h"
#include "kovdir/lister/scan.h"

namespace kov::lister {

namespace {

// A file specification between quotes, so that the parser takes it as one
// item whatever blanks, commas or parentheses it holds.
std::string quotedItem(std::string_view text) {
    char quote = text.find('"') == std::string_view::npos ? '"' : '\'';
    return quote + std::string(text) + quote;
}

// The directory whose drive FREE alone reports: that of the first file
// file specification, else the current one.
std::string freeSpaceDirectory(const ListingSettings& settings, const DriveTable& drives,
                               const std::string& currentDirectory) {
    if (settings.fileSpecifications.empty()) return currentDirectory;
    std::string path = completeSpecification(drives, settings.fileSpecifications.front(), currentDirectory);
    if (std::size_t subtree = path.find("\\...\\"); subtree != std::string::npos) path.erase(subtree, 4);
    return path.substr(0, path.find_last_of("\\:") + 1);
}

// Whether the listing starts from the current directory: no file
// specification, or one without a device.
bool needsCurrentDirectory(const ListingSettings& settings) {
    if (settings.fileSpecifications.empty()) return true;
    for (const std::string& specification : settings.fileSpecifications)
        if (splitName(specification).device.empty()) return true;
    return false;
}

Status runCommand(std::string_view commandText, ProgramServices& services) {
    Console& console = services.console;
    std::vector<cli::Descriptor> parameters = cli::makeDescriptors(cli::kovdir::kParameters);
    std::vector<cli::Descriptor> qualifiers = cli::makeDescriptors(cli::kovdir::kQualifiers);
    cli::QualifierParser parser(services.input, services.clock);
    if (Status status = parser.parse(commandText, parameters, qualifiers); status != kSuccess) {
        console.write(parser.message() + "\n");
        console.flush();
        return status;
    }

    ListingSettings settings;
    StatusChain chain;
    Status status = processOptions(parameters, qualifiers, services.clock.now(), settings, chain);
    chain.print(console);
    if (status != kSuccess) {
        console.flush();
        return status;
    }

    const std::string currentDirectory = currentDirectoryInDriveForm(services.drives);
    if (currentDirectory.empty() && needsCurrentDirectory(settings)) {
        // Never some other folder in its place: the listing would look right and be wrong.
        chain.push(kCurrentDirectoryInvalid);
        chain.print(console);
        console.flush();
        return kCurrentDirectoryInvalid;
    }
    if (settings.fileSpecifications.empty()) settings.fileSpecifications.push_back(currentDirectory);

    LineOutput output(console, settings.pause);
    if (settings.outputFile) {
        HostPath host;
        FileErrorKind kind = resolveFileSpecification(services.drives, *settings.outputFile, host);
        if (kind == FileErrorKind::None && !host.parentFound) kind = FileErrorKind::BadPath;
        if (kind != FileErrorKind::None) {
            chain.push(statusForFileError(kind, kErrorOpeningOutput));
            chain.push(kErrorOpeningOutput, {*settings.outputFile});
            chain.print(console);
            console.flush();
            return kErrorOpeningOutput;
        }
        output.sendToFile(host.path, *settings.outputFile);
    }

    Scanner scanner(settings, services.drives, currentDirectory, chain);
    HostFreeSpace freeSpace(services.drives);
    status = runListing(settings, scanner, freeSpace, freeSpaceDirectory(settings, services.drives, currentDirectory),
                        output, chain);
    chain.print(console);
    console.flush();
    return status;
}


}  // namespace

std::string commandTextFor(std::string_view programName, std::span<const CommandArgument> arguments,
                           std::string_view currentDirectory) {
    if (arguments.empty()) {
        // A current directory without a name is reported by the listing.
        // The blank keeps the parser from prompting for more of the command.
        if (currentDirectory.empty()) return "dir ";
        std::string directory(currentDirectory);
        if (!directory.ends_with('\\')) directory += '\\';
        // Quoted, so that blanks, commas or parentheses in it stay part of the name.
        return "dir " + quotedItem(directory + "*.*");
    }
    std::vector<std::string_view> qualifiers;
    std::string files;
    for (const CommandArgument& argument : arguments) {
        if (argument.kind == CommandArgument::Kind::Qualifier) {
            qualifiers.push_back(argument.text);
        } else if (!argument.text.empty()) {
            if (!files.empty()) files += ',';
            // Quoted when the parser would cut it: at a blank, or at a "/"
            // that a file specification after "--" may still hold.
            files += argument.text.find_first_of(" \t/") == std::string::npos ? argument.text
                                                                                : quotedItem(argument.text);
        }
    }
    std::string text = cli::joinCommandLine(programName, qualifiers);
    if (!files.empty()) text += " " + files;
    return text;
}

int exitStatusFor(Status status) {
    if (status == kSuccess) return 0;
    return (status & 0xFF) != 0 ? static_cast<int>(status & 0xFF) : 1;
}

Status runKovdir(std::string_view commandText, ProgramServices& services) {
    // Running out of memory ends the listing with its status, not a crash.
    try {
        return runCommand(commandText, services);
    } catch (const std::bad_alloc&) {
        StatusChain chain;
        chain.push(kInsufficientMemory);
        chain.print(services.console);
        services.console.flush();
        return kInsufficientMemory;
    }
}

}  // namespace kov::lister

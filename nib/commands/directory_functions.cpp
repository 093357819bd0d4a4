// The current directory and file names in the text: change directory
// ("Directory:"), show the current directory, and insert the names of the
// files a typed name or wildcard finds ("Names of:").
#include <cerrno>
#include <string>

#include <unistd.h>

#include "common/directory_search.h"
#include "common/drive_table.h"
#include "common/file_error.h"
#include "common/file_status.h"
#include "nib/commands/editing_functions.h"
#include "nib/commands/editing_helpers.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/files/file_names.h"
#include "nib/engine/text_operations.h"

namespace nib {

namespace {

const kov::DriveTable& drives() {
    static const kov::DriveTable table;
    return table;
}

// A typed name as the directory search takes it: drive form for an
// absolute host path, "\" for the separators of a relative one.
std::string searchForm(const std::string& typed) {
    if (typed.starts_with('/')) {
        if (std::optional<std::string> drive = drives().driveForm(typed)) return *drive;
    }
    std::string spec = typed;
    for (char& ch : spec) {
        if (ch == '/') ch = '\\';
    }
    return spec;
}

}  // namespace

void changeDirectory(EditorCommands& c, Count) {
    const std::optional<std::string> name = c.argumentOrPrompt(kFileHistory, "Directory:");
    if (!name || name->empty()) return;
    std::string host;
    kov::Status status = hostPathOf(*name, host);
    if (status == kov::kSuccess && ::chdir(host.c_str()) != 0) {
        status = kov::statusForFileError(kov::fileErrorKindFromErrno(errno), kov::file_status::kBadPath);
    }
    // A name that leads nowhere names no directory.
    if (status == kov::file_status::kFileNotFound) status = kov::file_status::kBadPath;
    if (status != kov::kSuccess) c.view().showMessage(status);
}

void showDirectory(EditorCommands& c, Count) {
    std::string host(4096, '\0');
    if (::getcwd(host.data(), host.size()) == nullptr) {
        c.view().showMessage(kov::file_status::kBadPath);
        return;
    }
    host.resize(host.find('\0'));
    c.view().showText(drives().driveForm(host).value_or(host));
}

void insertFileNames(EditorCommands& c, Count) {
    const std::optional<std::string> typed = c.argumentOrPrompt(kFileHistory, "Names of:");
    if (!typed || typed->empty()) return;
    kov::SearchContext search;
    kov::Status status = search.open(drives(), searchForm(*typed), std::string_view("*.*"),
                                     kov::search_flags::kPassOverDirectories);
    if (status != kov::kSuccess) {
        c.view().showMessage(status);
        return;
    }
    // Each name on a line of its own at the editing location.
    kov::SearchEntry entry;
    while (search.next(entry) == kov::kSuccess) {
        EditingLocation& here = location();
        Record* record = here.record;
        const std::uint16_t offset = here.offset;
        if (!edit::report(c, insertText(entry.fullName, offset, false, record))) break;
        setLocation(record, here.buffer->currentLine, static_cast<std::uint16_t>(offset + entry.fullName.size()));
        returnKey(c, Count{});
    }
    c.view().followLocation();
}

}  // namespace nib

/*
 * Derives the server's file names and its working directory from the "Path" settings value.
 * fileName joins the value and a name with a backslash, and hostPathOf maps that name through the
 * drive table. enterDataDirectory changes into the resulting host folder.
 */
#include "kovhub/log/data_directory.h"

#include <cerrno>
#include <unistd.h>

#include "common/host_path.h"

namespace kov::hub {

namespace {

// The value may name a host directory with either separator.
bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string DataDirectory::fileName(std::string_view name) const {
    std::string full = value_;
    // "C:\KOV" with "Event.Log" gives "C:\KOV\Event.Log". "C:\KOV\" gets no second separator.
    if (!full.empty() && !isSeparator(full.back())) full += '\\';
    full += name;
    return full;
}

std::string DataDirectory::hostFileName(std::string_view name, const DriveTable& drives) const {
    return hostPathOf(fileName(name), drives);
}

std::string DataDirectory::currentDirectory() const {
    std::string directory = value_;
    // A root ("\" or "C:\") keeps its separator: without it the name would
    // no longer be the root.
    bool root = directory.size() == 1 || (directory.size() == 3 && directory[1] == ':');
    if (!directory.empty() && isSeparator(directory.back()) && !root) directory.pop_back();
    return directory;
}

DataDirectory readDataDirectory(const SettingsStore& settings) {
    return DataDirectory(settings.get(kDataDirectoryValue).value_or(std::string()));
}

std::string hostPathOf(std::string_view name, const DriveTable& drives) {
    HostPath host;
    // Any resolve failure gives an empty string rather than a partial path.
    if (resolveFileSpecification(drives, name, host) != FileErrorKind::None) return {};
    return host.path;
}

int enterDataDirectory(const DataDirectory& directory, const DriveTable& drives) {
    std::string name = directory.currentDirectory();
    // With no value, the process stays in its current directory and returns success.
    if (name.empty()) return 0;
    std::string path = hostPathOf(name, drives);
    // A name the drive table cannot map is reported as ENOENT, without calling chdir.
    if (path.empty()) return ENOENT;
    return ::chdir(path.c_str()) == 0 ? 0 : errno;
}

}  // namespace kov::hub

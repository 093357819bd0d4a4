/*
 * Turns a file specification into an absolute host path. First it picks a starting folder and a
 * floor, then it walks the components. "." is skipped, ".." climbs but never below the floor, and
 * any other component is used as written if it exists, else matched without regard to case.
 * Whether each folder along the way exists is tracked, so parentFound can tell a missing folder
 * from a missing file; fileErrorKindForPath() builds on that.
 */
#include "common/host_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>

#include "common/ascii_case.h"

namespace kov {
namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The first name of the folder, in byte order, that equals `component`
// without regard to case; byte order makes the choice the same every time.
std::optional<std::string> findIgnoringCase(const std::string& folder, std::string_view component) {
    // A folder that cannot be opened gives nullopt, and the caller then keeps the component as
    // written.
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(directory)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Of several case variants the smallest in byte order wins: "README" beats "Readme"
        // because 'E' (0x45) sorts before 'e' (0x65).
        if (equalIgnoringCase(name, component) && (!best || name < *best)) best = name;
    }
    ::closedir(directory);
    return best;
}

}  // namespace

FileErrorKind resolveFileSpecification(const DriveTable& drives, std::string_view fileSpecification, HostPath& out) {
    if (fileSpecification.size() > kMaxSpecificationLength || fileSpecification.find('\0') != std::string_view::npos)
        return FileErrorKind::BadPath;
    // Names on other nodes are not served by this host.
    if (fileSpecification.find("::") != std::string_view::npos || fileSpecification.starts_with("\\\\"))
        return FileErrorKind::BadPath;

    std::string_view rest = fileSpecification;
    std::string floor;  // ".." never leads above it
    std::string path;
    bool onDrive = true;
    // With a drive letter the rest starts from that drive's folder even without a leading '\':
    // "D:x" names x inside D's folder.
    if (fileSpecification.size() >= 2 && fileSpecification[1] == ':') {
        const std::string* folder = drives.folderOf(fileSpecification[0]);
        if (folder == nullptr) return FileErrorKind::BadPath;
        floor = path = *folder;
        rest.remove_prefix(2);
    } else if (rest.starts_with('\\') || rest.starts_with('/')) {
        const std::string* folder = drives.folderOf(DriveTable::kCurrentDrive);
        if (folder == nullptr) return FileErrorKind::BadPath;
        floor = path = *folder;
    } else {
        // A relative name starts at the current directory. Its floor is the folder of the drive
        // holding that directory, or "/" when none does; onDrive then stays false, so driveRoot is
        // never set.
        char current[PATH_MAX];
        if (::getcwd(current, sizeof current) == nullptr) return FileErrorKind::Other;
        path = current;
        char letter = drives.driveHolding(path);
        onDrive = letter != 0;
        floor = onDrive ? *drives.folderOf(letter) : std::string("/");
    }
    // Any colon after the drive prefix is refused: "NUL:" has no colon at index 1, so its colon is
    // still in rest and it is a bad path.
    if (rest.find(':') != std::string_view::npos) return FileErrorKind::BadPath;  // a device that is no drive

    // folderFound says whether the path built so far is an existing folder. Once it is false, no
    // later component is looked up.
    bool folderFound = isFolder(path);
    bool parentFound = folderFound;
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of("\\/");
        std::string_view component = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            // ".." only climbs while above the floor: "/data/a" with floor "/data" becomes
            // "/data", and a further ".." stays there.
            if (path.size() > floor.size()) {
                path.erase(path.rfind('/'));
                // Climbing from "/x" erases at index 0 and leaves an empty string, which is
                // restored to "/".
                if (path.empty()) path.assign(1, '/');
                folderFound = isFolder(path);
            }
            continue;
        }
        // Recorded before each step, so after the loop it tells whether the folder holding the
        // last component existed.
        parentFound = folderFound;
        std::string child = joinHostPath(path, component);
        struct stat info {};
        // lstat makes a link count as present even when its target is missing. The
        // case-insensitive folder scan is done only when the exact name is absent from an existing
        // folder.
        if (folderFound && ::lstat(child.c_str(), &info) != 0) {
            std::optional<std::string> found = findIgnoringCase(path, component);
            if (found) child = joinHostPath(path, *found);
        }
        path = std::move(child);
        folderFound = folderFound && isFolder(path);
    }

    // True when the walk ends on the floor itself, as for "C:\" or "C:\x\..".
    out.driveRoot = onDrive && path == floor;
    out.parentFound = parentFound;
    out.path = std::move(path);
    return FileErrorKind::None;
}

std::string joinHostPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    // Root is not given a second slash: "/" plus "etc" gives "/etc", not "//etc".
    if (path != "/") path += '/';
    path += name;
    return path;
}

FileErrorKind fileErrorKindForPath(int error, const HostPath& path) {
    // ENOENT under a missing folder is a bad path: "C:\nodir\f" with no nodir reports BadPath
    // rather than NotFound.
    if (error == ENOENT && !path.parentFound) return FileErrorKind::BadPath;
    return fileErrorKindFromErrno(error);
}

}  // namespace kov

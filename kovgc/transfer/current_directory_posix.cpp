/*
 * Keeps the process's working directory and a remembered drive letter in step. The constructor
 * takes the starting letter from getcwd, changeDrive moves to the folder the drive table gives a
 * letter, and changeDirectory resolves a specification through the table before chdir and then
 * takes the letter of whichever drive holds the new path.
 */
#include "kovgc/transfer/current_directory_posix.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "common/ascii_case.h"
#include "common/host_path.h"
#include "kovgc/transfer/transfer_status.h"

namespace kov::transfer {

PosixCurrentDirectory::PosixCurrentDirectory(const DriveTable& drives) : drives_(drives), drive_(DriveTable::kCurrentDrive) {
    char current[PATH_MAX];
    if (::getcwd(current, sizeof current) != nullptr)
        if (char holding = drives.driveHolding(current)) drive_ = holding;
}

Status PosixCurrentDirectory::changeDrive(char letter) {
    letter = upperAscii(letter);
    const std::string* folder = drives_.folderOf(letter);
    if (folder == nullptr) return kDriveNotChanged;
    // Being on the drive already returns success before any chdir, so the process stays in
    // whatever subfolder of that drive it was in rather than going back to the drive's folder.
    if (letter == drive_) return kSuccess;
    if (::chdir(folder->c_str()) != 0) return kDriveNotChanged;
    drive_ = letter;
    return kSuccess;
}

Status PosixCurrentDirectory::changeDirectory(std::string_view fileSpecification) {
    // A folder from the root is taken on the current drive.
    std::string specification(fileSpecification);
    // A rooted path gains the current letter, e.g. "\DATA" on drive C becomes "C:\DATA", so the
    // drive table can resolve it.
    if (specification.starts_with('\\') || specification.starts_with('/'))
        specification = std::string(1, drive_) + ":" + specification;
    HostPath resolved;
    if (resolveFileSpecification(drives_, specification, resolved) != FileErrorKind::None) return kBadPath;
    if (::chdir(resolved.path.c_str()) != 0) return kBadPath;
    if (char holding = drives_.driveHolding(resolved.path)) drive_ = holding;
    return kSuccess;
}

}  // namespace kov::transfer

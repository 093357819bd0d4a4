/*
 * Keeps one host folder per letter A–Z in a 26-slot array, where an empty string means unmapped,
 * and C starts mapped to "/". map() trims trailing slashes so that folders compare cleanly.
 * driveHolding() picks the longest mapped folder that ends on a component boundary of a host path.
 * driveForm() uses that drive to rewrite the path as "X:\a\b".
 */
#include "common/drive_table.h"

namespace kov {
namespace {

int indexOf(char letter) {
    // Both cases give the same index 0..25, so 'c' and 'C' share a slot.
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return -1;
}

// True when `folder` is `path` itself or a folder above it.
bool holds(std::string_view folder, std::string_view path) {
    // Root needs its own case: the boundary check below would look at path[1], which for "/usr" is
    // 'u', and reject it.
    if (folder == "/") return path.starts_with('/');
    // The boundary check makes "/data" hold "/data" and "/data/x" but not "/database".
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

DriveTable::DriveTable() { folders_[kCurrentDrive - 'A'].assign(1, '/'); }

bool DriveTable::map(char letter, std::string_view hostFolder) {
    int index = indexOf(letter);
    if (index < 0 || !hostFolder.starts_with('/')) return false;
    while (hostFolder.size() > 1 && hostFolder.ends_with('/')) hostFolder.remove_suffix(1);
    folders_[index] = hostFolder;
    return true;
}

void DriveTable::unmap(char letter) {
    if (int index = indexOf(letter); index >= 0) folders_[index].clear();
}

const std::string* DriveTable::folderOf(char letter) const {
    int index = indexOf(letter);
    if (index < 0 || folders_[index].empty()) return nullptr;
    return &folders_[index];
}

char DriveTable::driveHolding(std::string_view hostPath) const {
    char best = 0;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < folders_.size(); ++i) {
        const std::string& folder = folders_[i];
        if (folder.empty() || !holds(folder, hostPath)) continue;
        // Only a strictly longer folder replaces the best one, so on equal folders the earlier
        // letter wins: A and C both mapped to "/" give A.
        if (best == 0 || folder.size() > bestLength) {
            best = static_cast<char>('A' + i);
            bestLength = folder.size();
        }
    }
    return best;
}

std::optional<std::string> DriveTable::driveForm(std::string_view hostPath) const {
    char letter = driveHolding(hostPath);
    if (letter == 0) return std::nullopt;
    // folderOf() cannot return null here, because driveHolding() returns only mapped letters.
    const std::string& folder = *folderOf(letter);
    std::string_view rest = hostPath.substr(folder == "/" ? 0 : folder.size());
    std::string form{letter, ':', '\\'};
    for (char c : rest) {
        if (c != '/')
            form += c;
        else if (!form.ends_with('\\'))
            form += '\\';  // empty components ("//") are dropped
    }
    // A trailing separator is removed except in the bare root form: "/data/x/" under D="/data"
    // gives "D:\x", while "/data/" stays "D:\".
    if (form.size() > 3 && form.ends_with('\\')) form.pop_back();
    return form;
}

}  // namespace kov

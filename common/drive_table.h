// Drive letters of Kov-32 and DOS file specifications, mapped onto host
// folders. By default only C: is mapped, to "/"; other letters are mapped
// with map(). The current drive is always C:. Names given back to a node or
// a user are in drive form: C:\dir\NAME.TYP.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kov {

class DriveTable {
public:
    static constexpr char kCurrentDrive = 'C';

    DriveTable();

    // Maps a letter (either case) to an absolute host folder. False, and no
    // change, for anything but a letter or a folder that is not absolute.
    bool map(char letter, std::string_view hostFolder);
    void unmap(char letter);

    // The drive's folder (no trailing "/" except for "/" itself), or nullptr
    // when the letter is not mapped.
    const std::string* folderOf(char letter) const;

    // The letter of the drive whose folder is the longest leading part of an
    // absolute host path, or 0 when none holds it.
    char driveHolding(std::string_view hostPath) const;

    // "X:\dir\name" for an absolute host path under a drive's folder, or
    // nullopt when no drive holds it.
    std::optional<std::string> driveForm(std::string_view hostPath) const;

private:
    std::array<std::string, 26> folders_;  // empty: not mapped
};

}  // namespace kov

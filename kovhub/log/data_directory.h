// The data directory: the settings value "Path", which names where
// KOVUAF.WIN, KovNet.cfg and Event.Log lie, and which becomes the process's
// current directory at start-up.
#pragma once

#include <string>
#include <string_view>

#include "common/drive_table.h"
#include "common/settings_store.h"

namespace kov::hub {

// The product key of the server's settings, and its value naming the data directory.
inline constexpr char kSettingsApplication[] = "Kov-Net";
inline constexpr char kDataDirectoryValue[] = "Path";

class DataDirectory {
public:
    explicit DataDirectory(std::string pathValue = {}) : value_(std::move(pathValue)) {}

    const std::string& value() const { return value_; }
    // The value, a "\" when the value is not empty and does not end in a
    // separator, then the file name; the file name alone without a value.
    std::string fileName(std::string_view name) const;
    // The same name as a host path, ready to open (see hostPathOf).
    std::string hostFileName(std::string_view name, const DriveTable& drives = DriveTable()) const;
    // The value less one trailing separator; empty without a value.
    std::string currentDirectory() const;

private:
    std::string value_;
};

DataDirectory readDataDirectory(const SettingsStore& settings);

// A data-directory name (drive form, or a host path with either separator)
// as an absolute host path, through the drive table. Empty when the name
// cannot be mapped (a drive that is not in the table); no file call
// accepts an empty path, so the file is then simply not there.
std::string hostPathOf(std::string_view name, const DriveTable& drives = DriveTable());

// Makes the data directory the process's current directory. Nothing is
// changed without a value. Returns 0 or the errno of the failure.
int enterDataDirectory(const DataDirectory& directory, const DriveTable& drives = DriveTable());

}  // namespace kov::hub

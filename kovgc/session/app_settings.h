// The terminal client's settings: string values under the product key
// "Kov-Term/1.0", read through the settings store. A missing value reads as
// empty; a value is read up to 512 bytes, as the fields that hold them are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/settings_store.h"
#include "kovgc/session/site_dialogs.h"

namespace kov {

namespace settings {
inline constexpr const char* kProductKey = "Kov-Term/1.0";

// value               written by
inline constexpr const char* kPath = "Path";              // the installer only
inline constexpr const char* kDownloadDirectory = "DLDir";  // the download folder command
inline constexpr const char* kLastAddress = "LastAddress";  // the site dialogs
inline constexpr const char* kLastUpload = "LastUpload";    // the upload command
// "Window", "Position" and "colors" belong to the display (kovgc/emulation).

inline constexpr std::size_t kValueLimit = 512;
}  // namespace settings

// The value, empty when missing, cut to 512 bytes.
std::string readSetting(const SettingsStore& store, std::string_view name);

// The directories read at start-up.
struct AppDirectories {
    // The "Path" value used as a prefix exactly as stored; when it is
    // missing, the window program's own data folder (with a closing "/").
    std::string install;
    std::string download;  // "DLDir"
};

AppDirectories readAppDirectories(const SettingsStore& store, std::string_view fallbackInstall);

// "LastAddress" for the site dialogs, kept in the settings store.
class StoredSiteSettings final : public SiteSettings {
public:
    explicit StoredSiteSettings(SettingsStore& store) : store_(store) {}
    std::string lastAddress() const override { return readSetting(store_, settings::kLastAddress); }
    void setLastAddress(std::string_view name) override { store_.set(settings::kLastAddress, name); }

private:
    SettingsStore& store_;
};

}  // namespace kov

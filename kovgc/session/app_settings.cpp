/*
 * Reads the settings store's string values cut to the 512-byte limit and gathers the install and
 * download directories used at start-up.
 */
#include "kovgc/session/app_settings.h"

#include <optional>

namespace kov {

std::string readSetting(const SettingsStore& store, std::string_view name) {
    std::optional<std::string> value = store.get(name);
    if (!value) return {};
    if (value->size() > settings::kValueLimit) value->resize(settings::kValueLimit);
    return *value;
}

AppDirectories readAppDirectories(const SettingsStore& store, std::string_view fallbackInstall) {
    AppDirectories directories;
    directories.install = readSetting(store, settings::kPath);
    // A stored but empty "Path" falls back just as a missing one does.
    if (directories.install.empty()) directories.install = fallbackInstall;
    directories.download = readSetting(store, settings::kDownloadDirectory);
    return directories;
}

}  // namespace kov

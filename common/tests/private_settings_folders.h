// Points every place QSettings and QStandardPaths look at folders below
// `root` (made here), so that no test reads or writes the user's or the
// system's settings. Call it before the first QSettings is made.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <QSettings>
#include <QString>
#include <filesystem>

namespace kov::testing {

inline void usePrivateSettingsFolders(const std::filesystem::path& root) {
    for (const char* name : {"config", "system", "data", "runtime"}) std::filesystem::create_directories(root / name);
    ::chmod((root / "runtime").c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root / "system").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((root / "config").string()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, QString::fromStdString((root / "system").string()));
}

}  // namespace kov::testing

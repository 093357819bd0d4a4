// The settings store over QSettings in the native format, organisation
// "Pellmor, Inc.", application "Kov-Net": the user's settings first, then the
// system-wide ones. Only this file's implementation sees Qt.
#pragma once

#include "kovhub/log/settings_store.h"

namespace kov::hub {

class QtSettingsStore final : public SettingsStore {
public:
    std::string readString(std::string_view name) const override;
};

}  // namespace kov::hub

// The terminal client's settings store over QSettings in the native format,
// organisation "Pellmor, Inc.", application "Kov-Term/1.0": a value is read
// from the user's settings first, then from the system-wide ones; values are
// written to the user's settings. Strings only.
#pragma once

#include "kovgc/emulation/settings_store.h"

namespace kov::gui {

class QtSettingsStore final : public gc::SettingsStore {
public:
    std::optional<std::string> get(std::string_view name) const override;
    void set(std::string_view name, std::string_view value) override;
};

}  // namespace kov::gui

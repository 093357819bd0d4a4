// The settings store over QSettings in the native format, organisation
// "Pellmor, Inc.", one application per product ("Kov-Term/1.0", "Kov-Net",
// "NIB"): a value is read from the user's settings first, then from the
// system-wide ones; values are written to the user's settings. Strings only.
#pragma once

#include <string>

#include "common/settings_store.h"

namespace kov {

// The organisation every product's settings belong to.
inline constexpr char kSettingsOrganisation[] = "Pellmor, Inc.";

class QtSettingsStore final : public SettingsStore {
public:
    explicit QtSettingsStore(std::string application) : application_(std::move(application)) {}

    std::optional<std::string> get(std::string_view name) const override;
    void set(std::string_view name, std::string_view value) override;

private:
    std::string application_;
};

}  // namespace kov

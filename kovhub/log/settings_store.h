// The seam to the settings store (the registry key of the server). The core
// only reads string values through it; the platform layer supplies the store.
#pragma once

#include <string>
#include <string_view>

namespace kov::hub {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value's text, or empty text when the value is missing.
    virtual std::string readString(std::string_view name) const = 0;
};

}  // namespace kov::hub

// Named string settings of a product ("Path", "colors", "Window", ...): the
// core reads and writes them through this seam; the window programs keep them
// in their settings files, tests in a map. A missing value reads as nothing;
// a write may fail silently, as a settings write never stops a program. The
// defaults make a store that holds nothing and keeps nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kov {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> get(std::string_view /*name*/) const { return std::nullopt; }
    virtual void set(std::string_view /*name*/, std::string_view /*value*/) {}
};

}  // namespace kov

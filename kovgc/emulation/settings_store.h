// Named string settings of the terminal client ("colors", "Window",
// "Position", ...). The window program keeps them in its settings file; tests
// keep them in a map. A missing value reads as nothing; writing may fail
// silently, as a settings write never stops the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kov::gc {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> get(std::string_view /*name*/) const { return std::nullopt; }
    virtual void set(std::string_view /*name*/, std::string_view /*value*/) {}
};

}  // namespace kov::gc

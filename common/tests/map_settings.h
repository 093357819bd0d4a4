// Settings kept in a map: the settings store of the tests.
#pragma once

#include <map>
#include <string>

#include "common/settings_store.h"

namespace kov::testing {

class MapSettings : public SettingsStore {
public:
    std::map<std::string, std::string, std::less<>> values;

    std::optional<std::string> get(std::string_view name) const override {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void set(std::string_view name, std::string_view value) override { values[std::string(name)] = value; }
};

}  // namespace kov::testing

// What the printer and session log tests share: reading back what landed in
// a file, and a window that records what the services told it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/posix_io.h"
#include "kovgc/session/window_seam.h"

namespace kov::test {

// The bytes of a file as text, or none when it does not exist.
inline std::optional<std::string> readText(const std::string& path) {
    auto bytes = readWholeFile(path, 1 << 24);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

class RecordingWindow : public ServiceWindow {
public:
    void enableMenuItem(ServiceMenuItem item, bool enabled) override { enabled_[item] = enabled; }
    void checkMenuItem(ServiceMenuItem item, bool checked) override { checked_[item] = checked; }
    void printerJobKept(std::string_view path) override { kept.emplace_back(path); }
    void printerBytesDiscarded(std::uint64_t total) override { discardedTotal = total; }

    // -1 while the service has not said.
    int enabled(ServiceMenuItem item) const { return state(enabled_, item); }
    int checked(ServiceMenuItem item) const { return state(checked_, item); }

    std::vector<std::string> kept;
    std::uint64_t discardedTotal = 0;

private:
    static int state(const std::map<ServiceMenuItem, bool>& states, ServiceMenuItem item) {
        auto found = states.find(item);
        return found == states.end() ? -1 : found->second ? 1 : 0;
    }
    std::map<ServiceMenuItem, bool> enabled_;
    std::map<ServiceMenuItem, bool> checked_;
};

}  // namespace kov::test

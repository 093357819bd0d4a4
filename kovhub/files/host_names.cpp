#include "kovhub/files/host_names.h"

#include "common/kov_names.h"

namespace kov::hub {

std::string mergedName(const Text& name, const Text& defaultName, std::size_t room) {
    std::string_view given = name.value_or(std::string_view());
    if (!defaultName) return std::string(given);
    return mergeNames(given, *defaultName, room);
}

std::string nodeFormOf(const DriveTable& drives, const std::string& hostPath) {
    return drives.driveForm(hostPath).value_or(hostPath);
}

}  // namespace kov::hub

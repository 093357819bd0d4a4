#include "kovhub/files/host_names.h"

#include "common/kov_names.h"

namespace kov::hub {

std::string mergedName(const Text& name, const Text& defaultName, std::size_t room) {
    std::string_view given = name.value_or(std::string_view());
    if (!defaultName) return std::string(given);
    return mergeNames(given, *defaultName, room);
}

FileErrorKind resolveNodeName(const DriveTable& drives, std::string_view name, HostPath& path) {
    FileErrorKind kind = resolveFileSpecification(drives, name, path);
    if (kind == FileErrorKind::None && drives.driveHolding(path.path) == 0) return FileErrorKind::BadPath;
    return kind;
}

FileErrorKind checkNodeName(const DriveTable& drives, std::string_view name) {
    HostPath path;
    return resolveNodeName(drives, name, path) == FileErrorKind::BadPath ? FileErrorKind::BadPath
                                                                         : FileErrorKind::None;
}

std::string nodeFormOf(const DriveTable& drives, const std::string& hostPath) {
    return drives.driveForm(hostPath).value_or(hostPath);
}

}  // namespace kov::hub

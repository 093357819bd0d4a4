/*
 * Helpers between a node's names and the host. They merge a name with its default, resolve it
 * through the disk interface, check a name for searches and give host paths back in drive form.
 */
#include "kovhub/files/host_names.h"

#include "common/kov_names.h"

namespace kov::hub {

std::string mergedName(const Text& name, const Text& defaultName, std::size_t room) {
    std::string_view given = name.value_or(std::string_view());
    // Without a default the name is used as given; a missing name becomes empty.
    if (!defaultName) return std::string(given);
    return mergeNames(given, *defaultName, room);
}

FileErrorKind resolveNodeName(const FileServices& services, std::string_view name, LastLink lastLink,
                              ConfinedName& resolved) {
    return services.disk.resolve(name, lastLink, resolved);
}

FileErrorKind checkNodeName(const DriveTable& drives, std::string_view name) {
    HostPath path;
    FileErrorKind kind = resolveFileSpecification(drives, name, path);
    // A name that resolves but lies under no drive (driveHolding gives 0) is BadPath too. Other
    // resolution errors return None, to be reported by the later lookup.
    return kind == FileErrorKind::BadPath || (kind == FileErrorKind::None && drives.driveHolding(path.path) == 0)
               ? FileErrorKind::BadPath
               : FileErrorKind::None;
}

std::string nodeFormOf(const DriveTable& drives, const std::string& hostPath) {
    return drives.driveForm(hostPath).value_or(hostPath);
}

}  // namespace kov::hub

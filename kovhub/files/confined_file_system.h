// The host file system with every name kept beneath the folder of its
// drive (common/confined_path.h) and the server's own files out of reach:
// the *at calls on the resolved folder, no link followed by the kernel.
#pragma once

#include "common/confined_path.h"
#include "common/drive_table.h"
#include "kovhub/files/host_file_system.h"

namespace kov::hub {

class ConfinedFileSystem final : public HostFileSystem {
public:
    // Both outlive the file system; `reserved` may be nullptr (none).
    ConfinedFileSystem(const DriveTable& drives, const ReservedFiles* reserved = nullptr)
        : drives_(drives), reserved_(reserved) {}

    FileErrorKind resolve(std::string_view name, LastLink lastLink, ConfinedName& resolved) override;
    int open(const ConfinedName& name, int flags, unsigned mode, UniqueFd& file) override;
    int rename(const ConfinedName& from, const ConfinedName& to, bool replace) override;
    int remove(const ConfinedName& name, bool folder) override;
    int makeDirectory(const ConfinedName& name) override;
    int enterFolder(const ConfinedName& name) override;
    std::optional<FileIdentity> identify(const ConfinedName& name) override;
    FileErrorKind metadata(const ConfinedName& name, FileMetadata& metadata) override;
    Status openSearch(SearchContext& context, std::string_view path, std::optional<std::string_view> defaultName,
                      std::uint32_t flags) override;
    Status findFirst(std::string_view name, SearchEntry& entry) override;

private:
    const DriveTable& drives_;
    const ReservedFiles* reserved_;
};

}  // namespace kov::hub

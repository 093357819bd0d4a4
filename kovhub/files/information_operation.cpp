// File or disk information by name (code 18).
#include "common/attribute_list.h"
#include "common/directory_search.h"
#include "common/disk_information.h"
#include "common/disk_space.h"
#include "common/file_status.h"
#include "common/kov_names.h"
#include "kovhub/files/host_names.h"
#include "kovhub/files/operations.h"

namespace kov::hub::operations {
namespace {

using namespace file_status;

using net::modifier::kDiskInformation;
// Selectors 16 to 19 ask about the disk rather than a file.
constexpr std::uint32_t kFirstDiskSelector = 16;
constexpr std::uint32_t kLastDiskSelector = 19;

Status diskInformation(const OperationCall& call, std::string_view name, std::span<std::uint8_t> list,
                       std::uint32_t selector) {
    // The drive letter is taken from the given name alone; the default name plays no part in disk
    // information.
    const std::string* folder = call.services.drives.folderOf(driveLetterOfName(name));
    if (folder == nullptr) return kBadPath;
    DiskSpace space;
    if (FileErrorKind kind = readDiskSpace(*folder, space); kind != FileErrorKind::None)
        return statusForFileError(kind, kFileNotFound);
    ItemListResult written;
    return writeDiskInformation(list, space, selector, written);
}

}  // namespace

template <>
Status operation<FunctionCode::Information>(OperationCall& call) {
    Text name, defaultName;
    Output list;
    if (Status status =
            firstFailure({textArgument(call, 1, name), textArgument(call, 2, defaultName), outputArgument(call, 3, list)}))
        return status;
    const std::span<std::uint8_t> room = limited(list, call.word(4));
    const std::uint32_t selector = call.word(5);
    const std::string_view given = name.value_or(std::string_view());

    // A wildcard in the given name stores a zero word and fails before the disk or the default
    // name is looked at.
    if (given.find_first_of("*?") != std::string_view::npos) {
        storeWord(room, 0);
        return kWildcardInName;
    }
    // Either the selector range or the modifier bit selects disk information. With the bit set, a
    // selector outside 16..19 still goes to writeDiskInformation.
    if ((selector >= kFirstDiskSelector && selector <= kLastDiskSelector) || call.modifierBit(kDiskInformation))
        return diskInformation(call, given, room, selector);

    // The default may still bring a wildcard: the first entry it finds answers.
    const std::string merged = mergedName(name, defaultName, kMergeRoom);
    // The merged name is checked before the search, so a name outside every drive is refused as a
    // bad path rather than listed.
    if (checkNodeName(call.services.drives, merged) != FileErrorKind::None) return kBadPath;
    SearchEntry entry;
    if (Status status = call.services.disk.findFirst(merged, entry)) return status;
    // Only the first entry's metadata is written, even when the default name brought a wildcard.
    writeAttributeList(room, entry.metadata, selector);
    return kSuccess;
}

}  // namespace kov::hub::operations

/*
 * formatLine takes the text before the name, splits it into node, device and directory with
 * splitName, and then appends each part whose bit in `parts` is set. Parts the entry does not have
 * are skipped, so no stray "::", ":" or "." appears.
 */
#include "kovdir/lister/format_listing.h"

#include <string_view>

#include "common/kov_names.h"
#include "kovdir/lister/listing_settings.h"
#include "kovdir/lister/number_field.h"

namespace kov::lister {

std::string formatLine(const Entry& entry, std::uint8_t parts) {
    std::string_view full(entry.fullName);
    std::string_view front = full.substr(0, entry.nameOffset);  // node, device and directory
    NameParts split = splitName(front);
    std::string line;
    if ((parts & part::kNode) && !split.node.empty()) line.append(split.node).append("::");
    if ((parts & part::kDevice) && !split.device.empty()) line.append(split.device).append(":");
    // A drive's root has no directory text of its own but still a "\".
    std::string_view directory = split.directory.empty() && front.ends_with('\\') ? "\\" : split.directory;
    if ((parts & part::kDirectory) && !directory.empty()) {
        line.append(directory);
        // A trailing "\" is added only when it is missing, so it is never doubled.
        if (line.back() != '\\') line += '\\';
    }
    if (parts & part::kName) line.append(entry.namePart());
    if ((parts & part::kType) && entry.hasType()) line.append(".").append(entry.typePart());
    // The size shown is the used size, which is in blocks when the entry carries blocks.
    if (parts & part::kSize) line.append("[").append(numberField(entry.usedSize, 0)).append("]");
    return line;
}

}  // namespace kov::lister

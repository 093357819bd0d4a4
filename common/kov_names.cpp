#include "common/kov_names.h"

#include <algorithm>

namespace kov {

NameParts splitName(std::string_view text) {
    NameParts parts;

    // The node ends at whichever of "::" and "\\" comes first.
    std::string_view rest = text;
    std::size_t node = std::min(text.find("::"), text.find("\\\\"));
    if (node != std::string_view::npos) {
        parts.node = text.substr(0, node);
        rest = text.substr(node + 2);
    }

    if (std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        parts.device = rest.substr(0, colon);
        rest = rest.substr(colon + 1);
    }

    // Scanning back, the first "\" ends the directory; a "/" met first (a
    // qualifier, not a directory level) leaves the directory empty. A lone
    // leading "\" leaves it empty too, so that "\...\*.TXT" reads as the
    // subtree of the default directory.
    if (std::size_t slash = rest.find_last_of("\\/"); slash != std::string_view::npos && rest[slash] == '\\')
        parts.directory = rest.substr(0, slash);

    std::string_view last = text;
    if (std::size_t cut = text.find_last_of(":\\"); cut != std::string_view::npos) last = text.substr(cut + 1);
    // The type is looked for in the last component only: a dot in a
    // directory or node name is not the start of the file's type.
    std::size_t dot = last.find('.');
    parts.name = last.substr(0, dot);
    if (dot != std::string_view::npos) parts.type = last.substr(dot + 1);
    return parts;
}

std::string mergeNames(std::string_view name, std::string_view defaultName, std::size_t room) {
    NameParts given = splitName(name);
    NameParts fallback = splitName(defaultName);
    std::string merged;

    // Adds before + text + after when the component is present in either
    // name and the whole piece fits in the room left.
    auto append = [&](std::string_view mine, std::string_view theirs, std::size_t limit, std::string_view before,
                      std::string_view after) {
        std::string_view text = mine.empty() ? theirs : mine;
        if (text.empty()) return;
        text = text.substr(0, limit);
        if (merged.size() + before.size() + text.size() + after.size() > room) return;
        merged.append(before).append(text).append(after);
    };

    append(given.node, fallback.node, kMaxNodeLength, "", "::");
    append(given.device, fallback.device, kMaxDeviceLength, "", ":");
    append(given.directory, fallback.directory, kMaxDirectoryLength, "", "\\");
    append(given.name, fallback.name, kMaxNamePartLength, "", "");
    // The dot goes with the type: a name without a type gets no trailing
    // dot, and a type without a name (".LOGIN") keeps its dot.
    append(given.type, fallback.type, kMaxNamePartLength, ".", "");
    return merged;
}

}  // namespace kov

/*
 * Splits a file specification into device, directory, name and type views, merges a typed name
 * with a default part by part, recognizes the reserved device names and resolves a merged name to
 * a host path. splitFileSpec returns views into the string it is given, so its parts live only as
 * long as that string; mergeFileSpec copies them into its own result before returning.
 */
#include "nib/engine/files/file_names.h"

#include "common/drive_table.h"
#include "common/host_path.h"
#include "nib/engine/display/message_codes.h"

namespace nib {

FileSpecParts splitFileSpec(std::string_view spec) {
    FileSpecParts parts;
    // A device needs an ASCII letter followed by a colon: "C:x" yields device "C:", while "1:x"
    // leaves the whole text for the later parts.
    if (spec.size() >= 2 && spec[1] == ':' &&
        ((spec[0] >= 'A' && spec[0] <= 'Z') || (spec[0] >= 'a' && spec[0] <= 'z'))) {
        parts.device = spec.substr(0, 2);
        spec.remove_prefix(2);
    }
    const std::size_t slash = spec.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        parts.directory = spec.substr(0, slash + 1);
        spec.remove_prefix(slash + 1);
    }
    const std::size_t dot = spec.rfind('.');
    // A dot at position 0 is a type only when nothing came before it: ".BAK" gives type ".BAK" and
    // an empty name, but "dir/.bashrc" keeps ".bashrc" as the name.
    const bool bareType = parts.device.empty() && parts.directory.empty() && dot == 0;
    if (dot != std::string_view::npos && (dot > 0 || bareType)) {
        parts.type = spec.substr(dot);
        spec = spec.substr(0, dot);
    }
    parts.name = spec;
    return parts;
}

kov::Status mergeFileSpec(std::string_view name, std::string_view defaultName, std::string& merged) {
    const FileSpecParts typed = splitFileSpec(name);
    const FileSpecParts fallback = splitFileSpec(defaultName);
    // Each part comes from the typed name when it is non-empty: "notes" with default
    // "C:\docs\x.TXT" merges to "C:\docs\notes.TXT".
    auto pick = [](std::string_view a, std::string_view b) { return a.empty() ? b : a; };
    std::string result;
    result += pick(typed.device, fallback.device);
    result += pick(typed.directory, fallback.directory);
    result += pick(typed.name, fallback.name);
    result += pick(typed.type, fallback.type);
    // On overflow `merged` is left as it was.
    if (result.size() > kMaxFileNameLength) return msg::kOutputBufferTooSmall;
    merged = std::move(result);
    return kov::kSuccess;
}

DeviceName reservedDevice(std::string_view name) {
    // Only ASCII letters are raised, and the whole name must match, so "prn.txt" or "PRN:" gives
    // None.
    std::string upper(name);
    for (char& ch : upper) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 0x20);
    }
    if (upper == "NUL") return DeviceName::Nul;
    if (upper == "PRN") return DeviceName::Printer;
    if (upper == "CON") return DeviceName::Console;
    if (upper == "AUX") return DeviceName::Auxiliary;
    return DeviceName::None;
}

kov::Status hostPathOf(std::string_view name, std::string& hostPath) {
    // Built once, on the first call, and shared by every later call.
    static const kov::DriveTable drives;
    kov::HostPath resolved;
    // An empty name and any resolution error both report that the file does not exist; `hostPath`
    // is then untouched.
    if (name.empty() || kov::resolveFileSpecification(drives, name, resolved) != kov::FileErrorKind::None) {
        return msg::kFileDoesNotExist;
    }
    hostPath = std::move(resolved.path);
    return kov::kSuccess;
}

}  // namespace nib

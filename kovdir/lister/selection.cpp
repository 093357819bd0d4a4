/*
 * Exclusion completes an exclusion specification from kExclusionDefaults and splits it into three
 * patterns: a device pattern, a directory pattern and a name "." type pattern. matches() splits an
 * entry's full name the same way and needs all three patterns to match. Selection builds one
 * Exclusion per entry of settings.exclusions when it is constructed, and keeps() applies the
 * qualifier rules to each scanned entry, dropping it at the first rule that fails. Selection holds
 * a reference to the settings, so they must outlive it.
 */
#include "kovdir/lister/selection.h"

#include "common/kov_names.h"
#include "common/name_pattern.h"

namespace kov::lister {

namespace {

// Directory texts compare with their closing "\" ("\" alone for a root).
std::string withClosingBackslash(std::string_view directory) {
    std::string text(directory);
    // An empty directory becomes "\" (the root), so "" and "\a" turn into "\" and "\a\" and
    // compare alike with patterns built the same way.
    if (text.empty() || text.back() != '\\') text += '\\';
    return text;
}

std::string directoryPattern(std::string_view directory, std::string_view currentDirectory) {
    std::string pattern;
    if (directory.empty() || directory.front() != '\\') {
        // Relative: below the current directory (its text after the device).
        std::string current(currentDirectory);
        if (!current.ends_with('\\')) current += '\\';
        pattern = withClosingBackslash(splitName(current).directory);
    }
    pattern = withClosingBackslash(pattern + std::string(directory));
    // "\...\" stands for any number of levels, none included.
    for (std::size_t at; (at = pattern.find("\\...\\")) != std::string::npos;) pattern.replace(at, 5, "\\*");
    return pattern;
}

}  // namespace

Exclusion::Exclusion(std::string_view fileSpecification, std::string_view currentDirectory) {
    // Parts the specification leaves out are taken from the defaults, so "*.obj" matches any
    // device and any directory depth.
    std::string merged = mergeNames(fileSpecification, kExclusionDefaults, kMergeRoom);
    NameParts parts = splitName(merged);
    device_ = parts.device;
    directory_ = directoryPattern(parts.directory, currentDirectory);
    fileName_ = std::string(parts.name) + "." + std::string(parts.type);
}

bool Exclusion::matches(const Entry& entry) const {
    // The text before nameOffset holds the device and directory. The directory gets its closing
    // "\" so it compares in the same form as directory_.
    NameParts parts = splitName(std::string_view(entry.fullName).substr(0, entry.nameOffset));
    return matchNamePattern(device_, parts.device) &&
           matchNamePattern(directory_, withClosingBackslash(parts.directory)) &&
           matchNamePattern(fileName_, entry.fileName());
}

Selection::Selection(const ListingSettings& settings, std::string_view currentDirectory) : settings_(settings) {
    for (const std::string& fileSpecification : settings.exclusions)
        exclusions_.emplace_back(fileSpecification, currentDirectory);
}

bool Selection::keeps(const Entry& entry) const {
    const ListingSettings& s = settings_;
    std::string_view name = entry.fileName();
    if (name == "." || name == "..") return false;
    const std::int64_t when = entry.date.key();
    // BEFORE is strict and SINCE is inclusive: an entry dated exactly at the BEFORE key is
    // dropped, and one dated exactly at the SINCE key is kept.
    if (s.before && !(when < s.before->key())) return false;
    if (s.since && when < s.since->key()) return false;
    if (s.onDate && !entry.date.sameDay(*s.onDate)) return false;
    for (const Exclusion& exclusion : exclusions_)
        if (exclusion.matches(entry)) return false;
    if (entry.directory && s.directories == DirectoryMode::NoDirectories) return false;
    // Sizes are still in bytes here, because the scanner converts to blocks only after keeps()
    // returns true. The minimum applies to the allocated size, not the used size.
    if (entry.allocatedSize < s.minimumSize) return false;
    if (s.archive == ArchiveMode::WithArchive && !entry.archive) return false;
    if (s.archive == ArchiveMode::WithoutArchive && entry.archive) return false;
    // Hidden entries are checked after the exclusions and attribute rules. The subtree walk still
    // enters hidden directories, because this rule only picks the entries that are listed.
    if (entry.hidden && !s.includeHidden) return false;
    if (!entry.directory && s.directories == DirectoryMode::DirectoriesOnly) return false;
    return true;
}

}  // namespace kov::lister

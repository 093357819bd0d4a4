/*
 * Turns a file specification into a descriptor of the folder that holds its last component, plus
 * that component's name, by walking the path one component at a time on descriptors.
 * resolveConfined first makes a host path, opens the drive's folder and queues the remaining
 * components. Walk then works through the queue while keeping a stack of folder descriptors in
 * step with a stack of entered names. Each symbolic link it meets is read, and its target's
 * components are put at the front of the queue; an absolute target makes the walk start again from
 * the drive's folder. ReservedFiles knows its folder by device and inode, so it matches a reserved
 * name whatever path led to it.
 */
#include "common/confined_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

#include "common/ascii_case.h"
#include "common/descriptor_budget.h"
#include "common/host_path.h"

namespace kov {
namespace {

// Links followed in one walk before it counts as a loop, as the kernel counts.
constexpr int kMaxLinks = 40;

// Empty parts and "." are dropped, while ".." is kept for the walk to handle. The parts are
// gathered first so that, with atFront, they keep their own order ahead of what is pending: a
// target "a/b" in front of pending "c" gives "a", "b", "c".
void appendComponents(std::string_view text, std::deque<std::string>& into, bool atFront) {
    std::deque<std::string> parts;
    while (!text.empty()) {
        std::size_t end = text.find('/');
        std::string_view part = text.substr(0, end);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (atFront)
        into.insert(into.begin(), parts.begin(), parts.end());
    else
        into.insert(into.end(), parts.begin(), parts.end());
}

// The part of an absolute link target beneath the drive's folder, or false
// when the target lies outside it.
bool beneath(const std::string& driveFolder, std::string_view target, std::string_view& rest) {
    // On a drive mapped at "/", every absolute target lies beneath it and is walked again whole
    // from the root.
    if (driveFolder == "/") {
        rest = target;
        return true;
    }
    if (!target.starts_with(driveFolder)) return false;
    rest = target.substr(driveFolder.size());
    // The match must end at a component boundary: for folder "/srv/c", the target "/srv/cd/x"
    // starts with it, but its rest "d/x" does not begin with "/", so the target is refused.
    return rest.empty() || rest.front() == '/';
}

std::string readLink(int folderFd, const std::string& name) {
    char target[PATH_MAX];
    // readlinkat gives the length and adds no terminator, so the string is built from exactly that
    // many bytes. Failure gives an empty string, which run refuses as BadPath.
    ssize_t length = ::readlinkat(folderFd, name.c_str(), target, sizeof target);
    return length <= 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
}

// The walk from the drive's folder: a stack of the folders entered.
class Walk {
public:
    // driveFolder_ is a reference, so the caller's string must outlive the walk. folders_[0] is
    // the drive's folder, and folders_ always holds one entry more than names_.
    Walk(const std::string& driveFolder, UniqueFd root) : driveFolder_(driveFolder) {
        folders_.push_back(std::move(root));
    }

    FileErrorKind run(std::deque<std::string> pending, LastLink lastLink, ConfinedName& out) {
        int links = 0;
        while (!pending.empty()) {
            std::string component = std::move(pending.front());
            pending.pop_front();
            if (component == "..") {
                // At the drive's folder ".." is refused, except on a drive mapped at "/", where it
                // stays at the root as the kernel does.
                if (names_.empty()) {
                    if (driveFolder_ != "/") return FileErrorKind::BadPath;  // above the drive's folder
                    continue;
                }
                names_.pop_back();
                folders_.pop_back();
                continue;
            }
            const bool last = pending.empty();
            // With Keep the last component is never opened, so a link there is itself what finish
            // reports.
            if (last && lastLink == LastLink::Keep) return finish(component, out);
            // O_PATH with O_NOFOLLOW opens a link itself, so the fstat below sees S_ISLNK rather
            // than the target. Past the descriptor budget this is -1 with EMFILE.
            UniqueFd entry(
                withinDescriptorBudget(::openat(top(), component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)));
            if (!entry) {
                // A missing last component is allowed (something may be created there) and finish
                // reports exists=false; a missing folder on the way is BadPath.
                if (errno == ENOENT) return last ? finish(component, out) : FileErrorKind::BadPath;
                return fileErrorKindFromErrno(errno);
            }
            struct stat info {};
            if (::fstat(entry.get(), &info) != 0) return fileErrorKindFromErrno(errno);
            if (S_ISLNK(info.st_mode)) {
                // The count covers the whole walk, not one chain of links, so many separate links
                // along a long path also add up.
                if (++links > kMaxLinks) return FileErrorKind::BadPath;
                // The link is read in the folder that holds it, which is still the top, because
                // nothing was pushed for it.
                std::string target = readLink(top(), component);
                if (target.empty()) return FileErrorKind::BadPath;
                if (target.front() == '/') {
                    std::string_view rest;
                    if (!beneath(driveFolder_, target, rest)) return FileErrorKind::BadPath;
                    // An absolute target beneath the drive restarts from the drive's folder
                    // descriptor, discarding every folder entered so far.
                    folders_.resize(1);
                    names_.clear();
                    appendComponents(rest, pending, true);
                } else {
                    appendComponents(target, pending, true);
                }
                continue;
            }
            // A last component that is not a link is finished in its folder, whether it is a file
            // or a folder.
            if (last) return finish(component, out);
            if (!S_ISDIR(info.st_mode)) return FileErrorKind::BadPath;
            folders_.push_back(std::move(entry));
            names_.push_back(std::move(component));
        }
        // The walk ended on a folder it entered (or the drive's own).
        if (names_.empty()) {
            out.folder = std::move(folders_.back());
            out.name = ".";
            out.exists = true;
            out.driveRoot = true;
            out.hostPath = driveFolder_;
            return FileErrorKind::None;
        }
        // The loop ends with names left only when the final step was ".." or a link whose target
        // left nothing to walk. The folder reached is then reported as a name in its parent: for
        // "a/b/..", names_ is ["a"], so "a" is finished in the drive's folder.
        std::string component = std::move(names_.back());
        names_.pop_back();
        folders_.pop_back();
        return finish(component, out);
    }

private:
    int top() const { return folders_.back().get(); }

    // The host path is rebuilt from the drive's folder and the names entered, so it reflects the
    // links that were followed. The top descriptor is moved out, so the walk cannot be used
    // afterwards.
    FileErrorKind finish(const std::string& component, ConfinedName& out) {
        struct stat info {};
        out.exists = ::fstatat(top(), component.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        out.hostPath = driveFolder_;
        for (const std::string& name : names_) out.hostPath = joinHostPath(out.hostPath, name);
        out.hostPath = joinHostPath(out.hostPath, component);
        out.name = component;
        out.driveRoot = false;
        out.folder = std::move(folders_.back());
        return FileErrorKind::None;
    }

    const std::string& driveFolder_;
    std::vector<UniqueFd> folders_;
    std::vector<std::string> names_;
};

}  // namespace

bool ReservedFiles::reserve(const std::string& hostFolder, std::vector<std::string> names) {
    struct stat info {};
    // stat follows links, so the identity recorded is that of the folder a link leads to. On
    // failure the earlier reservation stays as it was.
    if (::stat(hostFolder.c_str(), &info) != 0) return false;
    any_ = true;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    names_ = std::move(names);
    return true;
}

bool ReservedFiles::holds(int folderFd, std::string_view name) const {
    // The folder is looked at only for a reserved name: most names are not.
    if (!any_ || !namesReserved(name)) return false;
    struct stat info {};
    // If the folder cannot be looked at, the name does not count as reserved.
    return ::fstat(folderFd, &info) == 0 && holds(info.st_dev, info.st_ino, name);
}

bool ReservedFiles::holds(dev_t device, ino_t inode, std::string_view name) const {
    return any_ && device == device_ && inode == inode_ && namesReserved(name);
}

bool ReservedFiles::namesReserved(std::string_view name) const {
    for (const std::string& reserved : names_) {
        // The match ignores case and is then bounded: reserved "USERS" matches "users" and
        // "Users.tmp" but not "USERSX".
        if (name.size() < reserved.size() || !equalIgnoringCase(name.substr(0, reserved.size()), reserved)) continue;
        // The name itself, or a temporary one beside it ("NAME." and more).
        if (name.size() == reserved.size() || name[reserved.size()] == '.') return true;
    }
    return false;
}

FileErrorKind resolveConfined(const DriveTable& drives, std::string_view fileSpecification, LastLink lastLink,
                              ConfinedName& out, const ReservedFiles* reserved) {
    HostPath host;
    if (FileErrorKind kind = resolveFileSpecification(drives, fileSpecification, host); kind != FileErrorKind::None)
        return kind;
    // 0 means that no drive maps a folder holding this host path.
    const char letter = drives.driveHolding(host.path);
    if (letter == 0) return FileErrorKind::BadPath;  // nodes reach only the folders that drives map
    const std::string& driveFolder = *drives.folderOf(letter);
    // Only the drive's own folder is opened by its path; everything beneath it is reached through
    // descriptors.
    UniqueFd root(withinDescriptorBudget(::open(driveFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)));
    if (!root) return errno == ENOENT ? FileErrorKind::BadPath : fileErrorKindFromErrno(errno);

    std::deque<std::string> pending;
    // The drive's folder is cut off the host path before queuing the rest. On a drive at "/" the
    // whole path is kept, and its leading "/" gives an empty part, which is dropped.
    appendComponents(std::string_view(host.path).substr(driveFolder == "/" ? 0 : driveFolder.size()), pending, false);
    Walk walk(driveFolder, std::move(root));
    if (FileErrorKind kind = walk.run(std::move(pending), lastLink, out); kind != FileErrorKind::None) return kind;
    // Named as the drive's folder, not merely reached from outside the drive.
    out.driveRoot = out.driveRoot && host.driveRoot;
    // The check uses the folder and name that the walk ended at, after links, so a link leading to
    // a reserved file is refused too.
    if (reserved != nullptr && reserved->holds(out.folder.get(), out.name)) return FileErrorKind::AccessDenied;
    return FileErrorKind::None;
}

int openBeneath(const ConfinedName& name, int flags, unsigned mode) {
    // O_NOFOLLOW is always added, so a link put at the name after the walk makes the open fail
    // instead of being followed. With the name "." the folder itself is opened.
    return ::openat(name.folder.get(), name.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

}  // namespace kov

// The system calls of the editor's files, behind one interface: the real
// one, and in the tests one that makes any call fail (a full disk, EIO on a
// write or a sync, a rename refused, EINTR) to show that no failure costs
// the original file or its backup.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/posix_io.h"

namespace nib {

// Each call is one system call: it returns 0 or the errno of its failure,
// and may come back with EINTR or a short count. The helpers below retry and
// loop; the file layer uses only them.
class EditorFileSystem {
public:
    virtual ~EditorFileSystem() = default;

    virtual int open(const std::string& path, int flags, mode_t mode, int& fd) = 0;
    virtual int close(int fd) = 0;
    virtual int readAt(int fd, void* into, std::size_t size, std::uint64_t position, std::size_t& got) = 0;
    virtual int write(int fd, const void* from, std::size_t size, std::size_t& written) = 0;
    virtual int sync(int fd) = 0;
    virtual int fileStatus(int fd, struct stat& info) = 0;
    virtual int status(const std::string& path, struct stat& info) = 0;
    virtual int changeMode(int fd, mode_t mode) = 0;
    virtual int changeOwner(int fd, uid_t owner, gid_t group) = 0;
    // A second name for a file; EEXIST when the new name is taken.
    virtual int link(const std::string& from, const std::string& to) = 0;
    // Without `replace`, EEXIST when the new name is taken.
    virtual int rename(const std::string& from, const std::string& to, bool replace) = 0;
    virtual int remove(const std::string& path) = 0;
};

// The calls as the kernel makes them.
class PosixFileSystem : public EditorFileSystem {
public:
    int open(const std::string& path, int flags, mode_t mode, int& fd) override;
    int close(int fd) override;
    int readAt(int fd, void* into, std::size_t size, std::uint64_t position, std::size_t& got) override;
    int write(int fd, const void* from, std::size_t size, std::size_t& written) override;
    int sync(int fd) override;
    int fileStatus(int fd, struct stat& info) override;
    int status(const std::string& path, struct stat& info) override;
    int changeMode(int fd, mode_t mode) override;
    int changeOwner(int fd, uid_t owner, gid_t group) override;
    int link(const std::string& from, const std::string& to) override;
    int rename(const std::string& from, const std::string& to, bool replace) override;
    int remove(const std::string& path) override;
};

// The file system the editor's files use: the real one unless a test put
// another in its place (nullptr puts the real one back).
EditorFileSystem& fileSystem();
void setFileSystem(EditorFileSystem* system);

// The calls with EINTR retried and short transfers continued, through the
// file system above. Each returns 0 or the errno of the failure.
namespace fs {
int open(const std::string& path, int flags, mode_t mode, kov::UniqueFd& file);
int close(kov::UniqueFd& file);
// Reads at `position` until `into` is full or the file ends; `got` says how
// much came.
int readAt(int fd, std::span<char> into, std::uint64_t position, std::size_t& got);
int writeAll(int fd, std::span<const char> bytes);
int sync(int fd);
int status(const std::string& path, struct stat& info);
int fileStatus(int fd, struct stat& info);
int changeMode(int fd, mode_t mode);
int changeOwner(int fd, uid_t owner, gid_t group);
int link(const std::string& from, const std::string& to);
int rename(const std::string& from, const std::string& to, bool replace);
int remove(const std::string& path);
}  // namespace fs

}  // namespace nib

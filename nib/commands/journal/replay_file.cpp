/*
 * Loads a journal or EXECUTE file whole and decodes it into events, and works out the journal's
 * name and the name its file mark records. readReplayFile opens through RecordFile only to get
 * that layer's error messages, then reads the host file directly.
 */
#include "nib/commands/journal/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/posix_io.h"
#include "nib/commands/journal/journal.h"
#include "nib/engine/files/file_names.h"
#include "nib/engine/files/record_file.h"

namespace nib {

kov::Status readReplayFile(const std::string& name, std::vector<JournalEvent>& events) {
    events.clear();
    std::string host;
    if (const kov::Status status = hostPathOf(name, host)) return status;
    // The file layer's open gives the same messages as any other open.
    RecordFile probe;
    if (const kov::Status status = probe.openInput(name, host)) return status;
    probe.close(false);
    kov::UniqueFd fd(kov::retryInterrupted([&] { return ::open(host.c_str(), O_RDONLY | O_CLOEXEC); }));
    struct stat info {};
    // The size check comes before the buffer is allocated.
    if (!fd || ::fstat(fd.get(), &info) != 0 || static_cast<std::uint64_t>(info.st_size) > kReplayFileLimit) {
        return msg::kUnableToOpenJournal;
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const long got = kov::readFull(fd.get(), bytes.data(), bytes.size());
    if (got < 0) return msg::kUnableToOpenJournal;
    // A file that shrank after fstat is cut to the bytes actually read.
    bytes.resize(static_cast<std::size_t>(got));
    // Bytes left over at a cut-off end are ignored; a file whose bytes decode to no event counts
    // as empty.
    events = decodeJournal(bytes).events;
    return events.empty() ? msg::kProgramFileEmpty : kov::kSuccess;
}

std::string journalNameFor(const std::string& fileName) {
    std::string journal = "NIB.JOU";
    if (fileName.empty()) return journal;
    const std::size_t folder = fileName.find_last_of("\\/:");
    const std::string_view name = std::string_view(fileName).substr(folder == std::string::npos ? 0 : folder + 1);
    // A name that starts with a dot and has no other dot, such as "dir/.bashrc", gets ".JOU" added
    // to the whole path.
    if (name.size() > 1 && name.front() == '.' && name.find('.', 1) == std::string_view::npos) {
        return fileName + ".JOU";
    }
    mergeFileSpec(".JOU", fileName, journal);
    return journal;
}

std::string journalFileMarkName(const std::string& fileName) {
    std::string host;
    if (fileName.empty() || hostPathOf(fileName, host) != kov::kSuccess) return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(host, error);
    // When absolute fails, the host path is used as it stands; normalising is lexical, so symbolic
    // links are not resolved.
    return error ? host : absolute.lexically_normal().string();
}

}  // namespace nib

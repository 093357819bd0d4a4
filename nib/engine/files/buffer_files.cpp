#include "nib/engine/files/buffer_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/file_error.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/interrupt.h"
#include "nib/engine/display/message_codes.h"
#include "nib/engine/files/file_system.h"
#include "nib/engine/navigation.h"
#include "nib/engine/record_pool.h"
#include "nib/engine/text_operations.h"

extern char** environ;

namespace nib {

namespace {

constexpr int kLastTemporaryExtension = 997;
constexpr std::size_t kReportNameLength = 57;

int gTemporaryCounter = 0;

// Records written between two looks at the Break flag.
constexpr std::int64_t kInterruptInterval = 4096;

kov::Status show(kov::Status status) {
    if (status != kov::kSuccess) hooks().showMessage(status);
    return status;
}

kov::Status errorStatus(int error, kov::Status fallback) {
    return kov::statusForFileError(kov::fileErrorKindFromErrno(error), fallback);
}

// The file a name stands for, symbolic links followed, so that writing
// replaces the file a link points to and the link stays a link.
std::string followLinks(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
    // A dangling link: write the file it names.
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        char link[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), link, sizeof link - 1);
        if (length < 0) break;
        std::string next(link, static_cast<std::size_t>(length));
        if (next.empty() || next[0] != '/') next = target.substr(0, target.rfind('/') + 1) + next;
        target = next;
    }
    return target;
}

FileIdentity identityAt(const std::string& path) {
    struct stat info {};
    if (fs::status(path, info) != 0) return {};
    return FileIdentity::of(info);
}

void applyOutputSettings(OutputFile& output, const RecordFile* input) {
    output.applySettings(fileSettings());
    if (input != nullptr && input->isOpen()) output.followInput(*input);
}

// Creates the temporary output of `buffer` for its output name: a numbered
// type beside the file it will replace, created exclusively so that no
// existing file is touched. Counts the names skipped.
kov::Status openTemporary(TextBuffer& buffer, OutputFile& output, int& skipped) {
    const std::string& name = buffer.outputFileName;
    output.device = reservedDevice(name);
    int error = 0;
    switch (output.device) {
        case DeviceName::Console:
        case DeviceName::Auxiliary: return msg::kOpenFailureOutput;
        case DeviceName::Nul:
            output.targetPath = "/dev/null";
            return output.createOutput(name, "/dev/null", false, error);
        case DeviceName::Printer: {
            char pattern[] = "/tmp/nib-print-XXXXXX";
            const int fd = ::mkstemp(pattern);
            if (fd < 0) return errorStatus(errno, msg::kOpenFailureOutput);
            ::close(fd);
            output.printAtClose = true;
            return output.createOutput(name, pattern, false, error);
        }
        case DeviceName::None: break;
    }
    std::string host;
    if (const kov::Status status = hostPathOf(name, host)) return status;
    output.targetPath = followLinks(host);
    output.target = identityAt(output.targetPath);
    if (output.target.exists && S_ISDIR(output.target.mode)) return msg::kDirectoryFile;
    for (;;) {
        if (++gTemporaryCounter > kLastTemporaryExtension) {
            hooks().fatalError(msg::kOutOfTempExtensions);
            return msg::kOutOfTempExtensions;
        }
        char extension[16];
        std::snprintf(extension, sizeof extension, ".%03d", gTemporaryCounter);
        std::string candidate;
        if (const kov::Status status = mergeFileSpec(extension, output.targetPath, candidate)) return status;
        const kov::Status status = output.createOutput(name, candidate, true, error);
        if (error == EEXIST) {
            ++skipped;
            continue;
        }
        return status;
    }
}

kov::Status openOutputFile(TextBuffer& buffer) {
    auto output = std::make_unique<OutputFile>();
    applyOutputSettings(*output, inputFileOf(buffer));
    int skipped = 0;
    if (const RecordFile* input = inputFileOf(buffer)) output->source = input->identity();
    const kov::Status status = openTemporary(buffer, *output, skipped);
    if (skipped > 0) {
        hooks().showText("Possible editor temp files .001 to ." + std::to_string(skipped) + " were ignored");
    }
    if (status != kov::kSuccess) return show(status);
    buffer.outputFile = std::move(output);
    buffer.flags |= TextBuffer::kOutputOpen;
    return kov::kSuccess;
}

void dropOutput(TextBuffer& buffer) {
    if (OutputFile* output = outputFileOf(buffer)) {
        output->close(true);
        if (output->printAtClose) fs::remove(output->hostPath());
    }
    buffer.outputFile.reset();
    buffer.flags &= ~TextBuffer::kOutputOpen;
}

// Hands a finished printer file to `lp`, then removes it.
kov::Status printFile(const std::string& path) {
    const char* argv[] = {"lp", path.c_str(), nullptr};
    pid_t child = 0;
    int status = -1;
    if (::posix_spawnp(&child, "lp", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        kov::retryInterrupted([&] { return ::waitpid(child, &status, 0); });
    }
    fs::remove(path);
    return status == 0 ? kov::kSuccess : msg::kOpenFailureOutput;
}

// The permission bits a file created now gets: 0666 less the umask. Read
// from the kernel's view of the process, since setting the umask to read it
// would race with the window thread.
mode_t bitsForNewFiles() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return 0666 & ~static_cast<mode_t>(mask);
    }
    return 0644;
}

// The temporary output was created readable by its owner alone; once it is
// complete it takes the original's permission bits (and owner, as root), or
// a new file's bits when there was no original.
void takeOriginalAttributes(const OutputFile& output) {
    if (!output.target.exists) {
        fs::changeMode(output.handle(), bitsForNewFiles());
        return;
    }
    // The owner first: as root, giving the file away may clear set-id bits
    // that the mode then sets again. A failure leaves the file its owner's
    // alone, which is the safe side.
    if (::geteuid() == 0) fs::changeOwner(output.handle(), output.target.owner, output.target.group);
    fs::changeMode(output.handle(), output.target.mode & 07777);
}

// Gives the finished temporary file the name of `target`; the file there
// becomes its ".BAK" backup. The original takes a second name first and
// keeps it until the new file has its name, so a failure at any step leaves
// the original under its name and the earlier backup as they were. Where a
// file system has no second names, the original is renamed to the backup
// and renamed back when the new file cannot take its place.
kov::Status replaceWithBackup(const std::string& temporary, const std::string& target) {
    std::string backup;
    if (!identityAt(target).exists || mergeFileSpec(".BAK", target, backup) != kov::kSuccess) {
        const int error = fs::rename(temporary, target, true);
        return error == 0 ? kov::kSuccess : show(errorStatus(error, msg::kFileDoesNotExist));
    }
    const std::string staging = backup + ".new";
    int error = fs::link(target, staging);
    if (error == EEXIST && fs::remove(staging) == 0) error = fs::link(target, staging);
    if (error == 0) {
        if (const int renaming = fs::rename(temporary, target, true)) {
            fs::remove(staging);
            return show(errorStatus(renaming, msg::kFileDoesNotExist));
        }
        if (const int keeping = fs::rename(staging, backup, true)) show(errorStatus(keeping, msg::kNoWriteAccess));
        return kov::kSuccess;
    }
    const int moving = fs::rename(target, backup, true);
    if (moving != 0) show(errorStatus(moving, msg::kNoWriteAccess));
    if (const int renaming = fs::rename(temporary, target, true)) {
        if (moving == 0) fs::rename(backup, target, false);
        return show(errorStatus(renaming, msg::kFileDoesNotExist));
    }
    return kov::kSuccess;
}

// The backup rotation, after every record was written: the temporary file
// is flushed and synced; only then does the old file become the ".BAK"
// backup and the temporary file take its name. A failure before the renames
// removes the temporary file and leaves the original and its backup alone.
kov::Status finishOutput(TextBuffer& buffer) {
    OutputFile& output = *outputFileOf(buffer);
    kov::Status status = output.flush();
    if (status == kov::kSuccess && output.device == DeviceName::None) {
        takeOriginalAttributes(output);
        if (const int error = fs::sync(output.handle())) status = errorStatus(error, msg::kInsufficientDiskSpace);
    }
    if (status == kov::kSuccess) status = output.close(false);
    if (status != kov::kSuccess) {
        // A close that failed has let the file go all the same: the
        // temporary file is removed by its name.
        const bool closed = !output.isOpen() && output.device == DeviceName::None;
        const std::string temporary = output.hostPath();
        dropOutput(buffer);
        if (closed) fs::remove(temporary);
        return show(status);
    }
    const std::string temporary = output.hostPath();
    const DeviceName device = output.device;
    const bool print = output.printAtClose;
    const std::string target = output.targetPath;
    buffer.outputFile.reset();
    buffer.flags &= ~TextBuffer::kOutputOpen;
    if (device != DeviceName::None) return print ? show(printFile(temporary)) : kov::kSuccess;
    return replaceWithBackup(temporary, target);
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

// Refusals before anything is written: a cut input line would be lost over
// its own file, and a file changed on disk is written over only when asked
// a second time.
kov::Status checkBeforeWriting(TextBuffer& buffer, OutputFile& output) {
    if (output.device != DeviceName::None) return kov::kSuccess;
    const FileIdentity now = identityAt(output.targetPath);
    if (buffer.has(kTruncatedInput)) {
        if (sameFile(now, output.source)) return msg::kRecordsTruncated;
    }
    struct stat info {};
    const bool exists = fs::status(output.targetPath, info) == 0;
    const bool changed = exists != output.target.exists || (exists && !output.target.sameAs(info));
    if (changed && !output.changeWarned) {
        output.changeWarned = true;
        return msg::kSomebodyEditing;
    }
    return kov::kSuccess;
}

}  // namespace

RecordFile* inputFileOf(TextBuffer& buffer) { return dynamic_cast<RecordFile*>(buffer.inputFile.get()); }
OutputFile* outputFileOf(TextBuffer& buffer) { return dynamic_cast<OutputFile*>(buffer.outputFile.get()); }

void resetTemporaryCounter(int value) { gTemporaryCounter = value; }

std::string recordCountMessage(std::string_view name, std::int64_t count, bool exiting) {
    std::string text;
    if (!exiting) text = std::string(name.substr(0, kReportNameLength));
    text += ' ';
    text += std::to_string(count);
    text += count == 1 ? " record" : " records";
    return text;
}

kov::Status insertFromFile(RecordFile& file, LineNumber count) {
    EditingLocation& here = location();
    TextBuffer& buffer = *here.buffer;
    const LineNumber startLine = buffer.currentLine;
    std::string text;
    LineNumber read = 0;
    Record* first = nullptr;
    Record* last = nullptr;
    std::string firstText;
    while (count < 0 || read < count) {
        bool truncated = false;
        const kov::Status status = file.read(text, file.recordLimit, truncated);
        if (status == msg::kEndOfFileHit) break;
        if (status != kov::kSuccess) {
            show(status);
            break;
        }
        if (truncated) buffer.flags |= kTruncatedInput;
        if (read++ == 0) {
            firstText = text;
            continue;
        }
        Record* record = allocRecord(text.size());
        std::copy(text.begin(), text.end(), record->text());
        record->length = static_cast<std::uint16_t>(text.size());
        if (last != nullptr) {
            last->nextRef = record->ref();
            record->prevRef = last->ref();
        } else {
            first = record;
        }
        last = record;
    }
    if (read == 0) return show(msg::kInputFileEmpty);
    Record* current = here.record;
    Record* tail = nullptr;
    if (first != nullptr) {
        if (const kov::Status status = splitRecord(buffer, current, startLine, here.offset, tail)) {
            freeChain(first);
            return show(status);
        }
        current = here.record;
    }
    Record* into = current;
    if (const kov::Status status = insertText(firstText, here.offset, false, into)) show(status);
    Record* lastRead = into;
    if (first != nullptr) {
        linkChainAfter(buffer, into, first, last, read - 1);
        // The rest of the line after the offset joins the last line read.
        lastRead = last;
        if (tail != nullptr) joinWithNext(buffer, lastRead, startLine + read - 1);
    }
    // A line of the file is written back even when it is empty and last: it
    // never becomes the buffer's end line, which writing leaves out.
    lastRead->flags &= ~Record::kEndOfBuffer;
    hooks().linesChanged(buffer, startLine);
    return kov::kSuccess;
}

kov::Status openForEditing(TextBuffer& buffer, std::string_view typedName, bool allowNew, bool readOnly) {
    if (buffer.has(TextBuffer::kInputOpen)) return show(msg::kInputAlreadyOpen);
    if (buffer.has(TextBuffer::kOutputOpen)) return show(msg::kOutputAlreadyOpen);
    std::string name;
    if (const kov::Status status = mergeFileSpec(typedName, "", name)) return show(status);
    auto input = std::make_unique<RecordFile>();
    input->applySettings(fileSettings());
    input->owner = &buffer;
    std::string host;
    kov::Status status = reservedDevice(name) != DeviceName::None ? msg::kFileDoesNotExist : hostPathOf(name, host);
    if (status == kov::kSuccess) status = input->openInput(name, host);
    if (status == kov::kSuccess) {
        buffer.inputFile = std::move(input);
        buffer.flags |= TextBuffer::kInputOpen;
        buffer.outputFileName = name;
    } else {
        show(status);
        if (status != msg::kFileDoesNotExist || !allowNew) return status;
        buffer.outputFileName = name;
    }
    if (!readOnly) openOutputFile(buffer);
    if (RecordFile* opened = inputFileOf(buffer); opened != nullptr && buffer.has(TextBuffer::kInputOpen)) {
        const bool wasModified = buffer.has(TextBuffer::kModified);
        const kov::Status read = insertFromFile(*opened, std::max<LineNumber>(buffer.windowLines, 1));
        if (!wasModified) buffer.flags &= ~TextBuffer::kModified;
        if (read == msg::kInputFileEmpty) {
            opened->close(false);
            buffer.flags &= ~TextBuffer::kInputOpen;
        }
        setLocation(buffer.topRecord, 1, 0);
    }
    hooks().refreshTitle(buffer);
    return kov::kSuccess;
}

kov::Status openOutput(TextBuffer& buffer, std::string_view typedName) {
    if (buffer.has(TextBuffer::kOutputOpen)) return show(msg::kOutputAlreadyOpen);
    std::string name;
    if (const kov::Status status = mergeFileSpec(typedName, buffer.outputFileName, name)) return show(status);
    const std::string previous = buffer.outputFileName;
    buffer.outputFileName = name;
    if (const kov::Status status = openOutputFile(buffer)) {
        buffer.outputFileName = previous;
        return status;
    }
    hooks().refreshTitle(buffer);
    return kov::kSuccess;
}

kov::Status includeFile(std::string_view typedName) {
    TextBuffer& buffer = *location().buffer;
    std::string name;
    if (const kov::Status status = mergeFileSpec(typedName, "", name)) return show(status);
    std::string host;
    if (const kov::Status status = hostPathOf(name, host)) return show(status);
    auto file = std::make_unique<RecordFile>();
    file->applySettings(fileSettings());
    file->owner = &buffer;
    if (const kov::Status status = file->openInput(name, host)) return show(status);
    Record* here = location().record;
    const bool lazy = !buffer.has(TextBuffer::kInputOpen) && here->nextRef == 0 && here->length == 0 &&
                      here == buffer.bottomRecord;
    if (!lazy) {
        const kov::Status status = insertFromFile(*file, -1);
        file->close(false);
        if (status == kov::kSuccess) buffer.flags |= TextBuffer::kModified;
        return status;
    }
    const bool onFirst = here == buffer.topRecord;
    RecordFile& input = *file;
    buffer.inputFile = std::move(file);
    buffer.flags |= TextBuffer::kInputOpen;
    if (!onFirst) buffer.flags |= TextBuffer::kModified;
    const bool wasModified = buffer.has(TextBuffer::kModified);
    if (insertFromFile(input, std::max<LineNumber>(buffer.windowLines, 1)) == msg::kInputFileEmpty) {
        input.close(false);
        buffer.flags &= ~TextBuffer::kInputOpen;
    }
    if (!wasModified) buffer.flags &= ~TextBuffer::kModified;
    hooks().refreshTitle(buffer);
    return kov::kSuccess;
}

kov::Status writeBuffer(TextBuffer& buffer, bool exiting, std::string* report) {
    OutputFile* output = outputFileOf(buffer);
    if (output == nullptr || !buffer.has(TextBuffer::kOutputOpen)) return show(msg::kNoCurrentOutputFile);
    if (exiting) output->growBuffer(4096);
    if (const kov::Status status = checkBeforeWriting(buffer, *output)) return show(status);
    RecordFile* input = inputFileOf(buffer);
    std::int64_t count = 0;
    kov::Status status = kov::kSuccess;
    for (Record* record = buffer.topRecord; record != nullptr; record = nextRecord(buffer, record)) {
        if (record->isEndOfBuffer()) continue;
        // Break stops a long write; it is looked at every few thousand records.
        if (count % kInterruptInterval == 0 && takeUserInterrupt()) {
            status = msg::kAbortedByUser;
            break;
        }
        status = output->writeRecord(record->view());
        if (status != kov::kSuccess) break;
        ++count;
    }
    // A change of the input on disk ends its reading; after the warning was
    // given once, what was read is written as asked.
    if (status == kov::kSuccess && input != nullptr && input->failure != kov::kSuccess &&
        !(input->failure == msg::kSomebodyEditing && output->changeWarned)) {
        status = input->failure;
    }
    if (status != kov::kSuccess) {
        // Nothing of the half-written output replaces anything; a fresh
        // temporary file stands ready for the next try.
        dropOutput(buffer);
        openOutputFile(buffer);
        return show(status);
    }
    const std::string message = recordCountMessage(buffer.outputFileName, count, exiting);
    if (input != nullptr) {
        input->close(false);
        buffer.inputFile.reset();
        buffer.flags &= ~TextBuffer::kInputOpen;
    }
    if (const kov::Status finished = finishOutput(buffer)) {
        openOutputFile(buffer);
        return finished;
    }
    buffer.flags &= ~(TextBuffer::kModified | kTruncatedInput);
    if (report != nullptr) *report = message;
    if (!exiting) hooks().showText(message);
    hooks().refreshTitle(buffer);
    return kov::kSuccess;
}

kov::Status writeBufferTo(TextBuffer& buffer, std::string_view typedName) {
    if (buffer.has(TextBuffer::kOutputOpen)) {
        if (OutputFile* output = outputFileOf(buffer)) output->close(true);
        buffer.outputFile.reset();
        buffer.flags &= ~TextBuffer::kOutputOpen;
    }
    if (const kov::Status status = openOutput(buffer, typedName)) return status;
    return writeBuffer(buffer);
}

kov::Status closeInput(TextBuffer& buffer) {
    RecordFile* input = inputFileOf(buffer);
    if (input == nullptr || !buffer.has(TextBuffer::kInputOpen)) return show(msg::kNoCurrentInputFile);
    input->close(false);
    buffer.inputFile.reset();
    buffer.flags &= ~TextBuffer::kInputOpen;
    hooks().refreshTitle(buffer);
    return kov::kSuccess;
}

kov::Status cancelOutput(TextBuffer& buffer) {
    if (!buffer.has(TextBuffer::kOutputOpen)) return show(msg::kNoCurrentOutputFile);
    dropOutput(buffer);
    hooks().refreshTitle(buffer);
    return kov::kSuccess;
}

kov::Status deleteFile(std::string_view name, std::string_view defaultName) {
    std::string merged;
    std::string host;
    if (const kov::Status status = mergeFileSpec(name, defaultName, merged)) return show(status);
    if (const kov::Status status = hostPathOf(merged, host)) return show(status);
    if (const int error = fs::remove(host)) {
        return show(error == EACCES || error == EPERM || error == EISDIR ? msg::kCannotDeleteOpenFile
                                                                         : msg::kFileDoesNotExist);
    }
    return kov::kSuccess;
}

kov::Status renameFile(std::string_view oldName, std::string_view newName, std::string_view defaultName) {
    std::string from;
    std::string to;
    std::string fromHost;
    std::string toHost;
    if (const kov::Status status = mergeFileSpec(oldName, defaultName, from)) return show(status);
    if (const kov::Status status = mergeFileSpec(newName, defaultName, to)) return show(status);
    if (hostPathOf(from, fromHost) != kov::kSuccess || hostPathOf(to, toHost) != kov::kSuccess) {
        return show(msg::kFileDoesNotExist);
    }
    // A rename never replaces a file that is already there.
    if (const int error = fs::rename(fromHost, toHost, false)) {
        return show(error == EEXIST ? msg::kNoWriteAccess : msg::kFileDoesNotExist);
    }
    return kov::kSuccess;
}

}  // namespace nib

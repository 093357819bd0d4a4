/*
 * Buffers one file's records in data_, with cursor_, available_ and position_ tracking where the
 * buffer stands in the file. For input, refill reads the next block at position_ and readStream or
 * readFixed cut records out of it; for output, put fills the same buffer and flush writes it out.
 * Records end in LF or CR LF, chosen by the settings, by detectLineEnds when an input opens, or by
 * followInput for an output; fixed-size records have no line end. refill compares the input's
 * status with the identity recorded at open and stops when the file changed on disk. openInput or
 * createOutput comes first; close flushes, or with `discard` removes an output.
 */
#include "nib/engine/files/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/file_error.h"
#include "nib/engine/files/file_system.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/display/message_codes.h"

namespace nib {

namespace {

// How far the first line end is looked for before a file without one is
// taken as CR LF.
constexpr std::size_t kLineEndScanLimit = 1 << 20;

// Turns an errno into a status through the shared file-error mapping, passing the caller's
// fallback along.
kov::Status errorStatus(int error, kov::Status fallback) {
    return kov::statusForFileError(kov::fileErrorKindFromErrno(error), fallback);
}

// Keeps `dest` at most `max` bytes and sets `truncated` when any bytes are dropped: with 8 bytes
// held, max 10 and count 5, only 2 are appended.
void appendLimited(std::string& dest, const char* bytes, std::size_t count, std::size_t max, bool& truncated) {
    const std::size_t room = dest.size() < max ? max - dest.size() : 0;
    if (count > room) truncated = true;
    dest.append(bytes, std::min(count, room));
}

}  // namespace

FileSettings& fileSettings() {
    // One settings object for the whole process, built on first use.
    static FileSettings settings;
    return settings;
}

FileIdentity FileIdentity::of(const struct stat& info) {
    // The field order follows FileIdentity's aggregate layout; mode and owners are kept as well as
    // the fields sameAs compares.
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_mode, info.st_uid, info.st_gid};
}

// Mode and owners are not compared; the modification time is compared to the nanosecond, and an
// identity without `exists` never matches.
bool FileIdentity::sameAs(const struct stat& info) const {
    return exists && info.st_dev == device && info.st_ino == inode && info.st_size == size &&
           info.st_mtim.tv_sec == modified.tv_sec && info.st_mtim.tv_nsec == modified.tv_nsec;
}

// The buffer holds at least one byte: with none, put would call flush forever, since flush returns
// early on an empty buffer without freeing any room.
RecordFile::RecordFile(std::size_t bufferSize) : data_(std::max<std::size_t>(bufferSize, 1)) {}

void RecordFile::setOption(int option, std::uint32_t value) {
    switch (option) {
        case kFixedSizeOption: fixedSize_ = value; break;
        case kLfInputOption:
            // Choosing a mode explicitly turns detection off.
            mode_ = value ? (mode_ | kLfOnlyInput) : (mode_ & ~kLfOnlyInput);
            detectInput_ = false;
            break;
        case kLfOutputOption:
            mode_ = value ? (mode_ | kLfOnlyOutput) : (mode_ & ~kLfOnlyOutput);
            detectOutput_ = false;
            break;
        default: break;
    }
}

void RecordFile::applySettings(const FileSettings& settings) {
    setOption(kFixedSizeOption, settings.fixedSize);
    setOption(kLfInputOption, settings.input == LineEnds::LfOnly);
    // Any output setting other than CrLf starts as LF only; for Detect, followInput may later
    // change it.
    setOption(kLfOutputOption, settings.output != LineEnds::CrLf);
    // Set after the setOption calls, which had just cleared both flags.
    detectInput_ = settings.input == LineEnds::Detect;
    detectOutput_ = settings.output == LineEnds::Detect;
    // The limit never goes above kMaxRecordLength.
    recordLimit = std::min(settings.recordLimit, std::size_t{kMaxRecordLength});
}

kov::Status RecordFile::openInput(std::string_view name, const std::string& hostPath) {
    // Counters are reset before the open so a reused object reads from offset 0.
    available_ = cursor_ = 0;
    position_ = 0;
    dirty_ = false;
    output_ = false;
    kov::UniqueFd owned;
    if (const int error = fs::open(hostPath, O_RDONLY | O_CLOEXEC, 0, owned)) {
        // A missing file maps straight to "does not exist"; every other errno goes through the
        // mapping.
        return error == ENOENT ? msg::kFileDoesNotExist : errorStatus(error, msg::kFileDoesNotExist);
    }
    struct stat info {};
    if (const int error = fs::fileStatus(owned.get(), info)) return errorStatus(error, msg::kFileDoesNotExist);
    // A read-only open succeeds on a directory, so only fstat catches it.
    if (S_ISDIR(info.st_mode)) return msg::kDirectoryFile;
    fd_ = std::move(owned);
    identity_ = FileIdentity::of(info);
    name_ = std::string(name);
    hostPath_ = hostPath;
    mode_ |= kOpen;
    // Detection runs only for stream records, and only when the settings asked for it.
    if (detectInput_ && fixedSize_ == 0) detectLineEnds();
    return kov::kSuccess;
}

// The mode the first line end shows: LF after CR is CR LF, LF alone is LF
// only. A file without an LF in its first part is read as CR LF.
void RecordFile::detectLineEnds() {
    // Cleared first, so detection runs at most once per open.
    detectInput_ = false;
    std::uint64_t at = 0;
    char previous = 0;
    while (at < kLineEndScanLimit) {
        std::size_t got = 0;
        // Reads with pread from offset 0 and leaves position_ alone, so the first record is still
        // read from the start of the file.
        if (fs::readAt(fd_.get(), data_, at, got) != 0 || got == 0) break;
        const char* lf = static_cast<const char*>(std::memchr(data_.data(), '\n', got));
        if (lf != nullptr) {
            // An LF at the start of a chunk takes the last byte of the previous chunk; at file
            // offset 0 that is 0, which means LF only.
            const char before = lf == data_.data() ? previous : lf[-1];
            setOption(kLfInputOption, before != '\r');
            return;
        }
        // `got` is at least 1 here, so the index is in range.
        previous = data_[got - 1];
        at += got;
    }
    // With no LF found before the file ends or within kLineEndScanLimit bytes, input is read as CR
    // LF.
    setOption(kLfInputOption, 0);
}

kov::Status RecordFile::createOutput(std::string_view name, const std::string& hostPath, bool exclusive,
                                     int& error) {
    // For output the whole buffer is free room.
    available_ = data_.size();
    cursor_ = 0;
    position_ = 0;
    dirty_ = false;
    output_ = true;
    error = 0;
    // An exclusive create fails with EEXIST when the name is taken; otherwise an existing file is
    // truncated.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    // Readable by its owner alone while it is written: the text may be a
    // private file's. The finished file gets the original's bits.
    error = fs::open(hostPath, flags, 0600, fd_);
    if (error != 0) return errorStatus(error, msg::kFileDoesNotExist);
    name_ = std::string(name);
    hostPath_ = hostPath;
    mode_ |= kOpen;
    return kov::kSuccess;
}

kov::Status RecordFile::refill() {
    available_ = cursor_ = 0;
    // Only an input opened by openInput has an identity to check.
    if (identity_.exists) {
        struct stat info {};
        if (const int error = fs::fileStatus(fd_.get(), info)) return errorStatus(error, msg::kFileDoesNotExist);
        if (!identity_.sameAs(info)) return msg::kSomebodyEditing;
    }
    std::size_t got = 0;
    // End of file is not an error: it leaves `available_` at 0.
    if (const int error = fs::readAt(fd_.get(), data_, position_, got)) return errorStatus(error, msg::kEndOfFileHit);
    available_ = got;
    position_ += got;
    return kov::kSuccess;
}

kov::Status RecordFile::read(std::string& dest, std::size_t max, bool& truncated) {
    dest.clear();
    truncated = false;
    // A closed file reads as end of file.
    if (!isOpen()) return msg::kEndOfFileHit;
    return fixedSize_ != 0 ? readFixed(dest, max, truncated) : readStream(dest, max, truncated);
}

kov::Status RecordFile::readStream(std::string& dest, std::size_t max, bool& truncated) {
    // In CR LF mode the record is split at CR, and the byte after it is checked for the LF.
    const char terminator = lfOnlyInput() ? '\n' : '\r';
    bool any = false;
    for (;;) {
        if (available_ == 0) {
            if (const kov::Status status = refill()) return status;
            // At end of file a final line without a line end is still returned; only a read that
            // found nothing reports end of file.
            if (available_ == 0) return any ? kov::kSuccess : msg::kEndOfFileHit;
        }
        const char* start = data_.data() + cursor_;
        const char* hit = static_cast<const char*>(std::memchr(start, terminator, available_));
        const std::size_t count = hit != nullptr ? static_cast<std::size_t>(hit - start) : available_;
        appendLimited(dest, start, count, max, truncated);
        any = true;
        cursor_ += count;
        available_ -= count;
        if (hit == nullptr) continue;
        // Steps over the terminator.
        ++cursor_;
        --available_;
        if (lfOnlyInput()) return kov::kSuccess;
        // A CR at the buffer's end needs a refill to see whether LF follows; a CR that is the
        // file's last byte ends the record.
        if (available_ == 0) {
            if (const kov::Status status = refill()) return status;
            if (available_ == 0) return kov::kSuccess;
        }
        // "ab\rc\r\n" yields one record, "ab\rc": the first CR has no LF after it and is appended
        // as text.
        if (data_[cursor_] == '\n') {
            ++cursor_;
            --available_;
            return kov::kSuccess;
        }
        // A CR without LF in CR LF input is text of the record.
        appendLimited(dest, "\r", 1, max, truncated);
    }
}

kov::Status RecordFile::readFixed(std::string& dest, std::size_t max, bool& truncated) {
    // Collects fixedSize_ bytes across refills; with fixedSize_ 80 and a 100-byte file this yields
    // 80 bytes, then 20, then end of file.
    std::size_t wanted = fixedSize_;
    while (wanted > 0) {
        if (available_ == 0) {
            if (const kov::Status status = refill()) return status;
            if (available_ == 0) break;
        }
        const std::size_t count = std::min(wanted, available_);
        appendLimited(dest, data_.data() + cursor_, count, max, truncated);
        cursor_ += count;
        available_ -= count;
        wanted -= count;
    }
    // A short last record is still success; only a record with no bytes at all is end of file.
    return wanted == fixedSize_ ? msg::kEndOfFileHit : kov::kSuccess;
}

bool RecordFile::readRecord(std::string& text) {
    bool truncated = false;
    const kov::Status status = read(text, recordLimit, truncated);
    // End of file returns false without a message; any other failure is stored in `failure` and
    // shown once through the hooks.
    if (status == msg::kEndOfFileHit) return false;
    if (status != kov::kSuccess) {
        failure = status;
        hooks().showMessage(status);
        return false;
    }
    // A truncated record is still returned, and the owner buffer is flagged.
    if (truncated && owner != nullptr) owner->flags |= kTruncatedInput;
    return true;
}

bool RecordFile::readRecordView(std::string_view& text) {
    // Fast path: the view points into data_ and is valid only until the next read.
    if (isOpen() && fixedSize_ == 0 && available_ > 0) {
        const char* start = data_.data() + cursor_;
        const bool lfOnly = lfOnlyInput();
        const char* hit = static_cast<const char*>(std::memchr(start, lfOnly ? '\n' : '\r', available_));
        if (hit != nullptr) {
            const std::size_t length = static_cast<std::size_t>(hit - start);
            // CR LF input: only a CR with its LF in the buffer ends the line
            // here; a lone CR or one at the buffer's end takes the long way.
            const std::size_t lineEnd = lfOnly ? 1 : 2;
            // With "ab\r\n" and 5 bytes available, length 2 gives 3 < 5 and an LF at hit[1], so
            // the line is whole; with "ab\r" as the last 3 bytes, 3 < 3 fails and the slow path
            // runs.
            const bool whole = lfOnly || (length + 1 < available_ && hit[1] == '\n');
            // Lines over recordLimit take the slow path so that truncation gets flagged.
            if (whole && length <= recordLimit) {
                text = {start, length};
                cursor_ += length + lineEnd;
                available_ -= length + lineEnd;
                return true;
            }
        }
    }
    // The slow path copies into line_, and the view stays valid until the next call.
    if (!readRecord(line_)) return false;
    text = line_;
    return true;
}

void RecordFile::followInput(const RecordFile& input) {
    // Only an output still in detection mode copies the input's line ends.
    if (detectOutput_) setOption(kLfOutputOption, input.lfOnlyInput());
}

void RecordFile::growBuffer(std::size_t size) {
    // Does nothing once bytes are buffered or when the buffer is already big enough; otherwise all
    // of the new size counts as free room.
    if (data_.size() >= size || cursor_ != 0) return;
    data_.resize(size);
    available_ = size;
}

kov::Status RecordFile::put(std::string_view bytes) {
    while (!bytes.empty()) {
        // When the buffer is full it is flushed, which resets cursor_ and available_.
        if (available_ == 0) {
            if (const kov::Status status = flush()) return status;
        }
        const std::size_t count = std::min(bytes.size(), available_);
        std::memcpy(data_.data() + cursor_, bytes.data(), count);
        cursor_ += count;
        available_ -= count;
        bytes.remove_prefix(count);
        dirty_ = true;
    }
    return kov::kSuccess;
}

kov::Status RecordFile::writeRecord(std::string_view text) {
    if (!isOpen() || !output_) return msg::kNoCurrentOutputFile;
    if (const kov::Status status = put(text)) return status;
    if (fixedSize_ != 0) return kov::kSuccess;
    // Fixed-size records get no line end; stream records get LF or CR LF.
    return put(lfOnlyOutput() ? std::string_view("\n") : std::string_view("\r\n"));
}

kov::Status RecordFile::flush() {
    // Input files and an empty buffer have nothing to write.
    if (!output_ || cursor_ == 0) return kov::kSuccess;
    if (const int error = fs::writeAll(fd_.get(), {data_.data(), cursor_})) {
        // A full disk and an exceeded quota both report insufficient disk space.
        return error == ENOSPC || error == EDQUOT ? msg::kInsufficientDiskSpace
                                                  : errorStatus(error, msg::kInsufficientDiskSpace);
    }
    // position_ advances by the bytes now written to the file.
    position_ += cursor_;
    cursor_ = 0;
    available_ = data_.size();
    dirty_ = false;
    return kov::kSuccess;
}

kov::Status RecordFile::close(bool discard) {
    if (!isOpen()) return kov::kSuccess;
    if (!discard) {
        // A failed flush returns before the close, and the file stays open.
        if (const kov::Status status = flush()) return status;
    }
    // fs::close empties fd_ even when it fails, and the open bit is cleared right after.
    const int error = fs::close(fd_);
    mode_ &= ~kOpen;
    // Discarding an output deletes it by host path, and any close error is not reported then.
    if (discard && output_) {
        if (const int removal = fs::remove(hostPath_)) {
            return removal == EACCES || removal == EPERM ? msg::kProtectedAgainstDeletion
                                                         : msg::kFileDoesNotExist;
        }
        return kov::kSuccess;
    }
    // Close errors are reported only for outputs; an input's close error is dropped.
    if (error != 0 && output_) return errorStatus(error, msg::kInsufficientDiskSpace);
    return kov::kSuccess;
}

}  // namespace nib

/*
 * Keeps the editing session's keystroke journal in a file that stays locked while it is active.
 * open takes an exclusive, non-blocking flock on one descriptor, empties the file, then opens a
 * second descriptor in append mode for the data. Encoded bytes from journalKey, the file mark and
 * positions collect in pending_, and flush writes them as one line and fsyncs it. Each failure
 * goes to the report callback and never stops the editor.
 */
#include "nib/commands/journal/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nib {

namespace {

kov::UniqueFd openForAppending(const std::string& path) {
    return kov::UniqueFd(kov::retryInterrupted([&] { return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC); }));
}

}  // namespace

kov::Status Journal::open(const std::string& hostPath, bool keypadState, std::string_view carried) {
    // Closing first releases any earlier lock; flock locks belong to each open descriptor, so the
    // new one would otherwise fail against our own.
    close(true);
    // The lock is taken before the file is emptied: the journal of an editor
    // still running on the same file must survive a second one.
    kov::UniqueFd lock(kov::retryInterrupted(
        [&] { return ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); }));
    // The journal holds every key typed, so it is its owner's alone, also
    // when an older one was left readable by others.
    if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 || ::fchmod(lock.get(), 0600) != 0 ||
        ::ftruncate(lock.get(), 0) != 0) {
        fail(msg::kUnableToOpenJournal);
        return msg::kUnableToOpenJournal;
    }
    // Writes go through this append descriptor, so after restart truncates through lock_ they land
    // at the new end, offset zero.
    kov::UniqueFd data = openForAppending(hostPath);
    if (!data) {
        fail(msg::kUnableToOpenJournal);
        return msg::kUnableToOpenJournal;
    }
    // The members are stored only after both opens succeed, so a failed open leaves active()
    // false.
    lock_ = std::move(lock);
    data_ = std::move(data);
    path_ = hostPath;
    pending_.clear();
    flushes_ = 0;
    // journalKey checks active(), so it must come after lock_ is stored above.
    journalKey(namedKey(keypadState ? keys::kInsertState : keys::kCommandState));
    writeFileMark();
    if (!carried.empty()) {
        // The carried bytes are already encoded, so they are copied in as they are and flushed at
        // once.
        for (char c : carried) journalByte(static_cast<std::uint8_t>(c));
        flush();
    }
    return kov::kSuccess;
}

void Journal::restart(bool keypadState, JournalPosition position) {
    if (!active()) return;
    pending_.clear();
    // Unflushed keys are dropped before truncating, since the written file already holds their
    // effect.
    if (::ftruncate(lock_.get(), 0) != 0) fail(msg::kErrorWritingJournal);
    journalKey(namedKey(keypadState ? keys::kInsertState : keys::kCommandState));
    writeFileMark();
    std::string bytes;
    appendJournalPosition(bytes, position);
    for (char c : bytes) journalByte(static_cast<std::uint8_t>(c));
    flush();
}

void Journal::writeFileMark() {
    if (!fileMark_) return;
    std::string bytes;
    appendJournalFileMark(bytes, *fileMark_);
    for (char c : bytes) journalByte(static_cast<std::uint8_t>(c));
}

void Journal::journalKey(KeyEvent key, const MenuCommand* menu) {
    if (!active()) return;
    std::string bytes;
    appendJournalKey(bytes, key, menu);
    for (char c : bytes) journalByte(static_cast<std::uint8_t>(c));
}

void Journal::journalByte(std::uint8_t byte) {
    if (!active()) return;
    // Flushing before appending caps a line at rate_ bytes: with rate 40, the 41st byte first
    // writes the 40 already pending.
    if (pending_.size() >= static_cast<std::size_t>(rate_)) flush();
    pending_ += static_cast<char>(byte);
}

void Journal::flush() {
    if (!active() || pending_.empty()) return;
    // Clearing before the write means a failed write loses those bytes rather than retrying them.
    const std::string line = journalLine(pending_);
    pending_.clear();
    // One write per line, synced at once: a crash loses no flushed line.
    if (!data_ || !kov::writeFull(data_.get(), line.data(), line.size()) || ::fsync(data_.get()) != 0) {
        fail(msg::kErrorWritingJournal);
    }
    // Failed flushes count too, so with kReopenEvery 6 the 6th, 12th and later flushes reopen the
    // data descriptor.
    if (++flushes_ % kReopenEvery == 0 && reopen() != kov::kSuccess) fail(msg::kErrorWritingJournal);
}

kov::Status Journal::reopen() {
    const int closeError = data_.close();
    data_ = openForAppending(path_);
    return closeError == 0 && data_ ? kov::kSuccess : msg::kErrorWritingJournal;
}

void Journal::close(bool keep) {
    if (!active()) return;
    // Without keep the pending bytes are discarded and the file is unlinked while the lock is
    // still held.
    if (keep) {
        flush();
    } else {
        ::unlink(path_.c_str());
    }
    pending_.clear();
    data_.reset();
    lock_.reset();
}

kov::Status Journal::setRate(int rate) {
    if (!active()) return msg::kJournallingNotEnabled;
    // An out-of-range rate leaves the current one unchanged.
    if (rate < 1 || rate > kMaxRate) return msg::kInvalidJournalRate;
    rate_ = rate;
    return kov::kSuccess;
}

void Journal::fail(kov::Status status) {
    if (report_) report_(status);
}

}  // namespace nib

// The journal: every keystroke read from the keyboard, written to a file so
// that an editing session that ends abnormally can be replayed.
//
// Keystrokes collect in a pending buffer of at most the output rate (40
// bytes); when it is full the next byte first flushes it as one line ending
// in CR LF, with every line feed of the data written as BB. Each flush is
// written through and synced, so a killed editor loses at most the pending
// bytes; the file is also closed and opened again after every sixth flush.
// The journal is locked for the whole session, so a second editor on the
// same file gets "Unable to open journal file" and edits without one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/posix_io.h"
#include "common/status.h"
#include "nib/engine/display/message_codes.h"
#include "nib/commands/journal/journal_stream.h"

namespace nib {

class Journal {
public:
    static constexpr int kMaxRate = 40;
    static constexpr int kReopenEvery = 6;

    // How the journal reports a failure (the message line in the editor).
    using Report = std::function<void(kov::Status)>;
    explicit Journal(Report report = {}) : report_(std::move(report)) {}
    ~Journal() { close(true); }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Creates the journal afresh at `hostPath` (a journal another editor
    // holds is left alone) and starts it with the state key: the keypad
    // state with insert typing, or the command-key state. `carried` are the
    // keystrokes of a replay that runs before anything is typed: they are
    // written at once, so the new journal rebuilds them too.
    kov::Status open(const std::string& hostPath, bool keypadState, std::string_view carried = {});
    bool active() const { return lock_.get() >= 0; }
    // The file the journal belongs to: named after the state key whenever
    // the journal starts (see appendJournalFileMark).
    void markFile(std::string fileName) { fileMark_ = std::move(fileName); }
    const std::string& path() const { return path_; }

    // A keystroke read from the keyboard (a menu command with its count and
    // text).
    void journalKey(KeyEvent key, const MenuCommand* menu = nullptr);
    // The journal's file was written: the journal starts again from the
    // state key and the editing position, so that a recovery from the
    // written file does not apply the edits before it a second time.
    void restart(bool keypadState, JournalPosition position);
    void journalByte(std::uint8_t byte);
    void flush();
    // With `keep` the pending bytes are written and the file stays; without,
    // it is deleted.
    void close(bool keep);

    // The output rate: 1..40 bytes per line.
    kov::Status setRate(int rate);
    int rate() const { return rate_; }
    int flushes() const { return flushes_; }

private:
    void fail(kov::Status status);
    kov::Status reopen();

    Report report_;
    std::string path_;
    kov::UniqueFd lock_;  // held while the journal is active
    kov::UniqueFd data_;  // the file opened for appending
    void writeFileMark();

    std::string pending_;
    std::optional<std::string> fileMark_;
    int rate_ = kMaxRate;
    int flushes_ = 0;
};

}  // namespace nib

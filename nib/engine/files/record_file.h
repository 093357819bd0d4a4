// One open file of the editor: its transfer buffer, and the reading and
// writing of records, as stream lines with line ends or as fixed-size
// records. The file is both the lazy input of a buffer (InputRecords) and
// the temporary output it is written to (OutputRecords).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/posix_io.h"
#include "common/status.h"
#include "nib/engine/record.h"
#include "nib/engine/text_buffer.h"

namespace nib {

// How line ends are read or written: as the input file's first line end
// shows (new files get LF), or as the record I/O mode chose.
enum class LineEnds { Detect, CrLf, LfOnly };

// Settings for files opened afterwards (the record I/O mode commands).
struct FileSettings {
    // The longest record that reading keeps; a longer line is kept cut to
    // it, and its buffer may then not be written over its input file.
    std::size_t recordLimit = kMaxRecordLength;
    std::uint32_t fixedSize = 0;  // 0: stream records with line ends
    LineEnds input = LineEnds::Detect;
    LineEnds output = LineEnds::Detect;
};
FileSettings& fileSettings();

// The transfer buffer's size. Larger than one disk sector so that reading
// a long file costs few system calls.
inline constexpr std::size_t kTransferSize = 64 * 1024;

// What a file was when it was opened, so that a change by someone else is
// seen before it is read further or written over.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;

    static FileIdentity of(const struct stat& info);
    // Whether `info` is still the same file with the same size and time.
    bool sameAs(const struct stat& info) const;
};

class RecordFile : public InputRecords, public OutputRecords {
public:
    // setOption's options.
    static constexpr int kFixedSizeOption = 0;
    static constexpr int kLfInputOption = 9;
    static constexpr int kLfOutputOption = 10;
    // mode bits
    static constexpr std::uint32_t kOpen = 1;
    static constexpr std::uint32_t kLfOnlyInput = 2;
    static constexpr std::uint32_t kLfOnlyOutput = 4;

    explicit RecordFile(std::size_t bufferSize = kTransferSize);

    void setOption(int option, std::uint32_t value);
    // Takes the fixed size and line-end modes of the settings; a mode left to
    // detection is settled by the first line end read (input) or by
    // followInput (output).
    void applySettings(const FileSettings& settings);

    // Opens `hostPath` read-only. "File does not exist" when it is missing,
    // "You can not edit a directory file" for a folder, else the error of
    // the open as it is.
    kov::Status openInput(std::string_view name, const std::string& hostPath);
    // Creates `hostPath` for writing; with `exclusive` an existing file
    // fails with EEXIST in `error`.
    kov::Status createOutput(std::string_view name, const std::string& hostPath, bool exclusive, int& error);

    // Reads one record into `dest`, keeping at most `max` bytes. 0, "End of
    // file hit" or the read error; `truncated` tells that bytes were dropped.
    kov::Status read(std::string& dest, std::size_t max, bool& truncated);
    // The lazy input of a buffer: the next record, cut to the record limit.
    // A cut line marks the owner buffer; a read error or a change of the file
    // on disk shows its message and ends the input.
    bool readRecord(std::string& text) override;
    // A line that lies whole in the transfer buffer is shown where it is.
    bool readRecordView(std::string_view& text) override;

    // Appends one record and, unless the size is fixed, its line end.
    kov::Status writeRecord(std::string_view text);
    // Writes out what the transfer buffer holds.
    kov::Status flush();
    // Flushes (unless discarding) and closes. A failing flush leaves the file
    // open and returns its error. With `discard` the file is deleted.
    kov::Status close(bool discard);
    // The output's line ends follow what the input file showed.
    void followInput(const RecordFile& input);
    // Makes the transfer buffer at least `size` bytes (writes at exit).
    void growBuffer(std::size_t size);

    const std::string& name() const { return name_; }
    const std::string& hostPath() const { return hostPath_; }
    int handle() const { return fd_.get(); }
    bool isOpen() const { return (mode_ & kOpen) != 0; }
    bool lfOnlyInput() const { return (mode_ & kLfOnlyInput) != 0; }
    bool lfOnlyOutput() const { return (mode_ & kLfOnlyOutput) != 0; }
    std::uint64_t position() const { return position_; }
    const FileIdentity& identity() const { return identity_; }

    // The buffer whose input this is: a line cut on reading marks it.
    TextBuffer* owner = nullptr;
    // The error that ended lazy reading early (0: none), so that a write
    // never takes a half-read input for the whole file.
    kov::Status failure = kov::kSuccess;
    std::size_t recordLimit = kMaxRecordLength;

private:
    kov::Status refill();
    kov::Status readStream(std::string& dest, std::size_t max, bool& truncated);
    kov::Status readFixed(std::string& dest, std::size_t max, bool& truncated);
    void detectLineEnds();
    kov::Status put(std::string_view bytes);

    std::string name_;
    std::string hostPath_;
    kov::UniqueFd fd_;
    std::vector<char> data_;
    std::size_t available_ = 0;
    std::size_t cursor_ = 0;
    std::uint32_t fixedSize_ = 0;
    bool dirty_ = false;
    std::uint64_t position_ = 0;
    std::uint32_t mode_ = 0;
    bool detectInput_ = false;
    bool detectOutput_ = false;
    bool output_ = false;
    FileIdentity identity_;
    std::string line_;  // a line read across refills, kept for its capacity
};

// A flag of TextBuffer: a line of its input was longer than the record limit
// and was kept cut, so the buffer may not be written over that file.
inline constexpr std::uint32_t kTruncatedInput = 0x100;

}  // namespace nib

// Named text buffers: a chain of records per buffer, the buffer list in
// creation order, and the eight reserved buffers that hold prompt histories
// and deleted text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "nib/engine/record.h"

namespace nib {

using LineNumber = std::int32_t;

// Where a buffer's lines come from while its input file is open: one record
// per call, read when the editing location first moves past the lines read so
// far. The file layer implements it.
class InputRecords {
public:
    virtual ~InputRecords() = default;
    // Puts the next line's bytes (no line end) in `text`; false at the end of
    // the input. A line longer than kMaxRecordLength is cut to that length.
    virtual bool readRecord(std::string& text) = 0;
    // The same line as a view that stays valid until the next read: a file
    // shows it where it lies in its transfer buffer, so that reading a long
    // file costs no copy and no allocation per line.
    virtual bool readRecordView(std::string_view& text) {
        if (!readRecord(line_)) return false;
        text = line_;
        return true;
    }

private:
    std::string line_;  // kept between reads for its capacity
};

// Where a buffer's lines go when it is written. The file layer implements it.
class OutputRecords {
public:
    virtual ~OutputRecords() = default;
};

inline constexpr std::size_t kBufferNameLength = 30;

struct TextBuffer {
    // flags
    static constexpr std::uint32_t kModified = 0x01;      // changed since the last write
    static constexpr std::uint32_t kInRotation = 0x02;    // member of the rotation set
    static constexpr std::uint32_t kCutPasteMode = 0x04;  // kept for the cut/paste commands
    static constexpr std::uint32_t kReceivedCut = 0x08;   // received text by a cut or copy
    static constexpr std::uint32_t kInputOpen = 0x10;
    static constexpr std::uint32_t kOutputOpen = 0x20;
    // An undelete buffer's text goes back with the location before it (it
    // was deleted forward from there), else after it.
    static constexpr std::uint32_t kUndeleteBefore = 0x40;

    TextBuffer* next = nullptr;  // buffer list
    TextBuffer* prev = nullptr;
    char name[kBufferNameLength + 1] = {};  // NUL-terminated; "_" begins a reserved buffer
    std::string outputFileName;             // the name the buffer will be written under
    int window = -1;                        // screen window showing the buffer, -1 none

    // The buffer's own editing location while another buffer is current.
    Record* savedRecord = nullptr;
    std::uint16_t savedOffset = 0;
    Record* topRecord = nullptr;  // line 1

    // Window bookkeeping of the screen layer (the margins start at 0).
    LineNumber windowLines = 1;
    LineNumber topLine = 1;
    LineNumber bottomLine = 1;
    LineNumber filledRows = 1;
    LineNumber cursorRow = 1;
    LineNumber scrollTop = 0;
    LineNumber scrollBottom = 0;
    LineNumber currentLine = 1;  // line number of the current record
    LineNumber windowColumns = 1;

    std::unique_ptr<InputRecords> inputFile;
    std::unique_ptr<OutputRecords> outputFile;

    LineNumber selectLine = 0;  // select anchor; 0 = no select range
    std::uint16_t selectOffset = 0;
    LineNumber halfHeight = 0;
    std::uint32_t flags = 0;
    std::uint16_t leftOffset = 0;  // first text offset shown in the window

    // Kept by the chain operations: the last record linked so far and how
    // many records the chain holds (lines not yet read are not counted).
    Record* bottomRecord = nullptr;
    LineNumber lineCount = 0;

    std::string_view nameView() const { return name; }
    bool isReserved() const { return name[0] == '_'; }
    bool has(std::uint32_t flag) const { return (flags & flag) != 0; }
};

// ----- buffer list -----------------------------------------------------------

// The first buffer created (null when none exists).
TextBuffer* firstBuffer();
// The buffer's position in the buffer list, counting from 0.
std::size_t bufferPosition(const TextBuffer* buffer);

// A new buffer at the tail of the list: the first 30 characters of `name`,
// window -1, the rotation flag from `inRotation`, one empty end-of-buffer
// record (capacity 82) as top, saved and bottom record, every row counter and
// currentLine 1. Rebuilds the buffer menus. Out of memory ends the editor.
TextBuffer* createBuffer(std::string_view name, bool inRotation);

// The first buffer (from the head) whose name equals `name` in its first 31
// bytes, exact and case-sensitive; null when none.
TextBuffer* findBuffer(std::string_view name);

// Deletes a buffer: unlinks it, frees its records, forgets markers in it and
// clears its reserved slot, the paste buffer and the editing location when
// they named it, then rebuilds the buffer menus. The commands decide which
// buffers may go; this only does it.
void deleteBuffer(TextBuffer* buffer);

// ----- reserved buffers ------------------------------------------------------

enum ReservedBuffer : int {
    kFileHistory = 0,     // "_FILE": file-name prompts
    kSearchHistory = 1,   // "_SEARCH": search prompts; last line = search string
    kCommandHistory = 2,  // "_MSTR": command and text prompts
    kUndeleteChar = 3,    // "_UNDC"
    kUndeleteWord = 4,    // "_UNDW"
    kUndeleteLine = 5,    // "_UNDL"
    kCountBuffer = 6,     // "_COUNT"
    kSubstituteHistory = 7,  // "_NIBEDIT": "Substitute:" prompt; select range copies
};
inline constexpr int kReservedBufferCount = 8;
inline constexpr std::string_view kReservedBufferNames[kReservedBufferCount] = {
    "_FILE", "_SEARCH", "_MSTR", "_UNDC", "_UNDW", "_UNDL", "_COUNT", "_NIBEDIT",
};
inline constexpr std::string_view kConfusedBufferName = "_CONFUSED";

// The reserved buffer of slot `index`, created on first use with the table's
// name, bound to the prompt window and announced to the menus. An index
// outside 0..7 gives a buffer named "_CONFUSED" (one, reused).
TextBuffer* reservedBuffer(int index);

// Over all buffers whose name does not begin with "_": `modified` when any has
// the modified flag, `unsaved` when a modified one has no output file open.
void anyModified(bool& unsaved, bool& modified);

// ----- records of a buffer ---------------------------------------------------
// Chains change only through these, so that a buffer's top, bottom and line
// count stay true. A chain is first..last linked through next/prev.

// Links `first`..`last` (`count` records) after `after` (null: at the start).
void linkChainAfter(TextBuffer& buffer, Record* after, Record* first, Record* last, LineNumber count);
// Links `first`..`last` (`count` records) before `before` (null: at the end).
void linkChainBefore(TextBuffer& buffer, Record* before, Record* first, Record* last, LineNumber count);
// Appends one record at the end of the chain.
void appendRecord(TextBuffer& buffer, Record* record);
// Takes `first`..`last` (`count` records) out of the chain; their outer links
// are cleared. The buffer's top moves to the following record when it was
// among them. Callers keep at least one record in every buffer.
void unlinkChain(TextBuffer& buffer, Record* first, Record* last, LineNumber count);
// Number of records from `first` to the end of its chain.
LineNumber countChain(const Record* first);

// Every buffer whose top, bottom or saved record is `from` takes `to`; the
// editing location and the line lookup follow too. Used when a record is
// replaced by a larger one.
void replaceRecordEverywhere(Record* from, Record* to);

// A number that changes whenever records are linked into or taken out of a
// chain anywhere except at its end; caches of line positions compare it.
std::uint64_t chainGeneration();

// Empties a buffer to one fresh empty end-of-buffer record, resetting its
// saved location and line bookkeeping to line 1.
void clearBuffer(TextBuffer& buffer);

}  // namespace nib

// Named status codes that the editor's engine raises. Severity, facility and
// number follow the suite's status scheme; the texts live in the editor's
// message table. Facility 3 numbers run in the order of that table.
#pragma once

#include "common/status.h"

namespace nib::status {

using kov::Severity;
using kov::Status;
using kov::makeStatus;
namespace facility = kov::facility;

// Facility 3: the editor's own messages (number = position in its table).
namespace number {
inline constexpr std::uint16_t kInternalConfusion = 0x00;
inline constexpr std::uint16_t kAdvancePastBottom = 0x01;
inline constexpr std::uint16_t kAdvancePastTop = 0x02;
inline constexpr std::uint16_t kModifiedNoOutput = 0x10;
inline constexpr std::uint16_t kInvalidCutPaste = 0x15;
inline constexpr std::uint16_t kNoSuchBuffer = 0x42;
inline constexpr std::uint16_t kRecordTooLong = 0x47;
inline constexpr std::uint16_t kDeleteAbortedUndelete = 0x4A;
}  // namespace number

// "Internal confusion": a range operation met a line it cannot find.
inline constexpr Status kInternalConfusion =
    makeStatus(Severity::Severe, facility::kEditor, number::kInternalConfusion);
// "Buffers exist with modified text and no output file.  Type Y to exit."
inline constexpr Status kModifiedNoOutput =
    makeStatus(Severity::Warning, facility::kEditor, number::kModifiedNoOutput);
// "Invalid cut/paste operation"
inline constexpr Status kInvalidCutPaste =
    makeStatus(Severity::Information, facility::kEditor, number::kInvalidCutPaste);
// "Record too long encountered": an edit that would make a line longer than
// the largest record is refused as an ordinary error and changes nothing.
inline constexpr Status kRecordTooLong =
    makeStatus(Severity::Error, facility::kEditor, number::kRecordTooLong);
// The same text when the pool itself is asked for a record above the largest
// class: severe.
inline constexpr Status kRecordTooLongFatal =
    makeStatus(Severity::Severe, facility::kEditor, number::kRecordTooLong);
// "Delete aborted; you are in the undelete buffer"
inline constexpr Status kDeleteAbortedUndelete =
    makeStatus(Severity::Error, facility::kEditor, number::kDeleteAbortedUndelete);

// Facility 1 (system and file services): "Insufficient memory for allocation".
inline constexpr Status kInsufficientMemory =
    makeStatus(Severity::Severe, facility::kFileServices, 0x41);

}  // namespace nib::status

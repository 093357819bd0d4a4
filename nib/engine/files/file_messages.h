// Message codes of the file layer: the system's file texts (facility 1) and
// the editor's own file messages (facility 3).
#pragma once

#include <cstdint>

#include "common/status.h"

namespace nib::filemsg {

// Builds a status from the given severity, the file-services facility and `number`; the severity
// defaults to Error, so only the constants below that pass one differ from it.
constexpr kov::Status systemMessage(std::uint16_t number, kov::Severity severity = kov::Severity::Error) {
    return kov::makeStatus(severity, kov::facility::kFileServices, number);
}
// The same form under the editor's facility.
constexpr kov::Status editorMessage(std::uint16_t number, kov::Severity severity = kov::Severity::Error) {
    return kov::makeStatus(severity, kov::facility::kEditor, number);
}

inline constexpr kov::Status kFileDoesNotExist = systemMessage(0x05);
inline constexpr kov::Status kInsufficientDiskSpace = systemMessage(0x08);
inline constexpr kov::Status kOutputBufferTooSmall = systemMessage(0x27);
// A warning, not an error: RecordFile::readRecord compares against this exact value to treat the
// end of input as a quiet stop instead of a shown failure.
inline constexpr kov::Status kEndOfFileHit = systemMessage(0x30, kov::Severity::Warning);
inline constexpr kov::Status kNoWriteAccess = systemMessage(0x7B);
inline constexpr kov::Status kProtectedAgainstDeletion = systemMessage(0x7C);
inline constexpr kov::Status kCannotDeleteOpenFile = systemMessage(0x182);

inline constexpr kov::Status kOpenFailureOutput = editorMessage(0x0B);
// These four carry Information severity, unlike the editor messages around them.
inline constexpr kov::Status kNoCurrentInputFile = editorMessage(0x0C, kov::Severity::Information);
inline constexpr kov::Status kNoCurrentOutputFile = editorMessage(0x0D, kov::Severity::Information);
inline constexpr kov::Status kInputAlreadyOpen = editorMessage(0x0E, kov::Severity::Information);
inline constexpr kov::Status kOutputAlreadyOpen = editorMessage(0x0F, kov::Severity::Information);
inline constexpr kov::Status kInputFileEmpty = editorMessage(0x21, kov::Severity::Information);
inline constexpr kov::Status kRecordsTruncated = editorMessage(0x48);
// The only Severe message in this set.
inline constexpr kov::Status kOutOfTempExtensions = editorMessage(0x4C, kov::Severity::Severe);
// RecordFile::refill returns this when the open input's device, inode, size or modification time
// no longer match what openInput recorded.
inline constexpr kov::Status kSomebodyEditing = editorMessage(0x52);
// RecordFile::openInput returns this after finding through fstat that the opened path is a
// directory.
inline constexpr kov::Status kDirectoryFile = editorMessage(0x53);

}  // namespace nib::filemsg

// The editor's message codes as named constants: its own messages (facility
// 3, the number is the place in the editor's message table) and the system
// and file texts it raises itself (facility 1). The text of each code lives
// in message_table; the severity decides whether showing it beeps. The text
// model's own codes are in engine/editor_status.h.
#pragma once

#include <cstdint>

#include "common/status.h"
#include "nib/engine/editor_status.h"

namespace nib::msg {

// Builds a facility-3 code: the number is the row in the editor's message table, and the severity
// defaults to Error. messageText ignores the severity, while MessageLine uses it to decide the
// beep.
constexpr kov::Status editorMessage(std::uint16_t number, kov::Severity severity = kov::Severity::Error) {
    return kov::makeStatus(severity, kov::facility::kEditor, number);
}
// The same for facility 1, the system and file services; these numbers follow that facility's
// numbering, not the editor's table.
constexpr kov::Status systemMessage(std::uint16_t number, kov::Severity severity = kov::Severity::Error) {
    return kov::makeStatus(severity, kov::facility::kFileServices, number);
}

// Facility 1: system and file services.
inline constexpr kov::Status kInvalidArgument = systemMessage(0x03);
// Every facility-1 code built here is an error except kEndOfFileHit, which is a warning.
inline constexpr kov::Status kFileDoesNotExist = systemMessage(0x05);
inline constexpr kov::Status kInsufficientDiskSpace = systemMessage(0x08);
inline constexpr kov::Status kOutputBufferTooSmall = systemMessage(0x27);
// Warning severity; like every code below Severe, showing it does not beep.
inline constexpr kov::Status kEndOfFileHit = systemMessage(0x30, kov::Severity::Warning);
inline constexpr kov::Status kNoWriteAccess = systemMessage(0x7B);
inline constexpr kov::Status kProtectedAgainstDeletion = systemMessage(0x7C);
inline constexpr kov::Status kCannotDeleteOpenFile = systemMessage(0x182);

// Facility 3: the editor, in the order of its table.
inline constexpr kov::Status kInternalConfusion = status::kInternalConfusion;
// The constants are looked up only by facility and number, so their order in this file has no
// effect; 0x41 below precedes 0x40.
inline constexpr kov::Status kAdvancePastBottom = editorMessage(0x01);
inline constexpr kov::Status kAdvancePastTop = editorMessage(0x02);
inline constexpr kov::Status kNothingThere = editorMessage(0x03);
inline constexpr kov::Status kOpenFailureOutput = editorMessage(0x0B);
// Information severity, as for the other state notices below (no current file, file already open,
// select active); they show without a beep.
inline constexpr kov::Status kNoCurrentInputFile = editorMessage(0x0C, kov::Severity::Information);
inline constexpr kov::Status kNoCurrentOutputFile = editorMessage(0x0D, kov::Severity::Information);
inline constexpr kov::Status kInputAlreadyOpen = editorMessage(0x0E, kov::Severity::Information);
inline constexpr kov::Status kOutputAlreadyOpen = editorMessage(0x0F, kov::Severity::Information);
// Taken from the text model's status codes, so that both layers raise one value for this message.
inline constexpr kov::Status kModifiedNoOutput = status::kModifiedNoOutput;
inline constexpr kov::Status kCannotSplitTiny = editorMessage(0x11, kov::Severity::Information);
inline constexpr kov::Status kNoMoreInRotation = editorMessage(0x12, kov::Severity::Information);
inline constexpr kov::Status kSelectActive = editorMessage(0x13, kov::Severity::Information);
inline constexpr kov::Status kNotImplemented = editorMessage(0x14);
inline constexpr kov::Status kInvalidCutPaste = status::kInvalidCutPaste;
inline constexpr kov::Status kSearchFailure = editorMessage(0x16);
inline constexpr kov::Status kSearchStringTooLong = editorMessage(0x17);
inline constexpr kov::Status kNoSelectRange = editorMessage(0x18);
inline constexpr kov::Status kNotAtTarget = editorMessage(0x19);
inline constexpr kov::Status kNotEnoughTextForFill = editorMessage(0x1A);
inline constexpr kov::Status kSavedPositionGone = editorMessage(0x1B);
inline constexpr kov::Status kMarkerNotSet = editorMessage(0x1C);
inline constexpr kov::Status kInvalidCommand = editorMessage(0x1E);
inline constexpr kov::Status kInputFileEmpty = editorMessage(0x21, kov::Severity::Information);
inline constexpr kov::Status kNumericArgumentRequired = editorMessage(0x22);
inline constexpr kov::Status kLineNotChanged = editorMessage(0x23);
inline constexpr kov::Status kInvalidTextBuffer = editorMessage(0x24, kov::Severity::Warning);
// Information severity: a prompt to the user rather than a failure, shown without a beep.
inline constexpr kov::Status kTypeAnyCharacter = editorMessage(0x25, kov::Severity::Information);
inline constexpr kov::Status kKeydefNoEquals = editorMessage(0x28);
inline constexpr kov::Status kKeydefBadKeyspec = editorMessage(0x29);
inline constexpr kov::Status kTooManyLongKeydefs = editorMessage(0x2A);
inline constexpr kov::Status kLongKeydefWhileTeaching = editorMessage(0x2B);
inline constexpr kov::Status kInvalidKeyCharacter = editorMessage(0x2C);
inline constexpr kov::Status kNoSearchString = editorMessage(0x31);
inline constexpr kov::Status kNotOnBracket = editorMessage(0x32);
inline constexpr kov::Status kInvalidInsertionKeyword = editorMessage(0x33);
inline constexpr kov::Status kInvalidWrapColumn = editorMessage(0x34);
// Information severity, so aborting by the user shows quietly.
inline constexpr kov::Status kAbortedByUser = editorMessage(0x35, kov::Severity::Information);
inline constexpr kov::Status kInvalidLineNumber = editorMessage(0x37);
inline constexpr kov::Status kCharacterCutCount = editorMessage(0x38);
inline constexpr kov::Status kUnrecognizedQualifier = editorMessage(0x39);
inline constexpr kov::Status kQualifierNeedsNumber = editorMessage(0x3A);
inline constexpr kov::Status kQualifierNeedsString = editorMessage(0x3C);
inline constexpr kov::Status kStringInputNotAllowed = editorMessage(0x3D);
inline constexpr kov::Status kInvalidQualifierValue = editorMessage(0x3E);
inline constexpr kov::Status kBottomLinesReserved = editorMessage(0x41);
// Warning severity: shown without a beep, like kCannotDeletePrimary and kInvalidTextBuffer.
inline constexpr kov::Status kConfirmQuit = editorMessage(0x40, kov::Severity::Warning);
inline constexpr kov::Status kProgramFileEmpty = editorMessage(0x43, kov::Severity::Information);
// Severe: showMessage beeps for this code and for kOutOfTempExtensions, the only Severe codes
// built here with editorMessage or systemMessage.
inline constexpr kov::Status kNoHomeBuffer = editorMessage(0x44, kov::Severity::Severe);
inline constexpr kov::Status kCannotDeletePrimary = editorMessage(0x45, kov::Severity::Warning);
// Error severity, the default, like most of the editor's codes here.
inline constexpr kov::Status kRecordsTruncated = editorMessage(0x48);
inline constexpr kov::Status kFunctionNameOnLeft = editorMessage(0x4B);
// Severe, so showing it beeps.
inline constexpr kov::Status kOutOfTempExtensions = editorMessage(0x4C, kov::Severity::Severe);
inline constexpr kov::Status kPercentOutOfRange = editorMessage(0x4F);
inline constexpr kov::Status kSomebodyEditing = editorMessage(0x52);
// The last row of this list; like the others without a severity argument it is an Error.
inline constexpr kov::Status kDirectoryFile = editorMessage(0x53);

}  // namespace nib::msg

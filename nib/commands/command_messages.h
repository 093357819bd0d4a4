// Message codes the key translation and the editing functions report
// (editor facility; the number is the place in the editor's message table).
#pragma once

#include <cstdint>

#include "common/status.h"

namespace nib::msg {

// Severity defaults to Error, so every constant below that passes no severity is an error. The
// number goes unchanged to makeStatus under the editor facility, and because the helper is
// constexpr each status here is fixed at compile time.
constexpr kov::Status editorMessage(std::uint16_t number, kov::Severity severity = kov::Severity::Error) {
    return kov::makeStatus(severity, kov::facility::kEditor, number);
}

// The list is not in strict number order: 0x14 comes before 0x11, and 0x4B before 0x44. Find a
// message by its constant, not by where it sits in this list.
inline constexpr kov::Status kAdvancePastBottom = editorMessage(0x01);
inline constexpr kov::Status kAdvancePastTop = editorMessage(0x02);
inline constexpr kov::Status kNothingThere = editorMessage(0x03);
inline constexpr kov::Status kNoCurrentInputFile = editorMessage(0x0C);
inline constexpr kov::Status kNoCurrentOutputFile = editorMessage(0x0D);
inline constexpr kov::Status kNotImplemented = editorMessage(0x14);
// This constant and the three after it carry Information severity instead of the default Error.
// kAbortedByUser is the only other Information entry.
inline constexpr kov::Status kCannotSplitTiny = editorMessage(0x11, kov::Severity::Information);
inline constexpr kov::Status kNoMoreInRotation = editorMessage(0x12, kov::Severity::Information);
inline constexpr kov::Status kSelectActive = editorMessage(0x13, kov::Severity::Information);
inline constexpr kov::Status kInvalidCutPaste = editorMessage(0x15, kov::Severity::Information);
inline constexpr kov::Status kSearchFailure = editorMessage(0x16);
inline constexpr kov::Status kSearchStringTooLong = editorMessage(0x17);
inline constexpr kov::Status kNoSelectRange = editorMessage(0x18);
inline constexpr kov::Status kNotAtTarget = editorMessage(0x19);
inline constexpr kov::Status kNotEnoughTextForFill = editorMessage(0x1A);
inline constexpr kov::Status kSavedPositionGone = editorMessage(0x1B);
inline constexpr kov::Status kMarkerNotSet = editorMessage(0x1C);
inline constexpr kov::Status kInvalidCommand = editorMessage(0x1E);
inline constexpr kov::Status kLineNotChanged = editorMessage(0x23);
// One of only two Warning entries here; kCannotDeletePrimary is the other.
inline constexpr kov::Status kInvalidTextBuffer = editorMessage(0x24, kov::Severity::Warning);
inline constexpr kov::Status kKeydefNoEquals = editorMessage(0x28);
inline constexpr kov::Status kKeydefBadKeyspec = editorMessage(0x29);
inline constexpr kov::Status kTooManyLongKeydefs = editorMessage(0x2A);
inline constexpr kov::Status kLongKeydefWhileTeaching = editorMessage(0x2B);
inline constexpr kov::Status kInvalidKeyCharacter = editorMessage(0x2C);
inline constexpr kov::Status kNoSearchString = editorMessage(0x31);
inline constexpr kov::Status kNotOnBracket = editorMessage(0x32);
inline constexpr kov::Status kInvalidInsertionKeyword = editorMessage(0x33);
inline constexpr kov::Status kInvalidWrapColumn = editorMessage(0x34);
inline constexpr kov::Status kAbortedByUser = editorMessage(0x35, kov::Severity::Information);
inline constexpr kov::Status kInvalidLineNumber = editorMessage(0x37);
inline constexpr kov::Status kCharacterCutCount = editorMessage(0x38);
inline constexpr kov::Status kFunctionNameOnLeft = editorMessage(0x4B);
// The only entry with Severe severity.
inline constexpr kov::Status kNoHomeBuffer = editorMessage(0x44, kov::Severity::Severe);
inline constexpr kov::Status kCannotDeletePrimary = editorMessage(0x45, kov::Severity::Warning);
inline constexpr kov::Status kPercentOutOfRange = editorMessage(0x4F);

}  // namespace nib::msg

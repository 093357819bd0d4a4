// Message codes of teach mode, programs and number buffers (editor
// facility; the number is the place in the editor's message table).
#pragma once

#include "nib/engine/display/message_codes.h"

namespace nib::msg {

inline constexpr kov::Status kInvalidNumberBuffer = editorMessage(0x04);
inline constexpr kov::Status kCallsTooDeep = editorMessage(0x05);
inline constexpr kov::Status kNoProgram = editorMessage(0x06, kov::Severity::Information);
inline constexpr kov::Status kInvalidProgramId = editorMessage(0x07, kov::Severity::Information);
inline constexpr kov::Status kRecursiveCall = editorMessage(0x08);
inline constexpr kov::Status kNotOnNumber = editorMessage(0x1D);
inline constexpr kov::Status kInvalidRadix = editorMessage(0x20);
inline constexpr kov::Status kValueOutOfRange = editorMessage(0x3B);
inline constexpr kov::Status kTeachCancelled = editorMessage(0x3F, kov::Severity::Information);
inline constexpr kov::Status kDivisionByZero = editorMessage(0x49);
inline constexpr kov::Status kQuitInProgram = editorMessage(0x4E);
inline constexpr kov::Status kInvalidCompareOperator = editorMessage(0x50);
inline constexpr kov::Status kInvalidFlowOperator = editorMessage(0x51);

}  // namespace nib::msg

// The editing function of a function code.
#pragma once

#include "nib/commands/editor_commands.h"

namespace nib {

// The function `code` runs; null for codes outside 0x19..0x137 and for
// codes that name no function.
EditingFunction editingFunction(FunctionCode code);

}  // namespace nib

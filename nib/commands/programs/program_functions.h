// The editing functions of teach mode, programs and number buffers (the
// function table says which code runs which).
#pragma once

#include "nib/commands/editor_commands.h"

namespace nib {

// Teach mode and programs (program_functions.cpp).
void beginTeach(EditorCommands& commands, Count count);
// Like every function declared here, it takes the editor's command context and the count, so any
// entry of the function table can be called the same way.
void endTeach(EditorCommands& commands, Count count);
void teachCommand(EditorCommands& commands, Count count);
void runSelectedProgram(EditorCommands& commands, Count count);
void runNamedProgram(EditorCommands& commands, Count count);
void selectProgram(EditorCommands& commands, Count count);
void doCommand(EditorCommands& commands, Count count);
void repeatProgram(EditorCommands& commands, Count count);
void runProgramFile(EditorCommands& commands, Count count);
void flowControl(EditorCommands& commands, Count count);
void exitProgramIfPositive(EditorCommands& commands, Count count);
// The function that runs the n-th long key definition (0..25: "a".."z").
EditingFunction longDefinitionFunction(int index);
// One long key definition for each lower-case letter, so longDefinitionFunction takes indexes 0 to
// 25; ProgramRunner::innermostIsKeyDefinition recognises these programs by an 'a'..'z' third
// character in a three-character buffer name.
inline constexpr int kLongDefinitionCount = 26;

// Number buffers (number_functions.cpp).
void selectNumberBuffer(EditorCommands& commands, Count count);
void setNumberBuffer(EditorCommands& commands, Count count);
void addToNumberBuffer(EditorCommands& commands, Count count);
void subtractFromNumberBuffer(EditorCommands& commands, Count count);
void multiplyNumberBuffer(EditorCommands& commands, Count count);
void divideNumberBuffer(EditorCommands& commands, Count count);
void numberBufferToCount(EditorCommands& commands, Count count);
void insertNumberBuffer(EditorCommands& commands, Count count);
void showNumberBuffer(EditorCommands& commands, Count count);
void compareNumberBuffer(EditorCommands& commands, Count count);
void setRadix(EditorCommands& commands, Count count);
void setFieldWidth(EditorCommands& commands, Count count);

// Numeric arguments and arithmetic on numeric text (numeric_arguments.cpp).
void countFromDigits(EditorCommands& commands, Count count);
void countFromCharacter(EditorCommands& commands, Count count);
void countFromTypedKey(EditorCommands& commands, Count count);
void countLineRest(EditorCommands& commands, Count count);
void countCharacterInLine(EditorCommands& commands, Count count);
void countNextWord(EditorCommands& commands, Count count);
void countColumn(EditorCommands& commands, Count count);
void countLine(EditorCommands& commands, Count count);
void countForever(EditorCommands& commands, Count count);
void showCount(EditorCommands& commands, Count count);
void addToNumericText(EditorCommands& commands, Count count);
void subtractFromNumericText(EditorCommands& commands, Count count);
void multiplyNumericText(EditorCommands& commands, Count count);
void divideNumericText(EditorCommands& commands, Count count);

}  // namespace nib

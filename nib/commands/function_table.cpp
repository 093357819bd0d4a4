// Which editing function each function code runs: the rows of the table,
// else the long key definitions, else the function that sets the switch the
// code names. A code with none of them does nothing when dispatched.
#include "nib/commands/function_table.h"

#include <array>

#include "nib/commands/editing_functions.h"
#include "nib/commands/programs/program_functions.h"

namespace nib {

namespace {

// One row pairs a dispatched code with the function it runs. Several codes may share one function:
// 0x4B and 0x4D both run cancelOutputFunction, and 0x19 and 0xB4 both run displayFile.
struct FunctionRow {
    // Must not exceed fn::kLastDispatched, because buildTable uses the code as the array index,
    // and an index past the end stops the constant evaluation. A row below fn::kFirstDispatched
    // would be stored but never read, since editingFunction rejects such codes before it looks at
    // the table.
    FunctionCode code;
    EditingFunction function;
};

// clang-format off
constexpr FunctionRow kFunctions[] = {
    // Cursor motion
    {0x1A, cursorRight},          {0x1B, cursorLeft},
    {0x1C, cursorUp},             {0x1D, cursorDown},
    {0x22, homeOfLine},           {0x102, startOfCurrentLine},
    {0xFD, endOfLine},            {0x101, endOfCurrentLine},
    {0x25, endOfLineInDirection}, // EOLN
    {0x2A, lineStartUp},          {0x2B, lineStartDown},
    {0x2C, lineInDirection},      // LINE
    {0x2D, setAdvance},           {0x2E, setBackup},
    {0x31, topOfBuffer},          {0x32, bottomOfBuffer},
    {0x40, byWord},               {0x66, byCharacter},
    {0x64, sectionInDirection},   {0x100, sectionDown},   {0xA6, sectionUp},
    {0x6E, pageInDirection},      {0x77, fullPageDown},   {0x78, fullPageUp},
    {0x87, scrollWindow},         {0x9F, redrawScreen},
    {0x46, goToLine},             {0xF8, goToPercent},    {0x8C, toWindowLine},
    {0x80, rememberLocation},     {0x81, returnToLocation},
    {0x61, findCharacter},        {0xE6, findMatchingBracket},
    // Deleting and undeleting
    {0x1F, rubOut},               {0x20, deleteCharacters},
    {0x26, deleteToLineBelow},    {0x29, deleteFromLineEnd},
    {0x27, deleteLines},          {0x28, deleteToEndOfLines},
    {0x43, deleteToStartOfLines},
    {0x41, deleteWords},          {0x42, deletePreviousWord},
    {0x7D, deleteUpToInLine},     {0xA9, deleteUpToInLine},
    {0xDA, deleteUpToAcrossLines},
    {0x8D, deleteUpToInLineThenInsert}, {0xE0, deleteUpToAcrossLinesThenInsert},
    {0x9C, deleteNextOccurrence}, {0x9D, deleteNextOccurrence},
    {0xA2, deleteToWindowTop},    {0xA3, deleteToWindowBottom},
    {0xDE, deleteToWindowTop},    {0xDF, deleteToWindowBottom},
    {0x3C, deleteEverything},
    {0x71, undeleteLines},        {0x72, undeleteCharacters},  {0x73, undeleteWords},
    // Search, substitute and replace
    {0x62, findText},             {0xEC, patternSearch},       {0x63, findNext},
    {0x99, findPastTarget},       {0x9A, searchAndDelete},
    {0xA5, deleteToSearch},       {0xDB, deleteToSearch},      {0xA4, distanceToSearch},
    {0xFF, compareWithSearch},    {0xC8, substitute},
    {0x70, replaceFunction},      {0x75, substituteNext},      {0xF7, substituteAgain},
    // Select range, cut and paste
    {0x56, selectRange},          {0x57, resetRange},
    {0x58, cutKey},               {0x65, appendKey},
    {0x121, cutReplace},          {0x122, cutAppend},          {0x123, copyReplace},   {0x124, copyAppend},
    {0x12B, cutCharactersReplace}, {0x12C, cutCharactersAppend},
    {0x12D, copyCharactersReplace}, {0x12E, copyCharactersAppend},
    {0x12F, cutLinesReplace},     {0x130, cutLinesAppend},
    {0x131, copyLinesReplace},    {0x132, copyLinesAppend},
    {0x5D, copyCharacters},       {0x68, cutCharacters},       {0x69, copyLines},      {0x6A, cutLines},
    {0x59, pasteKey},             {0x9E, pasteNamed},          {0xAC, pasteNamedAfter},
    {0xE1, verticalPasteKey},     {0xE2, verticalPasteNamed},  {0x55, selectPasteBuffer},
    // Buffers and windows
    {0x4E, createOrGoToBuffer},   {0x125, goToBuffer},         {0xCD, goToBufferAt},
    {0x51, ringRight},            {0x52, ringLeft},            {0x53, rotationFlag},
    {0x4F, splitWindowFunction},  {0x50, fullWindowFunction},
    {0xF1, deleteCurrentBuffer},  {0xF2, eraseBuffer},         {0xB0, showBufferList},
    {0xD9, setWindowFunction},    {0xBE, windowColoursFunction}, {0xCB, setRgbFunction},
    // Typing and text
    {0x1E, insertTyped},          {0x5F, overstrikeTyped},
    {0x60, insertNextKey},        {0x94, insertBlanks},        {0xA0, exchangeCharacters},
    {0x21, returnKey},            {0x2F, openLine},            {0xA8, newLineMatchingIndentation},
    {0x30, addLineBelow},         {0x5A, addLineBelowThenInsert},
    {0x67, insertCharacterCode},  {0x90, insertCharacterCodeTyped},
    {0x6F, fillParagraph},        {0x92, fillToCharacter},     {0xBD, centerLines},
    {0x74, changeCaseFunction},   {0x79, upperCaseFunction},   {0x7A, lowerCaseFunction},
    {0x7B, duplicateCharacterLeft}, {0xAA, duplicateCharacterAbove}, {0x7C, duplicateLine},
    {0x7F, deleteCharactersThenInsert}, {0x86, deleteToLineEndThenInsert},
    {0x8F, deleteWordsThenInsert},      {0x76, deleteToLineEndThenInsert},
    {0xA7, indentLikeLineAbove},  {0x93, restoreLine},
    {0xD7, setTabStops},          {0xD8, setWordWrap},         {0xE3, setWordCharacters},
    {0xBB, shiftView},            {0xE8, insertExpansion},     {0xF9, showPosition},
    {0xB3, showSettings},
    // Modes, counts and key definitions
    {0x5B, overstrikeForCount},   {0x5C, keypadOverstrike},    {0x5E, keypadInsert},
    {0x8E, commandMode},          {0xB5, toggleTyping},
    {0xB7, leaveCommandKeys},     {0xB8, enterCommandKeys},
    {0x6D, repeatPrompt},         {0xBA, defineKey},
    // Teach mode and programs
    {0x3D, beginTeach},           {0x3E, endTeach},            {0xE5, teachCommand},
    {0x3F, runSelectedProgram},   {0x44, runNamedProgram},     {0x45, selectProgram},
    {0xEE, doCommand},            {0xF0, repeatProgram},       {0xB2, runProgramFile},
    {0xFC, flowControl},          {0x136, exitProgramIfPositive},
    // Number buffers
    {0x33, selectNumberBuffer},   {0x34, setNumberBuffer},     {0x35, numberBufferToCount},
    {0x36, insertNumberBuffer},   {0x37, addToNumberBuffer},   {0x38, subtractFromNumberBuffer},
    {0x39, multiplyNumberBuffer}, {0x3A, divideNumberBuffer},  {0x3B, showNumberBuffer},
    {0xFB, compareNumberBuffer},  {0x91, setRadix},            {0xBC, setFieldWidth},
    // Numeric arguments and arithmetic on numeric text
    {0x126, repeatPrompt},        {0x89, countFromDigits},     {0x8A, countFromCharacter},
    {0x11E, countFromTypedKey},   {0x88, countLineRest},       {0x98, countCharacterInLine},
    {0xE4, countNextWord},        {0x95, countColumn},         {0x96, countLine},
    {0x97, countForever},         {0x8B, showCount},
    {0x83, addToNumericText},     {0x82, subtractFromNumericText},
    {0x85, multiplyNumericText},  {0x84, divideNumericText},
    // Files and leaving the editor
    {0x49, editFile},             {0x47, includeFileFunction},  {0xF3, inspectFile},
    {0x4C, writeOutput},          {0xB9, writeToFile},          {0x48, openOutputFunction},
    {0x4A, closeInputFunction},   {0x4B, cancelOutputFunction}, {0x4D, cancelOutputFunction},
    {0xCF, deleteFileFunction},
    {0xD5, setRecordLimit},       {0xF5, setFixedRecordSize},
    {0xC2, setLfOnlyInput},       {0xC3, setLfOnlyOutput},
    {0xC5, encryptBuffer},        {0xC6, decryptBuffer},
    {0xFE, echoText},             {0x24, exitEditor},           {0x23, quitEditor},
    {0xD6, setJournalRate},
    // The file dialog forms of edit, include, inspect and delete: the window
    // hands the chosen name over as the argument; without one they prompt.
    {0x134, editFile},            {0x133, includeFileFunction}, {0x135, inspectFile},
    {0x137, deleteFileFunction},
    // Directories, shown files, help and what the editor tells
    {0xCE, changeDirectory},      {0xCA, showDirectory},        {0xE7, insertFileNames},
    {0xB4, displayFile},          {0x19, displayFile},          {0xF4, showHelp},
    {0xC7, showBufferFiles},      {0x103, forgetModifications},
    {0x9B, enterSearchAndDelete}, {0x11F, deletePreviousWordThenInsert},
    // Not available on this platform
    {0xB1, notImplemented},       {0xEB, notImplemented},
};
// clang-format on

constexpr std::array<EditingFunction, fn::kLastDispatched + 1> buildTable() {
    // Value-initialised, so every code without a row starts as nullptr, which editingFunction
    // reads as "not in the table". The size is kLastDispatched + 1, so the highest dispatched
    // code, 0x137, is the last valid index.
    std::array<EditingFunction, fn::kLastDispatched + 1> table{};
    // Rows are applied in order, so a later row for the same code would silently replace an
    // earlier one. Codes absent from kFunctions keep nullptr.
    for (const FunctionRow& row : kFunctions) table[row.code] = row.function;
    return table;
}
// Built during compilation, so a lookup is a single array index with no search and no setup at run
// time.
constexpr std::array<EditingFunction, fn::kLastDispatched + 1> kTable = buildTable();

}  // namespace

// Returns nullptr when the code lies outside the dispatched range, or when no row, long definition
// or switch claims it. Lookups go in a fixed order: table row, then long definition slot, then
// switch.
EditingFunction editingFunction(FunctionCode code) {
    // Codes 0x00..0x16 are prefixes that key translation consumes, and codes 0x17 and 0x18 are
    // below the range as well. For example, code 0x05 returns nullptr here. The check also keeps
    // the kTable index in bounds.
    if (code < fn::kFirstDispatched || code > fn::kLastDispatched) return nullptr;
    // A row takes precedence over the fallbacks below. A code that has a row and also falls in the
    // long definition range runs the row's function, never the definition.
    if (kTable[code] != nullptr) return kTable[code];
    // The n-th long definition, counting from 1, has code 0x103 + n, so the index passed on is
    // zero-based. For example, code 0x104 gives index 0 and code 0x106 gives index 2. Codes at or
    // past kFirstLongDefinition + kLongDefinitionCount fall through to the switch lookup.
    if (code >= fn::kFirstLongDefinition && code < fn::kFirstLongDefinition + kLongDefinitionCount) {
        return longDefinitionFunction(code - fn::kFirstLongDefinition);
    }
    // Anything left is tried as a switch. switchOfFunction gives a switch index for the code, and
    // switchFunctionFor returns one switchFunction instantiation per known switch. For any other
    // index it returns nullptr, so an unclaimed code does nothing when dispatched.
    return switchFunctionFor(switchOfFunction(code));
}

}  // namespace nib

// The editing functions the dispatcher runs, one per function code (the
// table in function_table.cpp says which). Each takes the count.
#pragma once

#include "nib/commands/editor_commands.h"

namespace nib {

// Cursor motion (motion_functions.cpp).
void cursorRight(EditorCommands& commands, Count count);
// The Count a function receives holds a value and whether one was given. The prompt line's
// dispatch builds it as {count, count != 1}, so a typed count of 1 arrives as not given.
// runCommand marks it as given only when the command line held a number, using 1 when it did not.
void cursorLeft(EditorCommands& commands, Count count);
void cursorUp(EditorCommands& commands, Count count);
void cursorDown(EditorCommands& commands, Count count);
void homeOfLine(EditorCommands& commands, Count count);
void startOfCurrentLine(EditorCommands& commands, Count count);
void endOfLine(EditorCommands& commands, Count count);
void endOfCurrentLine(EditorCommands& commands, Count count);
void endOfLineInDirection(EditorCommands& commands, Count count);
void lineStartUp(EditorCommands& commands, Count count);
void lineStartDown(EditorCommands& commands, Count count);
void lineInDirection(EditorCommands& commands, Count count);
void setAdvance(EditorCommands& commands, Count count);
void setBackup(EditorCommands& commands, Count count);
void topOfBuffer(EditorCommands& commands, Count count);
void bottomOfBuffer(EditorCommands& commands, Count count);
void byWord(EditorCommands& commands, Count count);
void byCharacter(EditorCommands& commands, Count count);
void sectionInDirection(EditorCommands& commands, Count count);
void sectionDown(EditorCommands& commands, Count count);
void sectionUp(EditorCommands& commands, Count count);
void pageInDirection(EditorCommands& commands, Count count);
void fullPageDown(EditorCommands& commands, Count count);
void fullPageUp(EditorCommands& commands, Count count);
void scrollWindow(EditorCommands& commands, Count count);
void redrawScreen(EditorCommands& commands, Count count);
void goToLine(EditorCommands& commands, Count count);
void goToPercent(EditorCommands& commands, Count count);
void toWindowLine(EditorCommands& commands, Count count);
void rememberLocation(EditorCommands& commands, Count count);
void returnToLocation(EditorCommands& commands, Count count);
void findCharacter(EditorCommands& commands, Count count);
void findMatchingBracket(EditorCommands& commands, Count count);

// Deleting and undeleting (delete_functions.cpp).
void rubOut(EditorCommands& commands, Count count);
void deleteCharacters(EditorCommands& commands, Count count);
void deleteToLineBelow(EditorCommands& commands, Count count);
void deleteFromLineEnd(EditorCommands& commands, Count count);
void deleteLines(EditorCommands& commands, Count count);
void deleteToEndOfLines(EditorCommands& commands, Count count);
void deleteToStartOfLines(EditorCommands& commands, Count count);
void deleteWords(EditorCommands& commands, Count count);
void deletePreviousWord(EditorCommands& commands, Count count);
void deleteUpToInLine(EditorCommands& commands, Count count);
void deleteUpToAcrossLines(EditorCommands& commands, Count count);
void deleteUpToInLineThenInsert(EditorCommands& commands, Count count);
void deleteUpToAcrossLinesThenInsert(EditorCommands& commands, Count count);
void deleteNextOccurrence(EditorCommands& commands, Count count);
void deleteToWindowTop(EditorCommands& commands, Count count);
void deleteToWindowBottom(EditorCommands& commands, Count count);
void deleteEverything(EditorCommands& commands, Count count);
void undeleteLines(EditorCommands& commands, Count count);
void undeleteCharacters(EditorCommands& commands, Count count);
void undeleteWords(EditorCommands& commands, Count count);
void deleteCharactersThenInsert(EditorCommands& commands, Count count);
void deleteToLineEndThenInsert(EditorCommands& commands, Count count);
void deleteWordsThenInsert(EditorCommands& commands, Count count);
void deletePreviousWordThenInsert(EditorCommands& commands, Count count);

// Search, substitute and replace (search_functions.cpp).
void findText(EditorCommands& commands, Count count);
void patternSearch(EditorCommands& commands, Count count);
void findNext(EditorCommands& commands, Count count);
void findPastTarget(EditorCommands& commands, Count count);
void searchAndDelete(EditorCommands& commands, Count count);
void enterSearchAndDelete(EditorCommands& commands, Count count);
void deleteToSearch(EditorCommands& commands, Count count);
void distanceToSearch(EditorCommands& commands, Count count);
void compareWithSearch(EditorCommands& commands, Count count);
void substitute(EditorCommands& commands, Count count);
void replaceFunction(EditorCommands& commands, Count count);
void substituteNext(EditorCommands& commands, Count count);
void substituteAgain(EditorCommands& commands, Count count);

// Select range, cut, copy and paste (cut_paste_functions.cpp).
void selectRange(EditorCommands& commands, Count count);
void resetRange(EditorCommands& commands, Count count);
void cutKey(EditorCommands& commands, Count count);
void appendKey(EditorCommands& commands, Count count);
void cutReplace(EditorCommands& commands, Count count);
void cutAppend(EditorCommands& commands, Count count);
void copyReplace(EditorCommands& commands, Count count);
void copyAppend(EditorCommands& commands, Count count);
void cutCharactersReplace(EditorCommands& commands, Count count);
void cutCharactersAppend(EditorCommands& commands, Count count);
void copyCharactersReplace(EditorCommands& commands, Count count);
void copyCharactersAppend(EditorCommands& commands, Count count);
void cutLinesReplace(EditorCommands& commands, Count count);
void cutLinesAppend(EditorCommands& commands, Count count);
void copyLinesReplace(EditorCommands& commands, Count count);
void copyLinesAppend(EditorCommands& commands, Count count);
void copyCharacters(EditorCommands& commands, Count count);
void cutCharacters(EditorCommands& commands, Count count);
void copyLines(EditorCommands& commands, Count count);
void cutLines(EditorCommands& commands, Count count);
void pasteKey(EditorCommands& commands, Count count);
void pasteNamed(EditorCommands& commands, Count count);
void pasteNamedAfter(EditorCommands& commands, Count count);
void verticalPasteKey(EditorCommands& commands, Count count);
void verticalPasteNamed(EditorCommands& commands, Count count);
void selectPasteBuffer(EditorCommands& commands, Count count);

// Buffers and windows (buffer_functions.cpp).
void createOrGoToBuffer(EditorCommands& commands, Count count);
// At start the Editor constructor makes two buffers: MAIN and PASTE when the verbose option is on,
// A and P when it is off.
void goToBuffer(EditorCommands& commands, Count count);
void goToBufferAt(EditorCommands& commands, Count count);
void ringRight(EditorCommands& commands, Count count);
void ringLeft(EditorCommands& commands, Count count);
void rotationFlag(EditorCommands& commands, Count count);
void splitWindowFunction(EditorCommands& commands, Count count);
void fullWindowFunction(EditorCommands& commands, Count count);
void deleteCurrentBuffer(EditorCommands& commands, Count count);
void showBufferList(EditorCommands& commands, Count count);  // 0xB0
void setWindowFunction(EditorCommands& commands, Count count);  // 0xD9, SET WINDOW
void windowColoursFunction(EditorCommands& commands, Count count);  // 0xBE, CO
void setRgbFunction(EditorCommands& commands, Count count);  // 0xCB, SET RGB
void eraseBuffer(EditorCommands& commands, Count count);

// Typing (typing_functions.cpp).
void insertTyped(EditorCommands& commands, Count count);
void overstrikeTyped(EditorCommands& commands, Count count);
void insertNextKey(EditorCommands& commands, Count count);
void insertBlanks(EditorCommands& commands, Count count);
void exchangeCharacters(EditorCommands& commands, Count count);
void returnKey(EditorCommands& commands, Count count);
void openLine(EditorCommands& commands, Count count);
void newLineMatchingIndentation(EditorCommands& commands, Count count);
void addLineBelow(EditorCommands& commands, Count count);
void addLineBelowThenInsert(EditorCommands& commands, Count count);
void insertCharacterCode(EditorCommands& commands, Count count);
void insertCharacterCodeTyped(EditorCommands& commands, Count count);

// Text layout and line changes (text_functions.cpp).
void fillParagraph(EditorCommands& commands, Count count);
void fillToCharacter(EditorCommands& commands, Count count);
void centerLines(EditorCommands& commands, Count count);
void changeCaseFunction(EditorCommands& commands, Count count);
void upperCaseFunction(EditorCommands& commands, Count count);
void lowerCaseFunction(EditorCommands& commands, Count count);
void duplicateCharacterLeft(EditorCommands& commands, Count count);
void duplicateCharacterAbove(EditorCommands& commands, Count count);
void duplicateLine(EditorCommands& commands, Count count);
void indentLikeLineAbove(EditorCommands& commands, Count count);
void restoreLine(EditorCommands& commands, Count count);

// Settings, insertions, modes and key definitions (setting_functions.cpp).
void setTabStops(EditorCommands& commands, Count count);
void setWordWrap(EditorCommands& commands, Count count);
void setWordCharacters(EditorCommands& commands, Count count);
void shiftView(EditorCommands& commands, Count count);
void insertExpansion(EditorCommands& commands, Count count);
// Also called with an empty Count from Programs::programsEnded when the ShowPosition switch is on,
// after the last program has ended and the screen has been redrawn.
void showPosition(EditorCommands& commands, Count count);
void showSettings(EditorCommands& commands, Count count);     // 0xB3
void notImplemented(EditorCommands& commands, Count count);
void overstrikeForCount(EditorCommands& commands, Count count);
void keypadOverstrike(EditorCommands& commands, Count count);
void keypadInsert(EditorCommands& commands, Count count);
void commandMode(EditorCommands& commands, Count count);
void toggleTyping(EditorCommands& commands, Count count);
void leaveCommandKeys(EditorCommands& commands, Count count);
void enterCommandKeys(EditorCommands& commands, Count count);
void repeatPrompt(EditorCommands& commands, Count count);
void defineKey(EditorCommands& commands, Count count);

// Files, record I/O settings and encryption (file_functions.cpp).
void editFile(EditorCommands& commands, Count count);
void includeFileFunction(EditorCommands& commands, Count count);
void inspectFile(EditorCommands& commands, Count count);
void writeOutput(EditorCommands& commands, Count count);
void writeToFile(EditorCommands& commands, Count count);
void openOutputFunction(EditorCommands& commands, Count count);
void closeInputFunction(EditorCommands& commands, Count count);
void cancelOutputFunction(EditorCommands& commands, Count count);
void deleteFileFunction(EditorCommands& commands, Count count);
void setRecordLimit(EditorCommands& commands, Count count);
void setFixedRecordSize(EditorCommands& commands, Count count);
void setLfOnlyInput(EditorCommands& commands, Count count);
void setLfOnlyOutput(EditorCommands& commands, Count count);
void encryptBuffer(EditorCommands& commands, Count count);
void decryptBuffer(EditorCommands& commands, Count count);

// The current directory and file names in the text (directory_functions.cpp).
void changeDirectory(EditorCommands& commands, Count count);
void showDirectory(EditorCommands& commands, Count count);
void insertFileNames(EditorCommands& commands, Count count);

// Files shown for reading, help, and what the editor tells about itself
// (display_functions.cpp).
void displayFile(EditorCommands& commands, Count count);
void showHelp(EditorCommands& commands, Count count);
void showBufferFiles(EditorCommands& commands, Count count);
void forgetModifications(EditorCommands& commands, Count count);

// Switches, echo, exit and quit (exit_functions.cpp).
EditingFunction switchFunctionFor(int switchIndex);
void echoText(EditorCommands& commands, Count count);
// While the exit flag set through CommandView::setExiting is on, View::printLine sends lines only
// to standard output and not to the message line. Editor::fatalExit calls writeBuffersForExit with
// forced set only when no active journal holds the edits.
void exitEditor(EditorCommands& commands, Count count);
// The writing part of the exit procedure: every modified buffer with an
// output file is written and reported, other outputs are cancelled, inputs
// closed. Unless `forced`, a failed write stops it there: the status that
// stopped it; forced (a fatal error), it goes on with the next buffer.
kov::Status writeBuffersForExit(EditorCommands& commands, bool forced);

// Goes to the buffer named `name`; `create` makes it (in the rotation set)
// when missing. False, with the message shown, when it could not.
bool switchBuffer(EditorCommands& commands, std::string_view name, bool create, const WindowRequest& request = {});
void quitEditor(EditorCommands& commands, Count count);
void setJournalRate(EditorCommands& commands, Count count);

}  // namespace nib

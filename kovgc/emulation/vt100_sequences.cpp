/*
 * Turns a collected escape or control sequence into a short key and looks that key up in three
 * constant tables. A control sequence's key drops its parameters and separators, so one entry
 * serves every parameter value. findSequence picks between the upper and lower tables by the key's
 * last character. findXtermSequence searches only the xterm table and never falls back to the
 * other two.
 */
#include "kovgc/emulation/vt100_sequences.h"

#include <span>

namespace kov::gc {

namespace {

using enum Vt100Action;
// Short names for the character-set column of the Designate entries.
constexpr CharacterSet kUk = CharacterSet::Uk;
constexpr CharacterSet kAscii = CharacterSet::Ascii;
constexpr CharacterSet kGraphics = CharacterSet::DecSpecialGraphics;
constexpr CharacterSet kSupplemental = CharacterSet::DecSupplemental;

// Keys ending below "`".
constexpr SequenceEntry kUpperSequences[] = {
    {"[A", CursorUp},
    {"[B", CursorDown},
    {"[C", CursorRight},
    {"[D", CursorLeft},
    {"[H", CursorPosition},
    {"[F", Designate, 0, kSupplemental},
    {"[G", Designate, 0, kAscii},
    {"[I", ReverseIndex},
    {"[J", EraseInDisplay},
    {"[K", EraseInLine},
    {"D", Index},
    {"E", NextLine},
    {"M", ReverseIndex},
    {"N", SingleShift, 2},
    {"O", SingleShift, 3},
    {"(A", Designate, 0, kUk},
    {"(B", Designate, 0, kAscii},
    {"(0", Designate, 0, kGraphics},
    {"(<", Designate, 0, kSupplemental},
    {")A", Designate, 1, kUk},
    {")B", Designate, 1, kAscii},
    {")0", Designate, 1, kGraphics},
    {")<", Designate, 1, kSupplemental},
    {"*B", Designate, 2, kAscii},
    {"*0", Designate, 2, kGraphics},
    {"*<", Designate, 2, kSupplemental},
    {"+B", Designate, 3, kAscii},
    {"+0", Designate, 3, kGraphics},
    {"+<", Designate, 3, kSupplemental},
    {"7", SaveCursor},
    {"8", RestoreCursor},
    {"H", SetTabStop},
    // Insert/delete line, erase characters, keypad modes, character
    // attributes of a line: consumed without effect.
    {"[L", Swallow},
    {"[M", Swallow},
    {"[X", Swallow},
    {"=", Swallow},
    {">", Swallow},
    {"<", Swallow},
    {"#3", Swallow},
    {"#4", Swallow},
    {"#5", Swallow},
    {"#6", Swallow},
};

// Keys ending at "`" or above.
constexpr SequenceEntry kLowerSequences[] = {
    {"[f", CursorPosition},
    {"[m", SelectGraphicRendition},
    {"[r", ScrollRegion},
    {"[i", PrinterController},
    {"[n", StatusReport},
    {"n", LockGL, 2},
    {"o", LockGL, 3},
    {"~", LockGR, 1},
    {"}", LockGR, 2},
    {"|", LockGR, 3},
    // A host that asks for the device attributes waits for the answer.
    {"[c", DeviceAttributes},
    {"[g", ClearTabStop},
    {"[?h", SetPrivateModes},
    {"[?l", ResetPrivateModes},
    // Modes (ESC [ = h builds the key "[h" too), soft and hard resets,
    // conformance level, status-line selection: consumed without effect.
    {"[h", Swallow},
    {"[l", Swallow},
    {"[!p", Swallow},
    {"[\"p", Swallow},
    {"[$~", Swallow},
    {"[$}", Swallow},
    {"c", Swallow},
};

// A UTF-8 host's screen, before the two tables above.
constexpr SequenceEntry kXtermSequences[] = {
    {"[G", CursorColumn},
    {"[`", CursorColumn},
    {"[d", CursorRow},
    {"[E", CursorNextLine},
    {"[F", CursorPreviousLine},
    {"[L", InsertLines},
    {"[M", DeleteLines},
    {"[@", InsertCharacters},
    {"[P", DeleteCharacters},
    {"[X", EraseCharacters},
    {"[S", ScrollUpLines},
    {"[T", ScrollDownLines},
    {"[b", RepeatCharacter},
    {"=", KeypadApplication},
    {">", KeypadNumeric},
    {"[n", PositionReport},
    {"]", ControlString},
    {"P", ControlString},
    {"X", ControlString},
    {"^", ControlString},
    {"_", ControlString},
    {"[h", SetModes},
    {"[l", ResetModes},
    {"[I", ForwardTabs},
    {"[Z", BackwardTabs},
    {"[s", SaveCursor},
    {"[u", RestoreCursor},
    {"c", FullReset},
    {"[!p", SoftReset},
    {"#8", ScreenAlignment},
    {"[$p", ReportMode},
    {"[?$p", ReportPrivateMode},
    // Relative moves: HPR as CUF, VPR as CUD.
    {"[a", CursorRight},
    {"[e", CursorDown},
};

// The range '0' to '>' covers the digits and ':', ';', '<', '=', '>'. '?' sits just above it and
// stays in the key, which keeps "[?h" apart from "[h".
constexpr bool isParameterCharacter(char c) { return c >= '0' && c <= '>'; }

// A linear scan that returns the first exact match, so an earlier duplicate key would hide a later
// one. It gives nullptr when nothing matches.
const SequenceEntry* findIn(std::span<const SequenceEntry> table, std::string_view key) {
    for (const SequenceEntry& entry : table)
        if (entry.key == key) return &entry;
    return nullptr;
}

}  // namespace

SequenceKey::SequenceKey(std::string_view collected, char droppedFinal) {
    // Only a sequence that starts with "[" loses its parameters; escape sequences such as "(0" or
    // "#8" are their own key.
    const bool control = !collected.empty() && collected.front() == '[';
    // Reading at most kXtermCollectorLimit characters, plus one droppedFinal, always fits in
    // chars_, which holds kKeyLimit characters. Example: "[?2004h" gives "[?h", and "[38;2;1;2;3m"
    // gives "[m".
    for (char c : collected.substr(0, kXtermCollectorLimit)) {
        if (control && isParameterCharacter(c)) continue;
        chars_[size_++] = c;
    }
    // The final character kept separately when the collector was full is appended, so a long
    // sequence still ends with its final character.
    if (droppedFinal != '\0') chars_[size_++] = droppedFinal;
}

const SequenceEntry* findSequence(std::string_view key) {
    if (key.empty()) return nullptr;
    // The comparison is done as unsigned. Example: "[H" ends in 'H', below '`', so it is looked up
    // in the upper table; "[m" and "[?h" end at '`' or above, so they are looked up in the lower
    // table. An empty key returns nullptr before key.back() is read.
    if (static_cast<unsigned char>(key.back()) < '`') return findIn(kUpperSequences, key);
    return findIn(kLowerSequences, key);
}

const SequenceEntry* findXtermSequence(std::string_view key) { return findIn(kXtermSequences, key); }

}  // namespace kov::gc

#include "kovgc/emulation/keyboard/key_sequences.h"

#include <array>
#include <span>

namespace kov::gc {
namespace {

struct KeySequence {
    std::uint8_t code;
    std::string_view sequence;
};

// Cursor keys in cursor mode, F1-F4 and NumLock / keypad * as PF1-PF4, the
// keypad in application mode (ESC O p .. ESC O y), F6-F12 as the function
// keys of the later VT terminals. The grey Home, PgUp, End and PgDn keys send
// what keypad 7, 9, 1 and 3 send.
//
// Keypad Enter (132), keypad minus (138) and keypad period (139) send the
// application-keypad sequences of a VT100 for those keys, so that the whole
// keypad speaks one mode. Insert (151), Delete (152) and F5 (156) send the
// VT220 editing and function keys' sequences, as xterm does.
constexpr auto kKeySequences = std::to_array<KeySequence>({
    {128, "\x1B[A"},   {129, "\x1B[B"},   {130, "\x1B[C"},   {131, "\x1B[D"},
    {132, "\x1BOM"},
    {133, "\x1BOP"},   {134, "\x1BOQ"},   {135, "\x1BOR"},   {136, "\x1BOS"},
    {138, "\x1BOm"},   {139, "\x1BOn"},
    {140, "\x1BOp"},
    {141, "\x1BOq"},   {182, "\x1BOq"},
    {142, "\x1BOr"},
    {143, "\x1BOs"},   {155, "\x1BOs"},
    {144, "\x1BOt"},   {145, "\x1BOu"},   {146, "\x1BOv"},
    {147, "\x1BOw"},   {181, "\x1BOw"},
    {148, "\x1BOx"},
    {149, "\x1BOy"},   {154, "\x1BOy"},
    {157, "\x1B[17~"}, {158, "\x1B[18~"}, {159, "\x1B[19~"}, {160, "\x1B[20~"},
    {161, "\x1B[21~"}, {162, "\x1B[23~"}, {163, "\x1B[24~"},
    {151, "\x1B[2~"},  {152, "\x1B[3~"},  {156, "\x1B[15~"},
});

// A UTF-8 host's grey keys while its keypad is numeric: the VT220 editing
// keys (Find, Select, Prev, Next stand for Home, End, PgUp, PgDn).
constexpr auto kEditingKeys = std::to_array<KeySequence>({
    {181, "\x1B[1~"}, {182, "\x1B[4~"}, {154, "\x1B[5~"}, {155, "\x1B[6~"},
});

// A UTF-8 host's cursor keys in application mode.
constexpr auto kApplicationCursorKeys = std::to_array<KeySequence>({
    {128, "\x1BOA"}, {129, "\x1BOB"}, {130, "\x1BOC"}, {131, "\x1BOD"},
});

// The keys that carry modifiers: ESC [ number ; modifier final.
struct ModifiedKey {
    std::uint8_t code;
    int number;
    char final;
};

constexpr auto kModifiedKeys = std::to_array<ModifiedKey>({
    {128, 1, 'A'},  {129, 1, 'B'},  {130, 1, 'C'},  {131, 1, 'D'},
    {181, 1, 'H'},  {182, 1, 'F'},
    {133, 1, 'P'},  {134, 1, 'Q'},  {135, 1, 'R'},  {136, 1, 'S'},
    {151, 2, '~'},  {152, 3, '~'},  {154, 5, '~'},  {155, 6, '~'},
    {156, 15, '~'}, {157, 17, '~'}, {158, 18, '~'}, {159, 19, '~'},
    {160, 20, '~'}, {161, 21, '~'}, {162, 23, '~'}, {163, 24, '~'},
});

std::string_view find(std::span<const KeySequence> table, std::uint8_t keyCode) {
    for (const KeySequence& row : table)
        if (row.code == keyCode) return row.sequence;
    return {};
}

}  // namespace

std::string_view keySequence(std::uint8_t keyCode) { return find(kKeySequences, keyCode); }

std::string modifiedKeySequence(std::uint8_t keyCode, int modifier) {
    for (const ModifiedKey& key : kModifiedKeys)
        if (key.code == keyCode)
            return "\x1B[" + std::to_string(key.number) + ";" + std::to_string(modifier) + key.final;
    return {};
}

std::string_view keySequence(std::uint8_t keyCode, const KeyModes& modes) {
    if (modes.utf8Host) {
        if (modes.cursorKeysApplication)
            if (std::string_view sequence = find(kApplicationCursorKeys, keyCode); !sequence.empty()) return sequence;
        if (!modes.keypadApplication)
            if (std::string_view sequence = find(kEditingKeys, keyCode); !sequence.empty()) return sequence;
    }
    return keySequence(keyCode);
}

}  // namespace kov::gc

// Random key-event streams (some made from scan codes) through the key
// translation and every editing function over a small buffer: no crash, and after every function the
// editing location is inside its record and on the line it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "nib/commands/editor_commands.h"
#include "nib/commands/scan_codes.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/navigation.h"
#include "nib/engine/text_operations.h"

namespace {

class EventSource : public nib::TranslationHost {
public:
    std::optional<nib::KeyEvent> readKeyEvent() override {
        if (events.empty()) return std::nullopt;
        const nib::KeyEvent event = events.front();
        events.pop_front();
        return event;
    }
    std::deque<nib::KeyEvent> events;
};

class AnsweringView : public nib::CommandView {
public:
    std::optional<std::string> prompt(int, std::string_view) override { return std::string("3"); }
};

class NoPrograms : public nib::ProgramRecorder {
public:
    void recordProgram(char, const std::string&) override {}
};

// Counts are held to this size so that a run ends quickly: repeating a
// new line a billion times is the editor's job, not the fuzzer's.
constexpr std::int32_t kCountLimit = 40;

// Functions that read, write or delete files, change the directory, or end
// the editor: they would make files in the fuzzer's folder (every prompt
// answers "3") and use up the temporary names until the editor ends itself.
// The file layer has its own tests.
constexpr std::uint16_t kFileAndExitFunctions[] = {
    0x49, 0x47, 0xF3, 0x4C, 0xB9, 0x48, 0x4A, 0x4B, 0x4D, 0xCF, 0x24, 0x23,
    0x133, 0x134, 0x135, 0x137, 0xCE,
};

bool touchesFilesOrEnds(std::uint16_t code) {
    for (const std::uint16_t skipped : kFileAndExitFunctions) {
        if (code == skipped) return true;
    }
    return false;
}

void checkLocation() {
    const nib::EditingLocation& here = nib::location();
    if (here.buffer == nullptr || here.record == nullptr) __builtin_trap();
    if (here.offset > here.record->length) __builtin_trap();
    if (nib::recordAtLine(here.buffer->currentLine) != here.record) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nib::resetTextModel();
    nib::TextBuffer* main = nib::createBuffer("MAIN", true);
    nib::switchToBuffer(main);
    nib::Record* record = main->topRecord;
    nib::insertText("one two, three", 0, false, record);
    nib::Record* tail = nullptr;
    nib::splitRecord(*main, record, 1, 4, tail);

    EventSource source;
    // Some bytes are scan codes, as the window thread queues them.
    nib::ScanCodeTranslator scanCodes([] { return false; });
    for (std::size_t i = 0; i + 1 < size && source.events.size() < 200; i += 2) {
        const std::uint8_t kind = data[i] % 8;
        const std::uint8_t code = data[i + 1];
        if (kind < 3) {
            source.events.push_back(nib::typedKey(code));
        } else if (kind == 3) {
            if (std::optional<nib::KeyEvent> key = scanCodes.feed(code)) source.events.push_back(*key);
        } else if (kind < 6) {
            source.events.push_back(nib::namedKey(static_cast<std::uint16_t>(0x180 + code % 0x3E)));
        } else if (kind == 6) {
            source.events.push_back({static_cast<std::uint8_t>(2 + code % 3), static_cast<std::uint16_t>(code)});
        } else {
            source.events.push_back(nib::functionKey(static_cast<std::uint16_t>(0x19 + code)));
        }
    }
    nib::KeyMap keyMap;
    nib::KeyTranslator translator(keyMap, source);
    AnsweringView view;
    NoPrograms programs;
    nib::EditorCommands commands(translator, keyMap, view, programs);
    while (std::optional<nib::Translated> step = translator.nextFunction()) {
        nib::Count count = step->count;
        if (count.value > kCountLimit) count.value = kCountLimit;
        if (count.value < -kCountLimit) count.value = -kCountLimit;
        if (translator.pendingCount() && std::abs(translator.pendingCount()->value) > kCountLimit) {
            translator.setPendingCount({kCountLimit, true});
        }
        if (touchesFilesOrEnds(static_cast<std::uint16_t>(step->code))) continue;
        commands.dispatch(step->code, count);
        checkLocation();
    }
    nib::editSettings() = {};
    nib::resetTextModel();
    return 0;
}

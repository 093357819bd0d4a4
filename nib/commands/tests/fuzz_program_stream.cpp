// Program buffers of any bytes: the reader moves forward and ends, every
// event it gives is one the key translation knows, writing the events again
// reads back the same, the buffer keeps the bytes across its records, and a
// run of the program gives its events the number of times asked.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "nib/commands/programs/program_buffers.h"
#include "nib/commands/programs/program_runner.h"
#include "nib/commands/programs/program_stream.h"
#include "nib/commands/recorded_keys.h"
#include "nib/engine/editing_location.h"

namespace {

// Uses __builtin_trap rather than an exception, so any broken property shows up to the fuzzer as a
// crash.
void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Reads steps from offset 0 until readRecordedStep gives nothing. Each step must move the offset
// forward and keep it inside the stream, which catches a reader that stalls or overruns. Events
// must be at most kFunction in kind, and codes must fit in a byte unless the event is a function.
std::vector<nib::RecordedStep> readAll(std::string_view stream) {
    std::vector<nib::RecordedStep> steps;
    std::size_t offset = 0;
    for (;;) {
        const std::size_t before = offset;
        std::optional<nib::RecordedStep> step = nib::readRecordedStep(stream, offset);
        check(offset <= stream.size());
        if (!step) break;
        check(offset > before);
        check(step->event.kind <= nib::key_kind::kFunction);
        check(step->event.kind == nib::key_kind::kFunction || step->event.code <= 0xFF);
        steps.push_back(std::move(*step));
    }
    return steps;
}

// Compares only the event and menu of each step; other RecordedStep fields play no part in the
// round trip.
bool same(const std::vector<nib::RecordedStep>& a, const std::vector<nib::RecordedStep>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].event != b[i].event || a[i].menu != b[i].menu) return false;
    }
    return true;
}

class NoKeys : public nib::TranslationHost {
public:
    std::optional<nib::KeyEvent> readKeyEvent() override { return std::nullopt; }
};

class CountingHost : public nib::ProgramHost {
public:
    void programsEnded() override { ++ended; }
    int ended = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks 0 to 3 runs and the rest is the stream, e.g. a first byte of 0x06 asks
    // for 2 runs.
    const int runs = data[0] % 4;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<nib::RecordedStep> steps = readAll(stream);
    std::string written;
    for (const nib::RecordedStep& step : steps) {
        if (step.menu) {
            nib::appendRecordedMenuCommand(written, *step.menu);
        } else {
            nib::appendRecordedKey(written, step.event);
        }
    }
    // Writing the steps back through the two append functions and reading the result must give the
    // same steps.
    check(same(readAll(written), steps));

    // The text model is reset before and after, so a buffer made for one input does not survive
    // into the next.
    nib::resetTextModel();
    nib::TextBuffer* buffer = nib::createBuffer("_PA", false);
    nib::setProgramText(*buffer, stream);
    check(nib::programText(*buffer) == stream);

    nib::KeyMap keyMap;
    NoKeys noKeys;
    nib::KeyTranslator keys(keyMap, noKeys);
    CountingHost host;
    nib::ProgramRunner runner(keys, host);
    runner.run(buffer, runs);
    std::size_t events = 0;
    while (runner.nextKey()) ++events;
    // Every step comes out once per run, e.g. 3 steps and 2 runs give 6 events; no steps give none
    // at all.
    check(events == (steps.empty() ? 0 : steps.size() * static_cast<std::size_t>(runs)));
    // Once drained the runner has stopped, and programsEnded was called exactly once if a run was
    // asked for and never for 0 runs.
    check(!runner.running() && host.ended == (runs > 0 ? 1 : 0));
    nib::resetTextModel();
    return 0;
}

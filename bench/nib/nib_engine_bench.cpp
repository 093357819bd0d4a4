// Times the editor's text model at two buffer sizes, through the operations
// the editing commands use: typing characters (with a line break every 60)
// and deleting them again with backspace; moving from the top line to the
// bottom and back one line at a time; splitting every line and joining them
// again. With "memory FILE" it loads FILE as a buffer (one record per line,
// read lazily and then all at once, as the editor reads a file) and reports
// the bytes a line costs in the record pool and in the process.
//   nib_engine_bench [small large [runs]]  (default 100000 1000000 3; medians)
//   nib_engine_bench memory FILE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "nib/engine/editing_location.h"
#include "nib/engine/navigation.h"
#include "nib/engine/record_pool.h"
#include "nib/engine/text_buffer.h"
#include "nib/engine/text_operations.h"

namespace {

using namespace nib;
using Clock = std::chrono::steady_clock;

// Wall time of one call of work in seconds, by the steady clock, so that changes to the system
// clock do not show up in the timings.
template <typename Work>
double timed(Work work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ends the whole process with status 1, so a failed check stops the benchmark before any table is
// printed.
void fail(const char* what) {
    std::fprintf(stderr, "nib_engine_bench: %s\n", what);
    std::exit(1);
}

// Lines of 40 characters made on demand, as a file read would give them.
struct GeneratedLines : InputRecords {
    // left counts down; each record is filled after the decrement, so GeneratedLines(3) gives a
    // line of forty 'c's, then 'b's, then 'a's, and then false.
    explicit GeneratedLines(long count) : left(count) {}
    bool readRecord(std::string& text) override {
        if (left-- <= 0) return false;
        text.assign(40, static_cast<char>('a' + left % 26));
        return true;
    }
    long left;
};

struct FileLines : InputRecords {
    explicit FileLines(const char* path) : in(path) {}
    // One record per line; a file that cannot be opened or has run out makes getline fail, and the
    // record source then ends.
    bool readRecord(std::string& text) override { return static_cast<bool>(std::getline(in, text)); }
    std::ifstream in;
};

// Only the first record is read here and inserted into the top record; the rest are left to the
// buffer's input, marked open, before lastRecord goes to the end of the buffer.
TextBuffer* loadedBuffer(std::unique_ptr<InputRecords> input) {
    TextBuffer* buffer = createBuffer("MAIN", true);
    std::string first;
    if (input->readRecord(first)) insertText(first, 0, false, buffer->topRecord);
    buffer->inputFile = std::move(input);
    buffer->flags |= TextBuffer::kInputOpen;
    switchToBuffer(buffer);
    setLocation(buffer->topRecord, 1, 0);
    lastRecord(*buffer);
    return buffer;
}

// Every 61st step is a line break after 60 typed characters; e.g. count 122 types 0..59, splits at
// step 60, types 61..120 and splits at step 121, leaving 120 characters on three lines.
void typeCharacters(long count) {
    TextBuffer& buffer = *location().buffer;
    for (long i = 0; i < count; ++i) {
        // Fetched again on every step, since a split moves the editing location to the start of
        // the new tail record.
        EditingLocation& here = location();
        if (i % 61 == 60) {
            Record* tail = nullptr;
            splitRecord(buffer, here.record, buffer.currentLine, here.offset, tail);
            setLocation(tail, buffer.currentLine + 1, 0);
        } else {
            const char ch = static_cast<char>('a' + i % 26);
            if (insertText(std::string_view(&ch, 1), here.offset, false, here.record) != 0) fail("insert refused");
            ++here.offset;
        }
    }
}

// Deletes the character before the cursor; at column 0 it moves to the end of the previous line
// and joins the two, like backspace across a line break, until the top line is reached. It must
// end with one empty line.
void backspaceToTheTop() {
    TextBuffer& buffer = *location().buffer;
    while (true) {
        EditingLocation& here = location();
        if (here.offset > 0) {
            // The offset fits the 16-bit parameter because typed lines never hold more than 60
            // characters.
            deleteText(here.record, 1, static_cast<std::uint16_t>(here.offset - 1));
            --here.offset;
            continue;
        }
        Record* prev = here.record->prev();
        if (prev == nullptr) break;
        const LineNumber line = buffer.currentLine - 1;
        setLocation(prev, line, prev->length);
        joinWithNext(buffer, prev, line);
    }
    if (buffer.lineCount != 1 || buffer.topRecord->length != 0) {
        std::fprintf(stderr, "%d lines, %d, line %d\n", buffer.lineCount, buffer.topRecord->length, buffer.currentLine);
        fail("text left after deleting");
    }
}

void moveDownAndUp(LineNumber lines) {
    for (LineNumber line = 2; line <= lines; ++line) {
        Record* r = recordAtLine(line);
        if (r == nullptr) fail("line missing");
        setLocation(r, line, 0);
    }
    for (LineNumber line = lines - 1; line >= 1; --line) setLocation(recordAtLine(line), line, 0);
}

// Each 40-character line is split at column 20 into two 20-character lines; the next unsplit line
// is then two lines further on, so a buffer of 100000 lines must end with 200000.
void splitEveryLine(LineNumber lines) {
    TextBuffer& buffer = *location().buffer;
    setLocation(buffer.topRecord, 1, 0);
    for (LineNumber i = 0; i < lines; ++i) {
        Record* tail = nullptr;
        const LineNumber line = buffer.currentLine;
        splitRecord(buffer, location().record, line, 20, tail);
        Record* next = nextRecord(buffer, tail);
        if (next != nullptr) setLocation(next, line + 2, 0);
    }
    if (buffer.lineCount != 2 * lines) fail("split lost lines");
}

// Joins each line with the one after it and moves to the next pair, one line down, which undoes
// splitEveryLine and brings the count back to lines.
void joinEveryPair(LineNumber lines) {
    TextBuffer& buffer = *location().buffer;
    setLocation(buffer.topRecord, 1, 0);
    for (LineNumber i = 0; i < lines; ++i) {
        Record* record = location().record;
        const LineNumber line = buffer.currentLine;
        if (joinWithNext(buffer, record, line) != 0) fail("join refused");
        if (Record* next = nextRecord(buffer, record)) setLocation(next, line + 1, 0);
    }
    if (buffer.lineCount != lines) fail("join lost lines");
}

struct Times {
    double type, erase, move, split, join;
};

// Two fresh text models per run: an empty buffer for typing and erasing, then a buffer of size
// generated lines for move, split and join, which must run in that order because join expects the
// lines that split made.
Times once(long size) {
    Times t{};
    resetTextModel();
    switchToBuffer(createBuffer("MAIN", true));
    t.type = timed([&] { typeCharacters(size); });
    t.erase = timed([] { backspaceToTheTop(); });
    resetTextModel();
    loadedBuffer(std::make_unique<GeneratedLines>(size));
    const auto lines = static_cast<LineNumber>(size);
    t.move = timed([&] { moveDownAndUp(lines); });
    t.split = timed([&] { splitEveryLine(lines); });
    t.join = timed([&] { joinEveryPair(lines); });
    return t;
}

// The median of each time over `runs` runs.
Times run(long size, int runs) {
    std::vector<Times> all;
    for (int i = 0; i < runs; ++i) all.push_back(once(size));
    // Takes values[size / 2], the upper middle for an even count; e.g. four runs give the third
    // smallest time.
    auto median = [&](double Times::*field) {
        std::vector<double> values;
        for (const Times& t : all) values.push_back(t.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {median(&Times::type), median(&Times::erase), median(&Times::move), median(&Times::split),
            median(&Times::join)};
}

// Reads the number after "field:" in the process status file, in KiB; 0 when the field is not
// found.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return 0;
}

// The RSS growth over the load is divided by the line count, e.g. 40000 KiB more for 1000000 lines
// gives about 41 bytes a line; VmHWM is the peak for the whole process.
int memory(const char* path) {
    const long before = statusKiB("VmRSS");
    TextBuffer* buffer = loadedBuffer(std::make_unique<FileLines>(path));
    const double lines = buffer->lineCount;
    const double pool = static_cast<double>(recordPoolState().systemBytes);
    std::printf("lines %.0f\npool_bytes_per_line %.1f\nprocess_bytes_per_line %.1f\npeak_rss_kib %ld\n", lines,
                pool / lines, (statusKiB("VmRSS") - before) * 1024.0 / lines, statusKiB("VmHWM"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The memory mode is chosen only with exactly two arguments.
    if (argc == 3 && std::string(argv[1]) == "memory") return memory(argv[2]);
    // Sizes are taken only when both are given; with one argument both fall back to the defaults,
    // and runs is never below 1.
    const long small = argc > 2 ? std::atol(argv[1]) : 100000;
    const long large = argc > 2 ? std::atol(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const Times a = run(small, runs);
    const Times b = run(large, runs);
    std::printf("%-34s %12s %12s %8s\n", "operation", std::to_string(small).c_str(), std::to_string(large).c_str(),
                "ratio");
    auto row = [&](const char* what, double x, double y) {
        std::printf("%-34s %11.3fs %11.3fs %8.1f\n", what, x, y, y / x);
    };
    row("type characters", a.type, b.type);
    row("backspace them away", a.erase, b.erase);
    row("move to the bottom and back (lines)", a.move, b.move);
    row("split every line", a.split, b.split);
    row("join them again", a.join, b.join);
    // With the defaults large / small is 10, so a row whose ratio is near 10 grows linearly with
    // the number of lines.
    std::printf("(ratio %.0f means linear)\n", static_cast<double>(large) / small);
    return 0;
}

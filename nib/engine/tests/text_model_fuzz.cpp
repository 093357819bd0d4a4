// Fuzzes the text model: the input is a script of text and range operations
// on a few buffers (one of them filled lazily from an input), with lengths
// that reach the longest line. After every step the chains are whole (links
// both ways, line counts, top and bottom), every length lies within its
// capacity and every capacity is a size class, each buffer's location and
// every kept position lie inside its buffer, and the text equals a plain
// model of lines kept beside it (refused operations change nothing).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "nib/engine/editing_location.h"
#include "nib/engine/kept_positions.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"
#include "nib/engine/record_pool.h"
#include "nib/engine/text_buffer.h"
#include "nib/engine/text_operations.h"

namespace {

using namespace nib;
using Lines = std::vector<std::string>;

// Names the failed check, then stops the run.
#define require(condition) \
    ((condition) ? void() : (std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition), std::abort()))

// Reads the fuzz input front to back. Once the bytes run out, every read yields 0, so the step
// code never has to check for the end.
class Script {
public:
    explicit Script(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    std::uint8_t byte() { return done() ? 0 : bytes_[at_++]; }
    // Joins two consecutive bytes into one 16-bit value.
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    // Text of a few characters, blanks frequent so that word wrap has work;
    // now and then a run long enough to reach the longest line.
    std::string text() {
        const std::uint8_t head = byte();
        // A head byte of 255 yields a run of word() % 33000 characters, so 0 to 32999. For
        // example, word 40000 gives 7000 'L's.
        if (head == 255) return std::string(static_cast<std::size_t>(word()) % 33000, 'L');
        std::string out;
        // Otherwise head % 9 gives 0 to 8 characters. Any byte divisible by four becomes a blank,
        // so roughly one character in four is a space.
        for (int i = head % 9; i > 0; --i) {
            const std::uint8_t b = byte();
            out.push_back(b % 4 == 0 ? ' ' : static_cast<char>(b));
        }
        return out;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Feeds the lazily filled buffer. Each read moves out the front line, and returning false marks
// the input as exhausted.
struct ScriptedInput : InputRecords {
    std::deque<std::string> lines;
    bool readRecord(std::string& text) override {
        if (lines.empty()) return false;
        text = std::move(lines.front());
        lines.pop_front();
        return true;
    }
};

Lines linesOf(const TextBuffer& buffer) {
    Lines lines;
    for (const Record* r = buffer.topRecord; r != nullptr; r = r->next()) lines.emplace_back(r->view());
    return lines;
}

// The line number of `record` in `buffer` (0 when it is not there).
LineNumber lineOf(const TextBuffer& buffer, const Record* record) {
    // Line numbers count from 1, so the 0 returned for a missing record cannot be mistaken for a
    // real line.
    LineNumber line = 1;
    for (const Record* r = buffer.topRecord; r != nullptr; r = r->next(), ++line) {
        if (r == record) return line;
    }
    return 0;
}

void checkBuffer(TextBuffer& buffer) {
    // Setting NIB_FUZZ_TRACE prints each checked buffer, which helps locate which buffer broke a
    // check.
    if (std::getenv("NIB_FUZZ_TRACE") != nullptr) std::fprintf(stderr, "checking %s\n", buffer.name);
    require(buffer.topRecord != nullptr && buffer.topRecord->prev() == nullptr);
    LineNumber count = 0;
    const Record* last = nullptr;
    for (const Record* r = buffer.topRecord; r != nullptr; r = r->next()) {
        // Each back link must name the record visited just before it, so the forward and backward
        // chains agree.
        require(r->prev() == last);
        require(r->length <= r->capacity && r->capacity <= kMaxRecordLength);
        // Every capacity must be one of the size classes in kRecordClasses, which binary_search
        // assumes is sorted.
        require(std::binary_search(kRecordClasses.begin(), kRecordClasses.end(), r->capacity));
        last = r;
        ++count;
    }
    // The walked count must equal the buffer's lineCount, and the last record walked must be
    // bottomRecord.
    require(count == buffer.lineCount && last == buffer.bottomRecord);
    const BufferPlace place = placeOf(buffer);
    require(place.record != nullptr && lineOf(buffer, place.record) == place.line);
    require(place.offset <= place.record->length);
    auto inside = [&](LineNumber line, std::uint16_t offset) {
        // The range is checked before calling recordAtLine, so a kept line past the end fails the
        // check instead of being looked up.
        const Record* r = line >= 1 && line <= count ? recordAtLine(buffer, line) : nullptr;
        require(r != nullptr && offset <= r->length);
    };
    // A selectLine of 0 means there is no selection, so nothing is checked.
    if (buffer.selectLine != 0) inside(buffer.selectLine, buffer.selectOffset);
    for (const Marker& m : markers()) {
        if (m.buffer == &buffer) inside(m.line, m.offset);
    }
}

class Session {
public:
    // Each run starts from an empty model with four buffers. PASTE stays out of the rotation and
    // serves as the paste buffer.
    Session() {
        resetTextModel();
        main_ = createBuffer("MAIN", true);
        paste_ = createBuffer("PASTE", false);
        pasteBuffer() = paste_;
        file_ = createBuffer("FILE", true);
        auto input = std::make_unique<ScriptedInput>();
        // Line i holds i % 7 copies of letter i % 26, followed by " w". For example, i = 9 gives
        // "jj w".
        for (int i = 0; i < 40; ++i) input->lines.push_back(std::string(static_cast<std::size_t>(i % 7), 'a' + i % 26) + " w");
        file_->inputFile = std::move(input);
        // The input-open flag lets navigation pull FILE's lines from the scripted input on demand.
        file_->flags |= TextBuffer::kInputOpen;
        undelete_ = reservedBuffer(kUndeleteLine);
        switchToBuffer(main_);
        // FILE gets no model, since its text grows as input is read. Checks on it cover only the
        // chain invariants.
        for (TextBuffer* b : {main_, paste_, undelete_}) model_[b] = linesOf(*b);
    }
    ~Session() { resetTextModel(); }

    void step(Script& s);
    void check() {
        std::size_t buffers = 0;
        // Walks the whole buffer list. Each buffer's chain is checked, and modeled buffers are
        // also compared line by line with their model.
        for (TextBuffer* b = firstBuffer(); b != nullptr; b = b->next, ++buffers) {
            checkBuffer(*b);
            if (auto it = model_.find(b); it != model_.end()) require(linesOf(*b) == it->second);
        }
        // Steps may delete and recreate the undelete buffer but never add or drop a buffer
        // overall, so the count stays at four.
        require(buffers == 4);
        // Every marker must point at a buffer that is still listed under its own name.
        for (const Marker& m : markers()) require(findBuffer(m.buffer->nameView()) == m.buffer);
    }

private:
    TextBuffer& current() { return *location().buffer; }
    // Returns null when the current buffer is FILE, and the steps then skip their model updates.
    Lines* modelOfCurrent() {
        auto it = model_.find(&current());
        return it == model_.end() ? nullptr : &it->second;
    }
    // Used where an expected result is too involved to model, such as wrap or paste. The model
    // simply takes the buffer's actual lines. Unmodeled buffers are left alone.
    void resync(TextBuffer* b) {
        if (model_.count(b) != 0) model_[b] = linesOf(*b);
    }
    LineNumber anyLine(Script& s) { return 1 + static_cast<LineNumber>(s.byte() % (current().lineCount + 1)); }
    TextBuffer* otherBuffer(Script& s) {
        TextBuffer* choices[] = {main_, paste_, undelete_, file_};
        return choices[s.byte() % 4];
    }
    // l2 is at most three lines after l1 and is capped at lineCount. Because l1 can be lineCount +
    // 1, l2 may come before l1. Offsets 0 to 11 may also exceed a line's length.
    void range(Script& s, LineNumber& l1, std::uint16_t& o1, LineNumber& l2, std::uint16_t& o2) {
        l1 = anyLine(s);
        o1 = s.byte() % 12;
        l2 = std::min(current().lineCount, l1 + s.byte() % 4);
        o2 = s.byte() % 12;
    }
    void textStep(Script& s, std::uint8_t op);
    void rangeStep(Script& s, std::uint8_t op);

    TextBuffer* main_;
    TextBuffer* paste_;
    TextBuffer* file_;
    TextBuffer* undelete_;
    std::map<TextBuffer*, Lines> model_;
};

// Cuts the model's range out, joining its ends; returns what was cut.
Lines cutModel(Lines& lines, LineNumber l1, std::uint16_t o1, LineNumber l2, std::uint16_t o2) {
    // A reversed range is swapped into order first.
    if (l1 > l2 || (l1 == l2 && o1 > o2)) {
        std::swap(l1, l2);
        std::swap(o1, o2);
    }
    std::string& first = lines[l1 - 1];
    // Offsets past a line's end are clamped to its length.
    o1 = std::min<std::uint16_t>(o1, first.size());
    o2 = std::min<std::uint16_t>(o2, lines[l2 - 1].size());
    Lines cut;
    if (l1 == l2) {
        cut.push_back(first.substr(o1, o2 - o1));
        first.erase(o1, o2 - o1);
        return cut;
    }
    cut.push_back(first.substr(o1));
    for (LineNumber l = l1 + 1; l < l2; ++l) cut.push_back(lines[l - 1]);
    cut.push_back(lines[l2 - 1].substr(0, o2));
    first = first.substr(0, o1) + lines[l2 - 1].substr(o2);
    // Removes lines l1 + 1 through l2, whose text has already been cut or merged into line l1.
    lines.erase(lines.begin() + l1, lines.begin() + l2);
    return cut;
}

// The first piece joins the target's last line, and each later piece becomes a new line. Both
// lists must be non-empty.
void appendModel(Lines& target, const Lines& pieces) {
    target.back() += pieces.front();
    target.insert(target.end(), pieces.begin() + 1, pieces.end());
}

void Session::textStep(Script& s, std::uint8_t op) {
    EditingLocation& here = location();
    Lines* model = modelOfCurrent();
    // The current line is captured before the edit, because splits and joins can change it.
    const LineNumber line = current().currentLine;
    switch (op) {
    case 0: {  // insert at the location, with or without wrap
        const std::string text = s.text();
        const bool wrap = s.byte() & 1;
        const bool ok = insertText(text, here.offset, wrap, here.record) == 0;
        // With a nonzero wrap column, a wrapped insert may move words across lines, so the model
        // is resynced instead of patched.
        if (wrap && editSettings().wrapColumn != 0) resync(&current());
        else if (ok && model != nullptr) (*model)[line - 1].insert(here.offset, text);
        break;
    }
    case 1: {
        const std::size_t count = s.byte() % 8;
        // The delete position, 0 to 15, is clamped to the line's length.
        const std::uint16_t at = std::min<std::uint16_t>(s.byte() % 16, here.record->length);
        deleteText(here.record, count, at);
        here.offset = std::min(here.offset, here.record->length);  // as the delete commands do
        // std::string::erase stops at the end of the string, just as a count past the line's end
        // does in the model.
        if (model != nullptr) (*model)[line - 1].erase(at, count);
        break;
    }
    case 2: {
        const std::size_t old = s.byte() % 6;
        const std::string text = s.text();
        // The model is changed only if replaceText returns status 0. Refused edits must leave the
        // text unchanged.
        if (replaceText(old, text) == 0 && model != nullptr) (*model)[line - 1].replace(here.offset, old, text);
        break;
    }
    case 3: {
        Record* tail = nullptr;
        const std::uint16_t at = here.offset;
        splitRecord(current(), here.record, line, at, tail);
        if (model != nullptr) {
            std::string& text = (*model)[line - 1];
            // The tail from the split point becomes the following line, and the original line is
            // cut back to the split offset.
            model->insert(model->begin() + line, text.substr(at));
            (*model)[line - 1].resize(at);
        }
        break;
    }
    case 4: {
        Record* record = here.record;
        // Captured before the join, since joining removes the next record. With no next line, a
        // successful join leaves the model unchanged.
        const bool hasNext = record->next() != nullptr;
        if (joinWithNext(current(), record, line) == 0 && model != nullptr && hasNext) {
            (*model)[line - 1] += (*model)[line];
            model->erase(model->begin() + line);
        }
        break;
    }
    case 5: {
        const std::uint16_t keep = s.byte() % 8;
        // keep is a length floor, not a blank count. For example, "ab   " with keep 3 becomes "ab
        // ", and with keep 0 it becomes "ab".
        trimTrailingBlanks(here.record, keep);
        // Trimming can leave the location past the line's new end, so the offset is clamped.
        here.offset = std::min(here.offset, here.record->length);
        if (model != nullptr) {
            std::string& text = (*model)[line - 1];
            while (text.size() > keep && text.back() == ' ') text.pop_back();
        }
        break;
    }
    case 6: {
        std::uint16_t offset = here.offset;
        const char ch = static_cast<char>(s.byte());
        insertCharWrapped(ch, offset, here.record);
        // Character insertion with wrap can reshape several lines, so the model always takes the
        // buffer's actual text.
        resync(&current());
        break;
    }
    default: break;
    }
}

void Session::rangeStep(Script& s, std::uint8_t op) {
    LineNumber l1, l2;
    std::uint16_t o1, o2;
    range(s, l1, o1, l2, o2);
    Lines* model = modelOfCurrent();
    switch (op) {
    case 0: {
        TextBuffer* target = otherBuffer(s);
        // If the source is unmodeled, the target is resynced. Otherwise the range is cut from a
        // copy of the model, so the source stays intact, and the cut is appended to the target's
        // model.
        const bool copied = copyRange(l1, o1, l2, o2, *target) == 0;
        if (model == nullptr) {
            resync(target);
        } else if (copied && model_.count(target) != 0) {
            Lines copy = *model;
            appendModel(model_[target], cutModel(copy, l1, o1, l2, o2));
        }
        break;
    }
    case 1: {
        TextBuffer* target = otherBuffer(s);
        const bool clear = s.byte() & 1;
        // When clear is set, the target's model is reset to one empty line before the moved text
        // is appended.
        const bool moved = moveRange(l1, o1, l2, o2, *target, clear, s.byte() & 1) == 0;
        // If either side lacks a model, both sides are resynced instead of patched.
        if (model == nullptr || model_.count(target) == 0) {
            resync(&current());
            resync(target);
        } else if (moved) {
            Lines cut = cutModel(*model, l1, o1, l2, o2);
            if (clear) model_[target] = Lines{""};
            appendModel(model_[target], cut);
        }
        break;
    }
    case 2:
        // The cut text is discarded, leaving the model with the range removed and its ends joined.
        if (deleteRange(l1, o1, l2, o2) == 0 && model != nullptr) cutModel(*model, l1, o1, l2, o2);
        break;
    case 3: {
        TextBuffer* source = otherBuffer(s);
        PasteResult result;
        // Pasting is not modeled. A successful paste resyncs the current buffer, while a refused
        // one must leave it unchanged.
        if (insertBufferAt(source, s.byte() & 1, result) == 0) resync(&current());
        break;
    }
    default: break;
    }
}

// The low four bits of the first byte choose the step: 0 to 6 edit text, 7 to 10 act on a range,
// and 11 to 15 navigate, mark, switch buffers or change settings.
void Session::step(Script& s) {
    const std::uint8_t op = s.byte();
    EditingLocation& here = location();
    if (std::getenv("NIB_FUZZ_TRACE") != nullptr) {
        std::fprintf(stderr, "op %d in %s at line %d offset %d\n", op % 16, current().name, current().currentLine, here.offset);
    }
    switch (op % 16) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6:
        textStep(s, op % 16);
        break;
    case 7: case 8: case 9: case 10:
        rangeStep(s, op % 16 - 7);
        break;
    case 11: {  // go to a line (reading the input of the lazy buffer)
        // One time in three, five lines are added so the target lies well past the loaded lines.
        // In FILE this pulls more scripted input.
        const LineNumber line = anyLine(s) + (s.byte() % 3 == 0 ? 5 : 0);
        if (Record* r = recordAtLine(line)) setLocation(r, line, s.byte() % 12);
        break;
    }
    case 12: {
        const std::int64_t count = s.byte() % 40;
        // Walks 0 to 39 characters, forward or back depending on the low bit. A null record means
        // the walk gave no place, and the location stays where it was.
        const CharacterWalk walk = (s.byte() & 1) ? charactersForward(count) : charactersBack(count);
        if (walk.record != nullptr) setLocation(walk.record, walk.line, walk.offset);
        resync(&current());  // the walk may add an end line
        break;
    }
    case 13: {
        // A which of 0 sets the selection, while 1 or 2 sets that numbered marker. The offset is
        // clamped to the chosen line.
        const int which = s.byte() % 3;
        const LineNumber line = anyLine(s);
        if (Record* r = recordAtLine(line)) {
            const std::uint16_t offset = std::min<std::uint16_t>(s.byte() % 12, r->length);
            if (which == 0) {
                current().selectLine = line;
                current().selectOffset = offset;
            } else {
                setMarker(which, &current(), line, offset);
            }
        }
        break;
    }
    case 14: {
        const std::uint8_t b = s.byte();
        // The buffer is not deleted while current, so the location keeps a buffer. Its model is
        // dropped before deletion and rebuilt from the fresh empty buffer.
        if ((b & 0x80) != 0 && &current() != undelete_) {
            // The undelete buffer goes and comes back empty on its next use.
            model_.erase(undelete_);
            deleteBuffer(undelete_);
            undelete_ = reservedBuffer(kUndeleteLine);
            model_[undelete_] = linesOf(*undelete_);
        } else {
            TextBuffer* choices[] = {main_, paste_, undelete_, file_};
            switchToBuffer(choices[b % 4]);
        }
        break;
    }
    case 15: {
        const std::uint8_t b = s.byte();
        // The wrap column is 0 when b is a multiple of three, otherwise b % 24, from 1 to 23. For
        // example, b = 50 gives column 2.
        editSettings().wrapColumn = b % 3 == 0 ? 0 : b % 24;
        editSettings().newLine = (b & 0x80) == 0;
        if (b & 0x40) {
            // Bit 0x40 adds an end-of-buffer record after the last line, which changes the text,
            // so the model is resynced.
            appendEndRecord(current(), lastRecord(current()).record);
            resync(&current());
        }
        break;
    }
    }
    // Every step must leave the editing location inside some buffer.
    require(here.buffer != nullptr);
}

}  // namespace

// Each input gets a fresh session and at most 200 steps. The full invariant check runs after every
// step.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session session;
    Script script({data, size});
    for (int steps = 0; !script.done() && steps < 200; ++steps) {
        session.step(script);
        session.check();
    }
    return 0;
}

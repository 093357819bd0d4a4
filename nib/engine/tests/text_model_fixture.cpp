/*
 * Test fixture helpers that build a buffer from a list of lines, place the editing location at a
 * given line and offset, and read a buffer back as strings. They use the text model's own split,
 * insert and navigation calls.
 */
#include "nib/engine/tests/text_model_fixture.h"

#include "nib/engine/navigation.h"
#include "nib/engine/text_operations.h"

namespace nib::testing {

TextBuffer* TextModelTest::bufferWith(std::string_view name, const std::vector<std::string>& lines) {
    TextBuffer* buffer = createBuffer(name, true);
    Record* record = buffer->topRecord;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            Record* tail = nullptr;
            // Splitting the last line at its end yields an empty tail record, which becomes line i
            // + 1 and receives the next string. An empty list leaves the buffer's single empty
            // line.
            splitRecord(*buffer, record, static_cast<LineNumber>(i), record->length, tail);
            record = tail;
        }
        insertText(lines[i], 0, false, record);
    }
    // Building the buffer counts as editing, so the modified flag is cleared here. Tests can then
    // check that a refused edit leaves it off.
    buffer->flags &= ~TextBuffer::kModified;
    return buffer;
}

void TextModelTest::goTo(TextBuffer* buffer, LineNumber line, std::uint16_t offset) {
    switchToBuffer(buffer);
    Record* record = recordAtLine(*buffer, line);
    // ASSERT_NE returns from this void helper on failure, so setLocation is never reached with a
    // null record.
    ASSERT_NE(record, nullptr) << "no line " << line;
    setLocation(record, line, offset);
}

std::vector<std::string> TextModelTest::linesOf(const TextBuffer* buffer) {
    std::vector<std::string> lines;
    for (const Record* r = buffer->topRecord; r != nullptr; r = r->next()) lines.emplace_back(r->view());
    return lines;
}

}  // namespace nib::testing

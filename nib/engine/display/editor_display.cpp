/*
 * Builds the editor's screen layout on the screen manager and keeps titles, caption, menus and the
 * bottom-row signs current. layOut creates the prompt row, the message row with the mode indicator
 * beside it, and the primary buffer's window; the window indices it stores are reused by every
 * later method. Titles are built from the buffer's flags and file names and written into a
 * bordered window only when they differ, while the caption follows only the current buffer. The
 * Working sign and the mode indicator write onto the last row, and the indicator writer selects
 * the earlier window again afterwards.
 */
#include "nib/engine/display/editor_display.h"

#include <vector>

#include "nib/engine/display/buffer_view.h"
#include "nib/engine/display/key_source.h"
#include "nib/engine/editing_location.h"

namespace nib {

namespace {

// Each text fits within the kIndicatorWidth (7) columns of the indicator area; "Command" and
// "Working" fill it exactly.
constexpr std::string_view kWorking = "Working";
constexpr std::string_view kCommandIndicator = "Command";
constexpr std::string_view kChangeIndicator = "Change";

}  // namespace

EditorDisplay::EditorDisplay(ScreenManager& screen, DisplayHost& host) : screen_(screen), host_(host) {}

kov::Status EditorDisplay::layOut(TextBuffer& primary) {
    // On 80 columns the message window ends at min(73, 80 - 7) = 73 and the indicator takes
    // columns 74..80; on 70 columns the message window ends at 63, so the two never overlap.
    const int rows = screen_.rows(), columns = screen_.columns();
    const int messageRight = std::min(kMessageWindowRight, columns - kIndicatorWidth);
    // The prompt window is the second-to-last row, and the message and indicator windows share the
    // last row; on any failure the call returns at once, and the windows created before it stay in
    // place.
    if (kov::Status s = screen_.createWindow({kEditorWindowSet, rows - 1, rows - 1, 1, columns, 0}, {}, promptWindow_))
        return s;
    if (kov::Status s = screen_.createWindow({kEditorWindowSet, rows, rows, 1, messageRight, 0}, {}, messageWindow_))
        return s;
    if (kov::Status s = screen_.createWindow(
            {kEditorWindowSet, rows, rows, columns - kIndicatorWidth + 1, columns, 0}, {}, indicatorWindow_))
        return s;
    screen_.setWindowColours(messageWindow_, kMessageColours);
    screen_.setWindowColours(indicatorWindow_, kIndicatorColours);
    // Reserved buffers made before there was a prompt window use it now.
    for (TextBuffer* b = firstBuffer(); b != nullptr; b = b->next)
        if (b->isReserved()) bindPromptWindow(*b);
    // The primary buffer gets every row above the prompt line, rows 1 .. rows - 2, the same range
    // bufferRowsAllowed accepts.
    return openBufferWindow(primary, 1, rows - 2, 1, columns);
}

bool EditorDisplay::bufferRowsAllowed(int top, int bottom) const {
    // With 25 rows a buffer window may span rows 1..23, because rows 24 and 25 hold the prompt and
    // message lines.
    return top >= 1 && top <= bottom && bottom <= screen_.rows() - 2;
}

kov::Status EditorDisplay::openBufferWindow(TextBuffer& buffer, int top, int bottom, int left, int right) {
    // With the Borders setting a top border carries the title; refreshTitle writes titles only
    // into windows with a top or bottom border.
    const std::uint8_t borders = settings_.borders ? border::kTop : 0;
    return openBufferWindow(buffer, {kEditorWindowSet, top, bottom, left, right, borders}, kPrimaryColours);
}

kov::Status EditorDisplay::openBufferWindow(TextBuffer& buffer, const WindowSpec& spec, const WindowColours& colours) {
    int index = -1;
    if (kov::Status s = screen_.createWindow(spec, {}, index)) return s;
    screen_.setWindowColours(index, colours);
    // refreshTitle finds the window through buffer.window, so the index is stored before the title
    // and text are drawn.
    buffer.window = index;
    fitBufferToWindow(*this, buffer);
    refreshTitle(buffer);
    redrawBuffer(*this, buffer);
    return kov::kSuccess;
}

// Only the window index and fit change here; nothing is redrawn.
void EditorDisplay::bindPromptWindow(TextBuffer& buffer) {
    buffer.window = promptWindow_;
    fitBufferToWindow(*this, buffer);
}

std::string EditorDisplay::bufferTitle(const TextBuffer& buffer) const {
    std::string title;
    // The order is mark, name, input file, output file: with both files open the title reads
    // "(mod) MAIN:A.TXT->B.TXT", and with only an output file "MAIN:->B.TXT", because the colon is
    // added once.
    if (buffer.has(TextBuffer::kModified)) title += settings_.verbose ? "(mod) " : "! ";
    title += buffer.nameView();
    bool inputShown = false;
    if (buffer.has(TextBuffer::kInputOpen)) {
        title += ':';
        title += host_.inputFileName(buffer);
        inputShown = true;
    }
    if (buffer.has(TextBuffer::kOutputOpen)) {
        if (!inputShown) title += ':';
        title += "->";
        title += buffer.outputFileName;
    }
    // A longer title is cut to its first 71 characters, which may cut off part of the output name.
    if (title.size() > kTitleLength) title.resize(kTitleLength);
    return title;
}

void EditorDisplay::refreshTitle(TextBuffer& buffer) {
    // While the editor is exiting nothing is touched, so the last titles stay on screen.
    if (host_.exiting()) return;
    if (const ScreenWindow* w = screen_.window(buffer.window);
        w != nullptr && buffer.window != promptWindow_ && (w->borders & (border::kTop | border::kBottom))) {
        std::string title = bufferTitle(buffer);
        if (title != w->title) screen_.setWindowTitle(buffer.window, title);
    }
    // The caption is the output file name when one is open, else the program name with the current
    // directory; caption_ caches the last caption set, so setCaption runs only on a change.
    if (location().buffer != &buffer) return;
    std::string caption = buffer.has(TextBuffer::kOutputOpen) ? buffer.outputFileName
                                                               : "NIB (" + host_.currentDirectory() + ")";
    if (caption == caption_) return;
    caption_ = std::move(caption);
    screen_.setCaption(caption_);
}

void EditorDisplay::refreshTitleAfterChange(TextBuffer& buffer) {
    // Fast path for edits: if the window title already starts with the modified mark followed by
    // the buffer's name, a change of text cannot alter it, so the full refresh is skipped.
    if (buffer.has(TextBuffer::kModified)) {
        const ScreenWindow* w = screen_.window(buffer.window);
        const std::string_view mark = settings_.verbose ? "(mod) " : "! ";
        if (w != nullptr && buffer.window != promptWindow_ && w->title.starts_with(mark) &&
            std::string_view(w->title).substr(mark.size()).starts_with(buffer.nameView())) {
            return;
        }
    }
    refreshTitle(buffer);
}

void EditorDisplay::rebuildBufferMenus() {
    std::vector<BufferMenuItem> buffers, internal;
    int position = 0;
    // position counts every buffer in the chain, reserved ones included, so the third buffer
    // always gets command 0xCD02 whichever menu it lands in.
    for (TextBuffer* b = firstBuffer(); b != nullptr; b = b->next, ++position) {
        BufferMenuItem item{std::string(b->nameView()), kBufferMenuCommand + position};
        (b->isReserved() ? internal : buffers).push_back(std::move(item));
    }
    screen_.editorWindow().setBufferMenus(buffers, internal);
}

void EditorDisplay::beginWorking() {
    // working_ makes repeated calls no-ops until endWorking; while a program runs no sign is shown
    // at all.
    if (working_ || host_.programRunning()) return;
    working_ = true;
    screen_.flush();  // the windows first, so that the sign lies over them
    // The sign goes straight onto the screen at the indicator's columns of the last row, not into
    // the indicator window.
    screen_.writeScreen(screen_.rows(), screen_.columns() - kIndicatorWidth + 1, kWorking, kDefaultAttributes[0]);
    screen_.showWaitCursor(true);
    screen_.flush();
}

void EditorDisplay::endWorking() {
    if (!working_) return;
    working_ = false;
    screen_.showWaitCursor(false);
    // Touching the indicator window makes it draw again over the sign, bringing back its mode
    // text.
    screen_.touchWindow(indicatorWindow_);
}

void EditorDisplay::refreshModeIndicator(int shiftState, int typingFunction, bool force) {
    std::string_view text;
    // Shift state 2 or higher shows Command whatever the typing function, overstrike typing shows
    // Change, and otherwise the empty text is written.
    if (shiftState >= key_mode::kCommandKeyState)
        text = kCommandIndicator;
    else if (typingFunction == key_mode::kOverstrikeTyping)
        text = kChangeIndicator;
    if (!force && text == indicatorShown_) return;
    indicatorShown_ = text;
    // The selected window and its owner are saved because writing needs the indicator window
    // selected; when no window was selected (current < 0), none is selected again afterwards.
    const int current = screen_.currentWindow();
    TextBuffer* owner = nullptr;
    if (const ScreenWindow* w = screen_.window(current)) owner = w->owner;
    if (screen_.selectWindow(indicatorWindow_, nullptr) != kov::kSuccess) return;
    screen_.moveCursor(1, 1);
    screen_.writeLine({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (current >= 0) screen_.selectWindow(current, owner);
}

}  // namespace nib

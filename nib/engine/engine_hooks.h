// What the text model asks of the rest of the editor: screen updates, menus,
// messages and the fatal end. Every member does nothing by default, so a test
// overrides only what it watches. The screen and message layers install their
// implementation with setEngineHooks.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/status.h"

namespace nib {

struct Record;
struct TextBuffer;

class EngineHooks {
public:
    virtual ~EngineHooks() = default;

    // A buffer was created or deleted: rebuild the buffer menus.
    virtual void rebuildBufferMenus() {}
    // The buffer's title changed (its input file ran out, a flag changed).
    virtual void refreshTitle(TextBuffer&) {}
    // A reserved buffer came into use: bind it to the prompt window and lay
    // that window out on the second-to-last screen line.
    virtual void bindPromptWindow(TextBuffer&) {}
    // The text of `record` (line `line` of `buffer`) changed from `fromOffset` on.
    virtual void lineChanged(TextBuffer&, Record&, std::int32_t /*line*/, std::uint16_t /*fromOffset*/) {}
    // Lines were inserted or removed at `line`: everything from there down
    // must be shown again.
    virtual void linesChanged(TextBuffer&, std::int32_t /*line*/) {}
    // An ordinary message for the message line.
    virtual void showMessage(kov::Status) {}
    // A text of its own for the message line (record counts, file notes).
    virtual void showText(std::string_view) {}
    // A fatal error: the editor ends (writing what it must) and this call
    // does not come back. The default ends the process.
    virtual void fatalError(kov::Status status);
    // The system refused memory. The default clears every buffer's
    // input-open flag, so nothing more is read, then raises the fatal error
    // "Insufficient memory for allocation".
    virtual void outOfMemory();
};

// The hooks in force (a do-nothing set until one is installed).
EngineHooks& hooks();
// Installs `hooks` (null restores the do-nothing set). The caller keeps ownership.
void setEngineHooks(EngineHooks* hooks);

}  // namespace nib

// The display's answers to what the text model asks (EngineHooks): titles,
// menus, the prompt window for reserved buffers, redrawing changed lines,
// messages and fatal errors.
#pragma once

#include "nib/engine/display/editor_display.h"
#include "nib/engine/display/message_line.h"
#include "nib/engine/engine_hooks.h"

namespace nib {

class DisplayHooks : public EngineHooks {
public:
    DisplayHooks(EditorDisplay& display, MessageLine& messages) : display_(display), messages_(messages) {}

    void rebuildBufferMenus() override { display_.rebuildBufferMenus(); }
    void refreshTitle(TextBuffer& buffer) override { display_.refreshTitle(buffer); }
    void bindPromptWindow(TextBuffer& buffer) override { display_.bindPromptWindow(buffer); }
    void lineChanged(TextBuffer& buffer, Record& record, std::int32_t line, std::uint16_t fromOffset) override;
    void linesChanged(TextBuffer& buffer, std::int32_t line) override;
    void showMessage(kov::Status status) override { messages_.showMessage(status); }
    void showText(std::string_view text) override { messages_.showText(text, 1); }
    void fatalError(kov::Status status) override { messages_.fatalError(status); }

private:
    EditorDisplay& display_;
    MessageLine& messages_;
};

}  // namespace nib

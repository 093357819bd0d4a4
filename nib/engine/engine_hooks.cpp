/*
 * Keeps the installed hooks behind one pointer that starts at a static do-nothing instance, and
 * defines the two defaults that are not empty.
 */
#include "nib/engine/engine_hooks.h"

#include <cstdlib>

#include "nib/engine/editor_status.h"
#include "nib/engine/text_buffer.h"

namespace nib {

namespace {
EngineHooks gNoHooks;
EngineHooks* gHooks = &gNoHooks;
}  // namespace

void EngineHooks::fatalError(kov::Status) { std::exit(1); }

void EngineHooks::outOfMemory() {
    for (TextBuffer* buffer = firstBuffer(); buffer != nullptr; buffer = buffer->next) {
        buffer->flags &= ~TextBuffer::kInputOpen;
    }
    hooks().fatalError(status::kInsufficientMemory);
}

EngineHooks& hooks() { return *gHooks; }

// Null falls back to the do-nothing set, so hooks() still has an object to return.
void setEngineHooks(EngineHooks* hooks) { gHooks = hooks != nullptr ? hooks : &gNoHooks; }

}  // namespace nib

// A small screen whose scrolled-off lines are kept, written line by line as
// a host would, for the scrollback and selection tests.
#pragma once

#include <initializer_list>
#include <string_view>

#include "kovgc/emulation/scrollback_view.h"
#include "kovgc/tests/screen_test_fakes.h"

namespace kov::gc::testing {

struct ScrollingTerminal {
    ScreenModel model;
    Scrollback scrollback;
    ScrollbackView view{model, scrollback};
    int written = 0;

    ScrollingTerminal(int rows, int columns, int kept) : scrollback(kept) {
        model.setScreenSize(rows, columns);
        model.setScrolledOffLines(&scrollback);
    }
    // Each text on the next line; the screen scrolls at its bottom.
    void lines(std::initializer_list<std::string_view> texts) {
        for (std::string_view text : texts) {
            if (written++ > 0) {
                model.carriageReturn();
                model.lineFeed();
            }
            writeText(model, text);
        }
    }
};

}  // namespace kov::gc::testing

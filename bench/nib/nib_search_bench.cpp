// The editor's search functions on a large file, run by the whole editor as
// typed keys would run them (the window is a seam that draws nothing):
//   substitute FILE OLD NEW   open FILE, SUBSTITUTE OLD by NEW answered "A"
//                             (all), then write the buffer as EXIT does
//   find FILE TEXT            open FILE, FIND TEXT (plain search)
//   pattern FILE PATTERN      open FILE, the pattern search for PATTERN
// Prints the seconds the whole operation took, opening included, and the
// line the search ended on; exits 1 when the target was not found.
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "nib/commands/key_event.h"
#include "nib/commands/key_names.h"
#include "nib/commands/startup.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/engine/screen/editor_window.h"

namespace {

constexpr int kFind = 0x62;
constexpr int kPatternSearch = 0xEC;
constexpr int kSubstitute = 0xC8;

// Keys the prompts of one function read: typed text and RETURN.
class QueuedKeys : public nib::KeySource {
public:
    std::optional<nib::KeyEvent> readKey() override {
        if (keys_.empty()) return std::nullopt;
        const nib::KeyEvent next = keys_.front();
        keys_.pop_front();
        return next;
    }
    void type(std::string_view text) {
        for (char ch : text) keys_.push_back(nib::typedKey(static_cast<std::uint8_t>(ch)));
    }
    void pressReturn() {
        const std::uint16_t number = nib::keyNamed("RETURN").value_or(13);
        keys_.push_back(number < 0x100 ? nib::typedKey(static_cast<std::uint8_t>(number)) : nib::namedKey(number));
    }
    void line(std::string_view text) {
        type(text);
        pressReturn();
    }

private:
    std::deque<nib::KeyEvent> keys_;
};

int usage() {
    std::fprintf(stderr,
                 "usage: nib_search_bench substitute FILE OLD NEW | find FILE TEXT | pattern FILE PATTERN\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string operation = argv[1];
    const bool substitute = operation == "substitute";
    if (substitute ? argc != 5 : argc != 4) return usage();
    if (!substitute && operation != "find" && operation != "pattern") return usage();

    const auto start = std::chrono::steady_clock::now();
    nib::EditorWindow window;
    QueuedKeys keys;
    nib::Editor editor(window, keys, {.columns = 80, .colour = false});
    nib::StartupOptions options;
    options.fileName = argv[2];
    options.noInitFiles = true;
    options.noJournal = true;
    nib::startSession(editor, options, "");

    const nib::LineNumber before = nib::location().buffer->currentLine;
    if (substitute) {
        keys.line(argv[3]);
        keys.line(argv[4]);
        keys.type("A");
        editor.runFunction(kSubstitute);
        if (nib::writeBuffer(*nib::location().buffer) != 0) return 1;
    } else {
        keys.line(argv[3]);
        editor.runFunction(operation == "find" ? kFind : kPatternSearch);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %ld\n", took.count(), static_cast<long>(nib::location().buffer->currentLine));
    return nib::location().buffer->currentLine != before ? 0 : 1;
}

// A console that records what is written and counts the keys waited for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kovdir/lister/console.h"

namespace kov::lister {

class RecordingConsole : public Console {
public:
    Status write(std::string_view text) override {
        text_.append(text);
        return kSuccess;
    }
    void waitForKey() override {
        ++keysAwaited;
        text_ += "<key>";
    }
    // What was written, one element per line.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = text_.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(text_.substr(start, end - start));
        if (start < text_.size()) out.push_back(text_.substr(start));
        return out;
    }
    const std::string& text() const { return text_; }
    int keysAwaited = 0;

private:
    std::string text_;
};

}  // namespace kov::lister

// Test helpers for the screen languages: an output that writes down what the
// interpreters hand out, and a way to feed the same input whole, a byte at a
// time and split at every position, so that no state is lost between calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kovgc/emulation/emulator_output.h"
#include "kovgc/emulation/screen_model.h"

namespace kov::gc::testing {

class RecordingOutput : public EmulatorOutput {
public:
    std::string replies;
    std::string printed;
    std::vector<int> channels;
    std::vector<bool> capsLock;
    std::vector<int> columns;
    std::vector<std::string> titles;

    void reply(std::span<const std::uint8_t> bytes) override { replies.append(bytes.begin(), bytes.end()); }
    std::size_t printerRoom = SIZE_MAX;  // bytes the printer ring still takes
    std::size_t print(std::span<const std::uint8_t> bytes) override {
        const std::size_t taken = std::min(bytes.size(), printerRoom);
        printed.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
        printerRoom -= taken;
        return taken;
    }
    void selectDownstreamChannel(int channel) override { channels.push_back(channel); }
    void showCapsLock(bool on) override { capsLock.push_back(on); }
    void selectColumns(int count) override { columns.push_back(count); }
    void hostTitle(std::string_view title) override { titles.emplace_back(title); }
};

inline std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A screen model driven by one interpreter, with its output recorded.
template <typename Interpreter>
struct TestTerminal {
    RecordingOutput output;
    ScreenModel model;
    Interpreter interpreter{model, output};

    void feed(std::span<const std::uint8_t> bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) at += interpreter.feed(bytes.subspan(at));
    }
    void feed(std::string_view text) { feed(bytesOf(text)); }
};

// Runs `check(terminal)` after feeding `input` into a fresh Terminal in
// every way: whole, a byte at a time, and in two parts split at each
// position. Terminal has feed(std::span<const std::uint8_t>).
template <typename Terminal, typename Check>
void feedEveryWay(std::string_view input, Check check) {
    auto attempt = [&](const std::vector<std::size_t>& cuts, const std::string& how) {
        SCOPED_TRACE(how);
        Terminal terminal;
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            terminal.feed(bytesOf(input.substr(from, cut - from)));
            from = cut;
        }
        terminal.feed(bytesOf(input.substr(from)));
        check(terminal);
    };
    attempt({}, "whole");
    std::vector<std::size_t> everyByte;
    for (std::size_t at = 1; at < input.size(); ++at) everyByte.push_back(at);
    attempt(everyByte, "byte at a time");
    for (std::size_t at = 1; at < input.size(); ++at) attempt({at}, "split at " + std::to_string(at));
}

}  // namespace kov::gc::testing

// A file server's operations over a temporary folder mapped as drive C:,
// called directly with argument words and buffers as the network front
// would bind them, with the events they log recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/drive_table.h"
#include "common/share_table.h"
#include "common/tests/temp_folder.h"
#include "kovhub/files/confined_file_system.h"
#include "kovhub/files/file_operations.h"
#include "kovhub/protocol/services.h"
#include "kovhub/protocol/wire.h"

namespace kov::hub::testing {

using net::FunctionCode;

struct LoggedEvent {
    std::uint32_t eventClass;
    std::string text;
};

class RecordingEvents final : public net::EventSink {
public:
    void log(std::uint32_t eventClass, std::string_view message) override {
        lines.push_back({eventClass, std::string(message)});
    }
    std::vector<LoggedEvent> lines;
};

class FixedJobs final : public JobSource {
public:
    std::vector<Job> snapshot() override {
        ++snapshots;
        return jobs;
    }
    std::vector<Job> jobs{{100, "first"}, {200, "second job"}};
    int snapshots = 0;
};

// One request's argument words and buffers. Buffers live as long as the request.
class Request {
public:
    Request(FunctionCode code, std::uint32_t modifier = 0) : code_(code), modifier_(modifier) {}

    Request& word(std::size_t n, std::uint32_t value) {
        arguments_.setWord(n, value);
        return *this;
    }
    // A text in an inline buffer, with its NUL unless told otherwise.
    Request& text(std::size_t n, std::string_view text, bool withNul = true) {
        std::vector<std::uint8_t> data(text.begin(), text.end());
        if (withNul) data.push_back(0);
        return bytes(n, std::move(data));
    }
    Request& bytes(std::size_t n, std::vector<std::uint8_t> bytes) {
        inputs_.push_back(std::move(bytes));
        arguments_.bindInput(n, inputs_.back());
        return *this;
    }
    // An output buffer of `size` bytes, filled with `fill` so that what the operation
    // left alone can be seen.
    Request& output(std::size_t n, std::size_t size, std::uint8_t fill = 0xEE) {
        outputs_.emplace_back(size, fill);
        outputIndex_[n - 1] = outputs_.size() - 1;
        arguments_.bindOutput(n, outputs_.back());
        return *this;
    }

    std::vector<std::uint8_t>& out(std::size_t n) { return outputs_.at(outputIndex_.at(n - 1).value()); }
    std::uint32_t outWord(std::size_t n, std::size_t at = 0) { return net::loadWord(out(n).data() + at); }
    std::string outText(std::size_t n) {
        const auto& bytes = out(n);
        auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
        return std::string(bytes.begin(), end);
    }

    Status perform(net::Operations& operations, net::ConnectionState& state) {
        extra = 0;
        return operations.perform(code_, state, modifier_, arguments_, &extra);
    }

    std::uint32_t extra = 0;

private:
    FunctionCode code_;
    std::uint32_t modifier_;
    net::Arguments arguments_;
    std::deque<std::vector<std::uint8_t>> inputs_;  // deque: bound spans stay put
    std::deque<std::vector<std::uint8_t>> outputs_;
    std::array<std::optional<std::size_t>, net::kMaxArguments> outputIndex_{};
};

class FilesTest : public ::testing::Test {
protected:
    // Relative names resolve against the current directory, as in the server
    // whose data directory it is; the test's own is given back at the end.
    FilesTest() : savedDirectory_(std::filesystem::current_path()) {
        drives.map('C', root.path());
        std::filesystem::current_path(root.path());
    }
    ~FilesTest() override { std::filesystem::current_path(savedDirectory_); }

    std::unique_ptr<net::ConnectionState> connect() { return operations.beginConnection(0x0100007F); }
    Status perform(Request& request) { return request.perform(operations, *connection); }

    std::string fileContent(std::string_view relative) const {
        std::ifstream file(root.at(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    bool exists(std::string_view relative) const { return std::filesystem::exists(root.at(relative)); }

    // Opens an existing file by code 5 (read and write unless told).
    Status open(std::uint32_t channel, std::string_view name, std::uint32_t modifier = 0,
                net::ConnectionState* state = nullptr) {
        Request request(FunctionCode::Lookup, modifier);
        request.word(1, channel).text(2, name);
        return request.perform(operations, state != nullptr ? *state : *connection);
    }
    Status create(std::uint32_t channel, std::string_view name, net::ConnectionState* state = nullptr) {
        Request request(FunctionCode::Create);
        request.word(1, channel).text(2, name);
        return request.perform(operations, state != nullptr ? *state : *connection);
    }

    std::filesystem::path savedDirectory_;
    kov::testing::TempFolder root;
    DriveTable drives;
    RecordingEvents events;
    FixedJobs jobs;
    ShareTable shares;
    RangeLockTable ranges;
    ConfinedFileSystem disk{drives};
    FileOperations operations{FileServices{drives, events, jobs, shares, ranges, disk}};
    std::unique_ptr<net::ConnectionState> connection = connect();
};

}  // namespace kov::hub::testing

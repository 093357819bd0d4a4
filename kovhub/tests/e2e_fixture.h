// A whole server in this process on 127.0.0.1 at a free port, over a
// temporary folder: "data" is its data directory (and current directory),
// "disk" is drive C:. Nodes are kovnetclient connections.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/drive_table.h"
#include "common/tests/temp_folder.h"
#include "kovhub/hub_server.h"
#include "tools/kovnetclient/net_client.h"

namespace kov::hub::testing {

using netclient::InputBuffer;
using netclient::NetClient;
using netclient::OutputRequest;
using netclient::Reply;

inline constexpr Status kLoginAccepted = 0x200101E9;
inline constexpr Status kLoginRefused = 0x30010177;
// Bounds every wait, so that a fault shows as a failure instead of a hang.
inline constexpr std::chrono::seconds kPatience{10};

// Function codes as a node sends them.
namespace code {
inline constexpr std::uint32_t kLookup = 5, kCreate = 6, kClose = 7, kDelete = 9, kRename = 10, kCreateDirectory = 16,
                               kInformation = 18, kOpenSearch = 22, kNextSearch = 23, kCloseSearch = 24,
                               kBlockRead = 26, kBlockWrite = 28, kLock = 29, kUnlock = 30, kChannelName = 38,
                               kDeviceOrJob = 66, kByteRead = 67, kByteWrite = 68, kSeek = 69, kDefaultDirectory = 106;
}

inline InputBuffer text(std::uint32_t argument, std::string_view value) {
    return {argument, netclient::textBuffer(value)};
}
inline InputBuffer data(std::uint32_t argument, std::string_view value) {
    return {argument, std::vector<std::uint8_t>(value.begin(), value.end())};
}
inline std::string textOf(const Reply& reply, std::size_t buffer) {
    const auto& bytes = reply.buffers.at(buffer).data;
    auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}
inline std::uint32_t wordOf(const Reply& reply, std::size_t buffer, std::size_t at = 0) {
    const auto& bytes = reply.buffers.at(buffer).data;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

class HubTest : public ::testing::Test {
protected:
    HubTest() : savedDirectory_(std::filesystem::current_path()) {
        root.folder("data");
        root.folder("disk");
        drives.map('C', root.at("disk"));
        std::filesystem::current_path(root.at("data"));
        server = std::make_unique<HubServer>(DataDirectory(root.at("data")), drives, processServices());
    }
    ~HubTest() override {
        server.reset();
        std::filesystem::current_path(savedDirectory_);
    }

    // Starts the server; accounting is off unless the test turns it on first.
    void start(bool accounting = false) {
        server->configuration().setAccounting(accounting);
        std::string error;
        ASSERT_TRUE(server->start({"127.0.0.1", 0}, &error)) << error;
    }

    // A connection that has logged in with `user` and `hash`, or nullptr.
    std::unique_ptr<NetClient> connect(std::string_view user = "NODE", const netclient::PasswordHash& hash = {}) {
        auto client = std::make_unique<NetClient>();
        if (client->connect("127.0.0.1", server->port()) != 0) return nullptr;
        client->setReceiveTimeout(kPatience);
        std::optional<Reply> reply = client->login(user, hash);
        if (!reply || reply->status != kLoginAccepted) return nullptr;
        return client;
    }

    // One request of kind 2 and its reply (a reply with status 0xFFFFFFFF when none came).
    static Reply call(NetClient& client, std::uint32_t functionCode, std::uint32_t modifier,
                      std::vector<std::uint32_t> arguments, std::vector<OutputRequest> outputs = {},
                      std::vector<InputBuffer> inputs = {}) {
        static std::uint32_t identifier = 0;
        std::optional<Reply> reply = client.call(
            {netclient::kKindReplyWithCount, ++identifier, functionCode, modifier, std::move(arguments),
             std::move(outputs), std::move(inputs)});
        if (!reply) return Reply{0, 0, 0, 0xFFFFFFFF, 0, {}};
        return *reply;
    }

    std::string diskFile(std::string_view relative, std::string_view content = "") {
        return root.file("disk/" + std::string(relative), content);
    }
    std::string diskContent(std::string_view relative) const {
        std::ifstream file(root.at("disk/" + std::string(relative)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::filesystem::path savedDirectory_;
    kov::testing::TempFolder root;
    DriveTable drives;
    std::unique_ptr<HubServer> server;
};

}  // namespace kov::hub::testing

// The file services as the network front calls them: one operation per
// function code on the connection's channels, search contexts and jobs.
#pragma once

#include <cstdint>
#include <memory>

#include "kovhub/files/file_connection.h"
#include "kovhub/files/operation_call.h"
#include "kovhub/protocol/services.h"

namespace kov::hub {

class FileOperations final : public net::Operations {
public:
    explicit FileOperations(FileServices services) : services_(services) {}

    std::unique_ptr<net::ConnectionState> beginConnection(std::uint32_t peerAddress) override;
    Status perform(net::FunctionCode code, net::ConnectionState& state, std::uint32_t modifier,
                   const net::Arguments& arguments, std::uint32_t* extra) override;
    // Closes every channel and search of the connection; failures are ignored.
    void endConnection(net::ConnectionState& state) override;

private:
    FileServices services_;
};

}  // namespace kov::hub

// The running network server as the control window sees it.
#pragma once

#include "kovhub/log/checked_allocator.h"
#include "kovhub/net/server.h"
#include "kovhub/ui/server_handle.h"

namespace kov::hub {

class NetServerControl final : public ServerControl {
public:
    explicit NetServerControl(net::Server& server, const CheckedAllocator& memory = serverAllocator())
        : server_(server), memory_(memory) {}

    std::int32_t activeConnections() const override { return server_.activeConnections(); }
    std::size_t bytesInUse() const override { return memory_.bytesInUse(); }
    // Stops accepting; the server's stop also ends the connections in order.
    void stopAccepting() override { server_.stop(); }

private:
    net::Server& server_;
    const CheckedAllocator& memory_;
};

}  // namespace kov::hub

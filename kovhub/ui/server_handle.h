// What the control window and the administration commands work on: the
// server's settings and lists, the files that keep them, and the running
// server's counters and stop. The pages and the commands go through the same
// functions, so both follow the same rules and change the same files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kovhub/accounts/account_lists.h"
#include "kovhub/log/configuration.h"
#include "kovhub/log/data_directory.h"
#include "kovhub/log/event_log.h"

namespace kov::hub {

// Host paths of KOVUAF.WIN and KovNet.cfg.
struct ServerFiles {
    std::string accountFile;
    std::string configurationFile;
};

// The files of the data directory named by the "Path" value.
ServerFiles serverFilesIn(const DataDirectory& directory);

// The settings and lists the pages edit. `log` is the running server's event
// log, whose file logging follows the Events page; it is null where no server
// runs (the administration commands).
struct HubState {
    Configuration& configuration;
    AccountLists& lists;
    ServerFiles files;
    EventLog* log = nullptr;
};

// What the control window reads from and asks of the running server. Each
// member has a harmless default so a fake overrides only what it needs.
class ServerControl {
public:
    virtual ~ServerControl() = default;
    // "Active threads:": connections between accept and the end of their thread.
    virtual std::int32_t activeConnections() const { return 0; }
    // "Allocated memory:": the checked allocator's bytes in use.
    virtual std::size_t bytesInUse() const { return 0; }
    // Stops the accept thread; called once, on the user-interface thread,
    // when the user has confirmed the shut-down.
    virtual void stopAccepting() {}
};

struct ServerHandle {
    HubState state;
    ServerControl& control;
};

}  // namespace kov::hub

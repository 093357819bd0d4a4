// The whole file server without its window: the configuration, the account
// lists, the event log, the drive table, the file operations and the network
// front, put together in the start-up order of the server:
//   (the data directory is already the current directory)
//   account file → checked allocator → KovNet.cfg → Event.Log → listener.
#pragma once

#include <cstdint>
#include <string>

#include "common/confined_path.h"
#include "common/drive_table.h"
#include "common/share_table.h"
#include "kovhub/accounts/account_lists.h"
#include "kovhub/files/confined_file_system.h"
#include "kovhub/files/file_operations.h"
#include "kovhub/files/job_list.h"
#include "kovhub/files/range_lock_table.h"
#include "kovhub/log/checked_allocator.h"
#include "kovhub/log/configuration.h"
#include "kovhub/log/data_directory.h"
#include "kovhub/log/event_log.h"
#include "kovhub/net/hub_services.h"
#include "kovhub/net/server.h"

namespace kov::hub {

// What the server takes from the process it runs in; it outlives the server
// and every thread the server started.
struct ProcessServices {
    CheckedAllocator& memory;
    net::HostResolver& resolver;
    JobSource& jobs;
};

// The process's own: the server allocator, the system's resolver, the
// processes of this user.
ProcessServices processServices();

class HubServer {
public:
    // Loads the account file and the configuration from the data directory
    // and opens Event.Log when file logging is on. The drive table is the
    // one nodes see; it must outlive the server. No node reaches the
    // server's own files (and their temporary files) by any name.
    HubServer(const DataDirectory& dataDirectory, const DriveTable& drives,
              ProcessServices process);
    ~HubServer();  // stops the server
    HubServer(const HubServer&) = delete;
    HubServer& operator=(const HubServer&) = delete;

    // Sets up the listener and starts accepting. On failure logs "Cannot
    // accept network requests" and returns false (with the reason in `error`).
    bool start(const net::ListenerOptions& options, std::string* error = nullptr);
    // Stops accepting, ends every connection (closing its channels and
    // searches) and waits for their threads. Idempotent.
    void stop();

    std::uint16_t port() const { return network_.port(); }
    Configuration& configuration() { return configuration_; }
    AccountLists& accounts() { return accounts_; }
    EventLog& events() { return log_; }
    net::Server& network() { return network_; }

private:
    ReservedFiles reserved_;  // the files above, refused to nodes
    Configuration configuration_;
    AccountLists accounts_;
    EventLog log_;
    net::EventLogSink eventSink_;
    net::AccountsLoginDecider loginDecider_;
    // Opens and range locks of every connection meet in these tables.
    ShareTable shares_;
    RangeLockTable ranges_;
    ConfinedFileSystem disk_;
    FileOperations files_;
    net::Server network_;
};

}  // namespace kov::hub

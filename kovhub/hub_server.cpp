/*
 * Builds the whole server from one data directory and one drive table. Members are constructed in
 * declaration order, so each one that takes references gets parts that already exist, though the
 * configuration and accounts are still empty at that point. The constructor body then fills them
 * from the data directory's files. start and stop only pass through to the network front, and the
 * destructor stops it.
 */
#include "kovhub/hub_server.h"

#include <filesystem>

#include "kovhub/accounts/account_file.h"
#include "kovhub/files/job_list.h"
#include "kovhub/log/checked_allocator.h"

namespace kov::hub {
namespace {

// The data directory's files that belong to the server, by their host
// folder; the folder is taken before any node can change the current one.
ReservedFiles serverFiles(const DataDirectory& dataDirectory) {
    // The folder comes from the account file's host path. A bare name with no folder gives an
    // empty parent, which becomes "." (the current directory).
    ReservedFiles reserved;
    std::string accounts = dataDirectory.hostFileName(kAccountFileName);
    std::string folder = std::filesystem::path(accounts).parent_path().string();
    // All three server files are reserved in that one folder, so they are refused to nodes there.
    reserved.reserve(folder.empty() ? std::string(".") : folder,
                     {kAccountFileName, kConfigurationFileName, kEventLogFileName});
    return reserved;
}

}  // namespace

// Bundles the process-wide allocator, resolver and job source that every HubServer in the process
// shares.
ProcessServices processServices() { return {serverAllocator(), net::systemResolver(), processJobs()}; }

HubServer::HubServer(const DataDirectory& dataDirectory, const DriveTable& drives, ProcessServices process)
    : reserved_(serverFiles(dataDirectory)),
      log_(configuration_, dataDirectory.hostFileName(kEventLogFileName), process.memory),
      eventSink_(log_),
      loginDecider_(accounts_, configuration_, log_),
      disk_(drives, &reserved_),
      files_(FileServices{drives, eventSink_, process.jobs, shares_, ranges_, disk_}),
      network_(net::ServerServices{loginDecider_, eventSink_, files_, process.memory, process.resolver}) {
    // Protection comes before loading, so the file is already guarded while it is read.
    protectAccountFile(dataDirectory.hostFileName(kAccountFileName));
    loadAccountFile(accounts_, dataDirectory.hostFileName(kAccountFileName));
    loadConfigurationFile(configuration_, dataDirectory.hostFileName(kConfigurationFileName));
    // This comes after the configuration is loaded, so the log acts on the file-logging setting
    // from KovNet.cfg rather than the default.
    log_.switchFileLogging();
}

HubServer::~HubServer() { stop(); }

bool HubServer::start(const net::ListenerOptions& options, std::string* error) {
    // The reason for a failure is left in `error` by the network front; only the fixed line goes
    // to the event log.
    if (network_.start(options, error)) return true;
    log_.logAlways("Cannot accept network requests");
    return false;
}

void HubServer::stop() { network_.stop(); }

}  // namespace kov::hub

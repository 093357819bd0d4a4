// The functions behind kovnet's commands, one per command (see the table in
// command_table.cpp). Each sends its requests over the session, prints what
// the answer tells on the session's output and returns the final status.
#pragma once

#include <string>

#include "common/status.h"
#include "tools/kovnet/invocation.h"

namespace kov::kovnet {

class Session;

// Session: log in, probe, one request as given, concurrent load.
Status runLogin(Session& session, const Invocation& invocation);
Status runPing(Session& session, const Invocation& invocation);
Status runRaw(Session& session, const Invocation& invocation);
bool checkRaw(const Invocation& invocation, std::string& error);
Status runLoad(Session& session, const Invocation& invocation);
bool checkLoad(const Invocation& invocation, std::string& error);

// Channels.
Status runOpen(Session& session, const Invocation& invocation);
Status runCreate(Session& session, const Invocation& invocation);
Status runRead(Session& session, const Invocation& invocation);
Status runWrite(Session& session, const Invocation& invocation);
Status runSeek(Session& session, const Invocation& invocation);
bool checkSeek(const Invocation& invocation, std::string& error);
Status runLock(Session& session, const Invocation& invocation);
Status runUnlock(Session& session, const Invocation& invocation);
Status runClose(Session& session, const Invocation& invocation);
Status runName(Session& session, const Invocation& invocation);

// Names.
Status runStat(Session& session, const Invocation& invocation);
Status runDisk(Session& session, const Invocation& invocation);
Status runDir(Session& session, const Invocation& invocation);
bool checkDir(const Invocation& invocation, std::string& error);
Status runCd(Session& session, const Invocation& invocation);
bool checkCd(const Invocation& invocation, std::string& error);
Status runDelete(Session& session, const Invocation& invocation);
Status runRename(Session& session, const Invocation& invocation);
Status runMkdir(Session& session, const Invocation& invocation);

// Devices and jobs.
Status runDevice(Session& session, const Invocation& invocation);
Status runJob(Session& session, const Invocation& invocation);
Status runJobs(Session& session, const Invocation& invocation);

// Whole files.
Status runGet(Session& session, const Invocation& invocation);
Status runPut(Session& session, const Invocation& invocation);

}  // namespace kov::kovnet

// The host command channel: lines from the host that drive the client's
// file side. SEND uploads a PC file, GET fetches a host file, CWD and CD
// change the PC's current directory; BYE, PCTON and PCTOFF are taken.
// Answers with a code go back as answers, texts as messages.
#pragma once

#include <string>
#include <string_view>

#include "common/status.h"
#include "kovgc/transfer/transfer_engine.h"

namespace kov::transfer {

// The PC's current drive and directory, as CWD and CD change them.
class CurrentDirectory {
public:
    virtual ~CurrentDirectory() = default;
    // Makes a drive current; being on it already is success.
    // kDriveNotChanged when the letter names no drive.
    virtual Status changeDrive(char letter) = 0;
    // Makes a folder (a file specification) current; kBadPath when it cannot.
    virtual Status changeDirectory(std::string_view fileSpecification) = 0;
};

class HostCommands {
public:
    HostCommands(TransferEngine& engine, CurrentDirectory& directory) : engine_(engine), directory_(directory) {}

    // One line of channel 5, without its CR.
    void execute(std::string_view line);

private:
    void send(std::string_view argument, bool stripPath);
    void get(std::string_view argument);
    void changeDirectory(std::string_view argument);

    TransferEngine& engine_;
    CurrentDirectory& directory_;
};

}  // namespace kov::transfer

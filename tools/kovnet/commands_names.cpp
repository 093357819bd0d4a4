// Name commands: stat, disk, cd, delete, rename, mkdir.
#include <cstdio>

#include "common/file_status.h"

#include "tools/kovnet/commands.h"
#include "tools/kovnet/output.h"
#include "tools/kovnet/session.h"
#include "tools/kovnetclient/item_list_reader.h"
#include "tools/kovnetclient/operations.h"

namespace kov::kovnet {

namespace {

using namespace netclient;

// Selector 0 asks for the whole item list. Only with it is a recognised attribute set printed in
// the fixed layout.
constexpr std::uint32_t kWholeList = 0;

void printFileAttributes(std::FILE* out, const FileAttributes& attributes) {
    // The text from dateAndTime is split by position: its first ten characters are the date, and
    // everything from index 11 is the time, so the character at index 10 is dropped.
    std::fprintf(out, "Date        %s\n", dateAndTime(attributes).substr(0, 10).c_str());
    std::fprintf(out, "Time        %s\n", dateAndTime(attributes).substr(11).c_str());
    std::fprintf(out, "Size        %u bytes\n", attributes.size);
    std::fprintf(out, "Attributes  %s\n", attributeNames(attributes).c_str());
}

}  // namespace

Status runStat(Session& session, const Invocation& invocation) {
    // --item picks one item. Its answer is printed as raw items, as is a whole list from which no
    // file attributes can be read.
    const std::uint32_t selector = invocation.numberOption("--item", kWholeList);
    auto answer = session.ask(informationRequest(invocation.text(0), invocation.textOption("--default"), selector));
    if (answer.status != kSuccess) return answer.status;
    const std::vector<ListItem> items = readItemList(bytesOf(answer.reply, tag::kInformation));
    auto attributes = fileAttributesOf(items);
    if (selector == kWholeList && attributes) {
        printFileAttributes(session.out(), *attributes);
    } else {
        printItems(session.out(), items);
    }
    return kSuccess;
}

Status runDisk(Session& session, const Invocation& invocation) {
    // Without a drive word, the information asked for is that of C:.
    const std::string drive = invocation.has(0) ? invocation.text(0) : "C:";
    auto answer = session.ask(diskInformationRequest(drive, invocation.numberOption("--item", kWholeList)));
    if (answer.status != kSuccess) return answer.status;
    printItems(session.out(), readItemList(bytesOf(answer.reply, tag::kInformation)));
    return kSuccess;
}

bool checkCd(const Invocation& invocation, std::string& error) {
    // defaultDirectoryRequest gives nothing for a path longer than its room allows, at most
    // kDefaultDirectoryRoom - 1 characters. Making that call here refuses such a path before
    // anything is sent.
    if (defaultDirectoryRequest(invocation.text(0))) return true;
    error = "the path has at most " + std::to_string(kDefaultDirectoryRoom - 1) + " characters";
    return false;
}

Status runCd(Session& session, const Invocation& invocation) {
    auto request = defaultDirectoryRequest(invocation.text(0));
    // This is the same test as checkCd; a path it refuses returns kBadPath without a request.
    return request ? session.ask(*request).status : file_status::kBadPath;
}

Status runDelete(Session& session, const Invocation& invocation) {
    return session
        .ask(deleteRequest(invocation.text(0), invocation.textOption("--default"), invocation.flag("--directory")))
        .status;
}

Status runRename(Session& session, const Invocation& invocation) {
    return session.ask(renameRequest(invocation.text(0), invocation.textOption("--default"), invocation.text(1)))
        .status;
}

// The server creates the levels of the name's directory part and takes the
// text after the last "\" for a file name; a name given alone gets a "\" so
// that its last level is made too. With a default the merged name decides.
Status runMkdir(Session& session, const Invocation& invocation) {
    std::string name = invocation.text(0);
    const std::string defaultName = invocation.textOption("--default");
    // For example, "mkdir A\B" is sent as "A\B\", so both A and B are made. With --default set,
    // the name goes unchanged.
    if (defaultName.empty() && !name.ends_with('\\')) name += '\\';
    return session.ask(createDirectoryRequest(name, defaultName)).status;
}

}  // namespace kov::kovnet

#include "kovdir/lister/status_chain.h"

#include "common/messages.h"
#include "kovdir/lister/lister_status.h"

namespace kov::lister {

void StatusChain::push(Status status, std::vector<std::string> arguments) {
    if (arguments.size() > kMaximumStatusArguments) arguments.resize(kMaximumStatusArguments);
    pending_.insert(pending_.begin(), Pending{status, std::move(arguments)});
}

std::vector<std::string> StatusChain::takeLines() {
    std::vector<std::string> lines;
    for (const Pending& pending : pending_) {
        std::string text = formatMessage(listerMessages(), systemMessages(), pending.status, pending.arguments);
        // Our texts carry no lead character of their own to give up for the
        // mark, so the mark goes in front of the text.
        lines.push_back(lines.empty() ? text : "-" + text);
    }
    pending_.clear();
    return lines;
}

Status StatusChain::print(Console& console) {
    for (const std::string& line : takeLines()) {
        if (Status status = console.write(line + "\n"); status != kSuccess) return status;
    }
    return kSuccess;
}

}  // namespace kov::lister

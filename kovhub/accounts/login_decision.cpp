/*
 * Decides whether a connection may be served. With accounting off every login passes, and a
 * trusted peer address passes whatever user it names. Otherwise the named account must exist and
 * its stored hash must equal the one sent. Each step is written to the event log, so an unknown
 * user and a wrong password, which return the same status, can be told apart there.
 */
#include "kovhub/accounts/login_decision.h"

#include <string>

#include "common/ipv4_address.h"

namespace kov::hub {

namespace {

// Compares every byte, so the time taken tells nothing of where they differ.
bool sameHash(std::span<const std::uint8_t, kPasswordHashSize> a, const PasswordHash& b) {
    std::uint8_t difference = 0;
    // OR-ing the XOR of each byte pair leaves 0 only when all 32 bytes match.
    for (std::size_t i = 0; i < kPasswordHashSize; ++i) difference |= a[i] ^ b[i];
    return difference == 0;
}

}  // namespace

Status decideLogin(const LoginRequest& request, const AccountLists& lists, const Configuration& configuration,
                   EventLog& log) {
    const std::string user(request.userName);
    const std::string peer = formatDottedQuad(request.peerAddress);
    log.log(EventClass::Threads, "Now serving <%s> from %s", user.c_str(), peer.c_str());
    if (!configuration.accounting()) return kSuccess;

    log.log(EventClass::Authentication, "Checking %s as trusted ip", peer.c_str());
    if (lists.isTrusted(request.peerAddress)) {
        log.log(EventClass::Authentication, "IP address is OK");
        return kSuccess;
    }
    log.log(EventClass::Authentication, "Untrusted IP address");
    log.log(EventClass::Authentication, "Authorize user:%s", user.c_str());

    auto account = lists.findAccount(request.userName);
    if (!account) {
        log.log(EventClass::Authentication, "User <%s> is unknown", user.c_str());
        return kLoginRefused;
    }
    if (!sameHash(request.hash, account->hash)) {
        log.logAlways("Password wrong");
        return kLoginRefused;
    }
    return kSuccess;
}

}  // namespace kov::hub

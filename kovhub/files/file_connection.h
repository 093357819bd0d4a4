// The state of one connection's file services, zeroed when its login has
// succeeded and owned by its thread alone: the channels, the search contexts
// and the job snapshot.
#pragma once

#include <array>
#include <cstddef>

#include "common/directory_search.h"
#include "kovhub/files/channel_table.h"
#include "kovhub/files/job_list.h"
#include "kovhub/protocol/services.h"

namespace kov::hub {

inline constexpr std::size_t kSearchContextCount = 20;

class FileConnection final : public net::ConnectionState {
public:
    ChannelTable channels;
    std::array<SearchContext, kSearchContextCount> searches;
    JobSnapshot jobs;
};

}  // namespace kov::hub

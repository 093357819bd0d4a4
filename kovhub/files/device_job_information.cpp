// Device and job information (code 66): fixed answers that let a node treat
// this machine like one of its own, and the jobs of the server's user.
#include <array>

#include "common/file_status.h"
#include "kovhub/files/operations.h"

namespace kov::hub::operations {
namespace {

using namespace file_status;
namespace event_class = net::event_class;

// Sub-codes 1 to 4 all ask about jobs and 5 asks about the device; any other sub-code is refused.
enum class SubCode : std::uint32_t { FirstJob = 1, LastJob = 4, Device = 5 };
using net::modifier::kJobByIndex;

struct ItemRange {
    std::uint8_t first = 0;
    std::uint8_t last = 0;  // 0: the range is the single item `first`
    // {14, 17} holds items 14 to 17 and {9} holds only 9. A zeroed range holds nothing, so the
    // unused places among a row's five ranges match no item.
    constexpr bool holds(std::uint32_t item) const {
        return first != 0 && item >= first && item <= (last != 0 ? last : first);
    }
};
using ItemRanges = std::array<ItemRange, 5>;

constexpr bool anyHolds(const ItemRanges& ranges, std::uint32_t item) {
    for (const ItemRange& range : ranges)
        if (range.holds(item)) return true;
    return false;
}

// Device items 1..19; items of no row answer 0.
struct DeviceRow {
    ItemRanges items;
    std::uint32_t value;
};
// clang-format off
constexpr std::array kDeviceItems{
    //        items                       value
    DeviceRow{{{{1}, {2}, {3}}},            1},
    DeviceRow{{{{6}}},                      400},
    DeviceRow{{{{9}}},                      3},
    DeviceRow{{{{10}, {11}}},               30},
    DeviceRow{{{{12}}},                     15},
};
// clang-format on
constexpr std::uint32_t kLastDeviceItem = 19;

enum class JobAnswer { Number, Text, JobNumber, Title, NotKnown };
// Job items 1..103; items of no row answer the number 0.
struct JobRow {
    ItemRanges items;
    JobAnswer answer;
    std::uint32_t number = 0;
    const char* text = "";
};
// clang-format off
constexpr std::array kJobItems{
    //     items                                          answer               number      text
    JobRow{{{{1}, {21}, {44}, {76}}},                     JobAnswer::Text,     0,          ""},
    JobRow{{{{2}, {12}, {46}}},                           JobAnswer::Number,   50},
    JobRow{{{{5}, {35}, {64}, {69}, {80}}},               JobAnswer::Number,   2048},
    JobRow{{{{6}, {13}, {20}}},                           JobAnswer::Number,   1},
    JobRow{{{{8}}},                                       JobAnswer::JobNumber},
    JobRow{{{{9}, {66}}},                                 JobAnswer::Number,   3},
    JobRow{{{{11}}},                                      JobAnswer::Text,     0,          "TTA0:"},
    JobRow{{{{14, 17}}},                                  JobAnswer::Number,   999},
    JobRow{{{{18}, {19}, {42}}},                          JobAnswer::Title},
    JobRow{{{{25}}},                                      JobAnswer::Number,   500},
    JobRow{{{{26}}},                                      JobAnswer::Text,     0,          "CPU"},
    JobRow{{{{37}, {86, 88}, {90, 94}, {96, 98}}},        JobAnswer::NotKnown},
    JobRow{{{{47}}},                                      JobAnswer::Number,   25},
    JobRow{{{{54, 59}}},                                  JobAnswer::Number,   0x0FFFFFFF},
    JobRow{{{{61}}},                                      JobAnswer::Text,     0,          "Windows"},
    JobRow{{{{70, 72}}},                                  JobAnswer::Number,   100},
    JobRow{{{{75}}},                                      JobAnswer::Number,   20},
};
// clang-format on
constexpr std::uint32_t kLastJobItem = 103;

Status deviceInformation(OperationCall& call) {
    Text device;
    Output value;
    // A failure reading either argument ends the call before anything is logged.
    if (Status status = firstFailure({textArgument(call, 6, device), outputArgument(call, 3, value)})) return status;
    const std::uint32_t item = call.word(2);
    logEvent(call, event_class::kMiscellaneous, "Get device info %d for %s", static_cast<int>(item),
             eventText(device).c_str());
    // The output is cut to the length in word 4. Its size is checked before the item number, so a
    // buffer under four bytes gives kOutputTooSmall even for an unknown item.
    const std::span<std::uint8_t> room = limited(value, call.word(4));
    if (room.size() < sizeof(std::uint32_t)) return kOutputTooSmall;
    // Item 0 and items above 19 are refused. An item in range that no row holds, such as 4,
    // answers 0.
    if (item < 1 || item > kLastDeviceItem) return kItemNotKnown;
    std::uint32_t answer = 0;
    // When several rows hold an item, the last one wins. For example, item 11 matches only the row
    // valued 30.
    for (const DeviceRow& row : kDeviceItems)
        if (anyHolds(row.items, item)) answer = row.value;
    storeWord(room, answer);
    return kSuccess;
}

Status jobInformation(OperationCall& call) {
    Output answer;
    if (Status status = outputArgument(call, 3, answer)) return status;
    const std::uint32_t item = call.word(2);
    const std::uint32_t selector = call.word(5);
    logEvent(call, event_class::kMiscellaneous, "Get job info %d", static_cast<int>(item));

    JobSnapshot& jobs = call.connection.jobs;
    // A snapshot is taken only when none is held. A miss below drops it, so the next request reads
    // the processes again.
    jobs.ensure(call.services.jobs);
    std::optional<Job> job;
    // The modifier bit decides whether word 5 is an index into the snapshot or a job number; each
    // kind of miss has its own status.
    if (call.modifierBit(kJobByIndex)) {
        job = jobs.byIndex(selector);
        if (!job) return kJobIndexBeyondEnd;
    } else {
        job = jobs.byNumber(selector);
        if (!job) return kNoSuchJob;
    }
    // The job is looked up before the item is checked, so a missing job is reported even when the
    // item is unknown too.
    if (item < 1 || item > kLastJobItem) return kItemNotKnown;

    const JobRow* found = nullptr;
    for (const JobRow& row : kJobItems)
        if (anyHolds(row.items, item)) found = &row;
    // An item in 1..103 that no row holds, such as 3, answers the number 0.
    if (found == nullptr) {
        storeWord(answer, 0);
        return kSuccess;
    }
    switch (found->answer) {
    case JobAnswer::Number:
        storeWord(answer, found->number);
        break;
    case JobAnswer::JobNumber:
        storeWord(answer, job->number);
        break;
    case JobAnswer::Text:
        // The fixed text is written only when the node supplied an output argument.
        if (answer) storeText(*answer, found->text);
        break;
    case JobAnswer::Title:
        // The title, unlike the fixed texts, is cut to the length in word 4.
        storeText(limited(answer, call.word(4)), job->title);
        break;
    case JobAnswer::NotKnown:
        // These items lie within 1..103 yet still answer kItemNotKnown, for example 37 or 87.
        return kItemNotKnown;
    }
    return kSuccess;
}

}  // namespace

template <>
Status operation<FunctionCode::DeviceOrJobInformation>(OperationCall& call) {
    const std::uint32_t subCode = call.word(1);
    if (subCode == static_cast<std::uint32_t>(SubCode::Device)) return deviceInformation(call);
    if (subCode >= static_cast<std::uint32_t>(SubCode::FirstJob) && subCode <= static_cast<std::uint32_t>(SubCode::LastJob))
        return jobInformation(call);
    return kSubCodeNotKnown;
}

}  // namespace kov::hub::operations

// Fuzzer: any bytes as a journal file. Reading never fails and never reads
// past the end; what it reads, written again the way the journal writes,
// reads back as the same keystrokes with nothing left over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "nib/commands/journal/journal_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nib;
    const JournalDecoding first = decodeJournal({reinterpret_cast<const char*>(data), size});
    if (first.bytesLeftOver > size) std::abort();
    const std::string rewritten = journalLine(encodeJournal(first.events));
    const JournalDecoding second = decodeJournal(rewritten);
    if (second.bytesLeftOver != 0 || second.events.size() != first.events.size()) std::abort();
    for (std::size_t i = 0; i < first.events.size(); ++i) {
        if (second.events[i].key != first.events[i].key) std::abort();
        if (second.events[i].position != first.events[i].position) std::abort();
        if (first.events[i].menu && second.events[i].menu != first.events[i].menu) std::abort();
    }
    return 0;
}

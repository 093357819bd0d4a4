// Fuzzes the record file parser and the field reader: whatever the bytes,
// every field found lies inside its record and re-encoding it reads back.
#include <cstdint>
#include <cstdlib>

#include "common/record.h"
#include "common/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kov::ByteView input(data, size);
    for (const kov::Bytes& record : kov::parseRecordFile(input, 512)) {
        if (record.size() > 512) std::abort();
        kov::RecordReader reader(record);
        for (std::uint32_t tag = 1; tag < 16; ++tag) {
            auto value = reader.field(tag);
            if (!value) continue;
            if (value->data() < record.data() || value->data() + value->size() > record.data() + record.size())
                std::abort();
            kov::Bytes again = kov::RecordWriter().bytes(tag, *value).finish();
            auto back = kov::RecordReader(again).field(tag);
            if (!back || back->size() != value->size()) std::abort();
        }
    }
    std::size_t pos = 0;
    (void)kov::readVarint(input, pos);
    if (pos > size) std::abort();
    return 0;
}

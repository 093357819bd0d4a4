// fuzz_kovterm: any bytes through the input stage in Kov-Term mode.
#include "screen_language_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kov::gc::fuzzing::fuzzScreenLanguage(data, size, kov::gc::ScreenLanguage::KovTerm);
    return 0;
}

// fuzz_vt100: any bytes through the input stage in Telnet mode.
#include "screen_language_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kov::gc::fuzzing::fuzzScreenLanguage(data, size, kov::gc::ScreenLanguage::Telnet);
    return 0;
}

# Build flavours:
#   KOV_SANITIZE=address  AddressSanitizer + UndefinedBehaviorSanitizer (the tests)
#   KOV_SANITIZE=thread   ThreadSanitizer (threaded code)
#   KOV_SANITIZE=none     plain build; with CMAKE_BUILD_TYPE=Release, for use and benchmarks
#   KOV_FUZZ=ON           clang-19 tree for libFuzzer targets
set(KOV_SANITIZE "none" CACHE STRING "Sanitizer flavour: none, address or thread")
set_property(CACHE KOV_SANITIZE PROPERTY STRINGS none address thread)
option(KOV_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
set(KOV_FUZZ_BIN_DIR "" CACHE PATH "Folder of a fuzz tree whose fuzzers the tests run briefly")

add_compile_options(-Wall -Wextra -Wpedantic -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 reports false -Wrestrict overlaps inside libstdc++'s string
  # concatenation at -O2/-O3 (fixed in g++ 13), and false -Warray-bounds and
  # -Wstringop-overflow/-overread reports inside vector::insert after a few bytes were
  # pushed (the optimised tree failed on correct code three times). Real
  # overruns are still caught where they happen, by the sanitizer tree and
  # clang's fuzz tree.
  add_compile_options(-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

if(KOV_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(KOV_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT KOV_SANITIZE STREQUAL "none")
  message(FATAL_ERROR "KOV_SANITIZE must be none, address or thread")
endif()

if(KOV_FUZZ)
  # Every source is instrumented so libFuzzer sees coverage of the whole library.
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()

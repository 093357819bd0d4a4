# GoogleTest through CTest, and fuzz targets that double as corpus-replay tests.
if(NOT KOV_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# The environment of every test. The sanitizers read their suppressions of
# system libraries' own faults from it (cmake/sanitizers/); the options are
# harmless where a sanitizer is not built in. Tests that run programs pass
# it on to them.
set(KOV_TEST_ENVIRONMENT
  "KOV_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/sanitizers/lsan.supp"
  "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/sanitizers/tsan.supp")

# kov_set_test_environment(test...): KOV_TEST_ENVIRONMENT for tests added with add_test.
function(kov_set_test_environment)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT "${KOV_TEST_ENVIRONMENT}")
endfunction()

# kov_add_tests(name SOURCES... LIBS...)
function(kov_add_tests name)
  if(KOV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${name}_TESTS)
  # The discovered tests get the environment from a script that CTest runs
  # after the one that adds them: PROPERTIES of gtest_discover_tests would
  # split a list value such as the environment into separate properties.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${script} "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${KOV_TEST_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# kov_add_fuzzer(name SOURCE file LIBS... CORPUS dir)
# In the clang tree it becomes a libFuzzer program; in the g++ tree the same
# entry point replays the corpus as an ordinary test, and when a clang tree is
# known its fuzzer runs for a few seconds as a test too.
set(KOV_FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzzer runs during the tests")
if(KOV_FUZZ)
  # The fuzz tree builds only this target: the fuzzers and what they link.
  add_custom_target(kov_fuzzers)
endif()
function(kov_add_fuzzer name)
  cmake_parse_arguments(F "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  if(KOV_FUZZ)
    add_executable(${name} ${F_SOURCE})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
    add_dependencies(kov_fuzzers ${name})
    return()
  endif()
  add_executable(${name}_replay ${F_SOURCE} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
  add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${F_CORPUS})
  kov_set_test_environment(fuzz_replay.${name})
  if(KOV_FUZZ_BIN_DIR AND EXISTS ${KOV_FUZZ_BIN_DIR})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
    add_test(NAME fuzz_run.${name}
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz-run.sh
              ${KOV_FUZZ_BIN_DIR}/${rel}/${name} ${F_CORPUS} ${work} ${KOV_FUZZ_SECONDS})
    kov_set_test_environment(fuzz_run.${name})
  endif()
endfunction()

# The file server under stress: 200 nodes at once with abrupt ends, and a
# fuzzer that sends arbitrary frames through the real file operations.
kov_add_tests(kovhub_load_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/load_connections_test.cpp
  LIBS kovhub_server kovnetclient)

kov_add_fuzzer(fuzz_file_frames
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_file_frames.cpp
  LIBS kovhub_files kovhubnet_hub kovhub_log kovnetclient
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/fuzz_file_frames)

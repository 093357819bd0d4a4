# The kovhub program: the server put together from its stages, the
# command line, and the end-to-end tests that run it on real sockets.
add_library(kovhub_server STATIC
  ${CMAKE_CURRENT_LIST_DIR}/hub_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hub_server.cpp
)
target_link_libraries(kovhub_server PUBLIC kovhub_files kovhubnet_hub kovhub_accounts kovhub_log kovcommon)

if(NOT KOV_FUZZ)
  add_executable(kovhub ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(kovhub PRIVATE kovhub_server kovhub_settings_qt)

  kov_add_tests(kovhub_e2e_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_login_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_operations_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_connections_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_program_test.cpp
    LIBS kovhub_server kovnetclient kovnetoptions)
  target_compile_definitions(kovhub_e2e_tests PRIVATE KOVHUB_PROGRAM="$<TARGET_FILE:kovhub>")
  add_dependencies(kovhub_e2e_tests kovhub)
endif()
include(${CMAKE_CURRENT_SOURCE_DIR}/tests/reliability.cmake)

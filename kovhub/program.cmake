# The kovhub program: the server put together from its stages, the
# command line, its control window and administration options, and the
# end-to-end tests that run it on real sockets.
add_library(kovhub_server STATIC
  ${CMAKE_CURRENT_LIST_DIR}/hub_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hub_server.cpp
)
target_link_libraries(kovhub_server PUBLIC kovhub_files kovhubnet_hub kovhub_accounts kovhub_log kovcommon)

if(NOT KOV_FUZZ)
  add_executable(kovhub ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(kovhub PRIVATE kovhub_server kovhub_ui kovcommon_settings_qt)
  include(GNUInstallDirs)
  install(TARGETS kovhub RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  kov_add_tests(kovhub_e2e_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_login_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_operations_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_connections_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_program_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_hostile_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_read_paths_test.cpp
    LIBS kovhub_server kovhub_control kovnetclient kovnetoptions)
  target_compile_definitions(kovhub_e2e_tests PRIVATE KOVHUB_PROGRAM="$<TARGET_FILE:kovhub>")
  add_dependencies(kovhub_e2e_tests kovhub)

  # The program beside a notification area: Xvfb with trayer (skipped without them).
  add_test(NAME kovhub_e2e_tray_program
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tests/e2e_tray_program.sh $<TARGET_FILE:kovhub>)
  set_tests_properties(kovhub_e2e_tray_program PROPERTIES SKIP_RETURN_CODE 77)
  kov_set_test_environment(kovhub_e2e_tray_program)
endif()
include(${CMAKE_CURRENT_SOURCE_DIR}/tests/reliability.cmake)

# The data path: demultiplexer, Telnet filter and screen languages in one
# loop, shared by the tick, the fuzzers and the benchmarks, and the repaint
# that follows it.
add_library(kovgc_datapath STATIC
  ${CMAKE_CURRENT_LIST_DIR}/data_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repaint_collector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tick_clock.cpp
)
target_link_libraries(kovgc_datapath PUBLIC kovgc_session kovgc_emulation)

# The session driver: start-up, the tick, the menu commands and the
# connection's course, over the data path, the screen languages, the display and
# the keyboard. Plain C++; the window program supplies the window operations.
add_library(kovgc_driver STATIC
  ${CMAKE_CURRENT_LIST_DIR}/app_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_transfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kovterm_ini.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/start_options.cpp
)
target_link_libraries(kovgc_driver PUBLIC
  kovgc_datapath kovgc_session kovgc_printer kovgc_emulation kovgc_keyboard kovgc_transfer_posix)

set(driver_tests ${CMAKE_CURRENT_LIST_DIR}/../tests)
kov_add_tests(kovgc_driver_tests
  SOURCES
    ${driver_tests}/driver_commands_test.cpp
    ${driver_tests}/driver_settings_test.cpp
    ${driver_tests}/driver_tick_test.cpp
    ${driver_tests}/driver_flood_test.cpp
    ${driver_tests}/driver_connection_test.cpp
    ${driver_tests}/driver_transfer_test.cpp
    ${driver_tests}/driver_viewer_test.cpp
  LIBS kovgc_driver)

# The printer service and the session log: their core (plain C++) and its
# POSIX edge (files, and printer jobs through `lp`).
add_library(kovgc_printer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/printer_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_outputs_posix.cpp
)
target_link_libraries(kovgc_printer PUBLIC kovgc_session kovcommon)

set(printer_tests ${CMAKE_CURRENT_LIST_DIR}/../tests)
kov_add_tests(kovgc_printer_tests
  SOURCES
    ${printer_tests}/printer_service_test.cpp
    ${printer_tests}/printer_lp_test.cpp
    ${printer_tests}/session_log_test.cpp
  LIBS kovgc_printer)

# End-to-end tests of the terminal client against real peers from Debian's
# packages: telnetd, with login programs of the tests' own (peers/), and
# vttest run through it, whose screens are kept as regression fixtures
# (fixtures/vttest/). They skip when telnetd is not installed. The
# scripted Kov-32 host (tools/kovhost) needs nothing installed.
set(peer_tests ${CMAKE_CURRENT_LIST_DIR})
kov_add_tests(kovgc_peer_tests
  SOURCES
    ${peer_tests}/peer_telnet_server.cpp
    ${peer_tests}/peer_session.cpp
    ${peer_tests}/peer_screen_capture.cpp
    ${peer_tests}/peer_telnet_test.cpp
    ${peer_tests}/peer_utf8_test.cpp
    ${peer_tests}/peer_vttest_test.cpp
    ${peer_tests}/peer_kovhost_test.cpp
  LIBS kovgc_driver kovgc_connection kovhost_lib)
if(TARGET kovgc_peer_tests)
  target_compile_definitions(kovgc_peer_tests PRIVATE
    KOVGC_PEERS_DIR="${peer_tests}/peers"
    KOVGC_VTTEST_FIXTURES="${peer_tests}/fixtures/vttest")
endif()

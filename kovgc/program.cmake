# The kovgc program: main.cpp over the session driver and the Qt window, and
# its help file, installed under share/kov/kovgc/ and copied beside the
# build's program so that "Help" finds it there too.
if(KOV_FUZZ)
  return()
endif()
add_executable(kovgc ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kovgc PRIVATE kovgc_platform)

set(kovgc_help ${CMAKE_CURRENT_LIST_DIR}/platform/help/Kov-Term)
add_custom_command(TARGET kovgc POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:kovgc>/../share/kov/kovgc
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${kovgc_help} $<TARGET_FILE_DIR:kovgc>/../share/kov/kovgc/Kov-Term)
install(TARGETS kovgc RUNTIME DESTINATION bin)
install(FILES ${kovgc_help} DESTINATION share/kov/kovgc)
kov_install_manual(${CMAKE_CURRENT_LIST_DIR}/kovgc.1.in)
kov_install_completion(kovgc ${CMAKE_CURRENT_LIST_DIR}/install/kovgc.bash)
kov_install_desktop(kovgc ${CMAKE_CURRENT_LIST_DIR}/install/kovgc.desktop ${CMAKE_CURRENT_LIST_DIR}/install/kovgc.svg
                    ${CMAKE_CURRENT_LIST_DIR}/install/kovgc.metainfo.xml)

# The built program against the scripted host.
kov_add_tests(kovgc_program_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/platform_program_test.cpp
  LIBS kovhost_lib)
if(TARGET kovgc_program_tests)
  target_compile_definitions(kovgc_program_tests PRIVATE KOVGC_PROGRAM="$<TARGET_FILE:kovgc>")
  add_dependencies(kovgc_program_tests kovgc)
endif()
include(${CMAKE_CURRENT_SOURCE_DIR}/tests/peers.cmake)

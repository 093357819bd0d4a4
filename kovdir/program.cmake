# The kovdir program: main.cpp over the lister's core.
add_executable(kovdir ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(kovdir PRIVATE kovdirlister)

# The built program run on temporary trees.
kov_add_tests(kovdir_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/kovdir_program_test.cpp
  LIBS kovdirlister)
if(TARGET kovdir_tests)
  target_compile_definitions(kovdir_tests PRIVATE KOVDIR_PROGRAM="$<TARGET_FILE:kovdir>")
  add_dependencies(kovdir_tests kovdir)
endif()

install(TARGETS kovdir RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
kov_install_manual(${CMAKE_CURRENT_SOURCE_DIR}/kovdir.1.in)
kov_install_completion(kovdir ${CMAKE_CURRENT_SOURCE_DIR}/kovdir.bash)

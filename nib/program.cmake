# The nib program: the Qt window and the editing thread over the editor.
if(NOT KOV_FUZZ)
  add_executable(nib ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(nib PRIVATE nibplatform)
  install(TARGETS nib RUNTIME DESTINATION bin)
endif()

# The nib program: the Qt window and the editing thread over the editor.
if(NOT KOV_FUZZ)
  add_executable(nib ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(nib PRIVATE nibplatform kovcommon_settings_qt)
  include(GNUInstallDirs)
  target_compile_definitions(nib PRIVATE
    NIB_INSTALLED_DATA="${CMAKE_INSTALL_FULL_DATADIR}/kov/nib")
  install(TARGETS nib RUNTIME DESTINATION bin)
  kov_install_manual(${CMAKE_CURRENT_SOURCE_DIR}/nib.1.in)
  # The help file, the default first initialisation file, the completion,
  # and the desktop entry with its icon and AppStream metadata.
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/nib.hlp ${CMAKE_CURRENT_SOURCE_DIR}/data/nib.in0
          DESTINATION ${CMAKE_INSTALL_DATADIR}/kov/nib)
  kov_install_completion(nib ${CMAKE_CURRENT_SOURCE_DIR}/data/nib.bash)
  kov_install_desktop(nib ${CMAKE_CURRENT_SOURCE_DIR}/data/nib.desktop ${CMAKE_CURRENT_SOURCE_DIR}/data/nib.svg
                      ${CMAKE_CURRENT_SOURCE_DIR}/data/nib.metainfo.xml)
  # nib as a child on a private X server, edited by typed keys.
  add_test(NAME nib_end_to_end
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/end_to_end.sh $<TARGET_FILE:nib> ${CMAKE_BINARY_DIR}/test-tmp)
  set_tests_properties(nib_end_to_end PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

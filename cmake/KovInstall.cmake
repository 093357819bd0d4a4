# What `cmake --install` puts beside each program: its manual page (with the
# suite's version filled in) and, where the shell can help, bash completion.
include(GNUInstallDirs)

# kov_install_manual(page.1.in): installed as man1/page.1.
function(kov_install_manual source)
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/${name} @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# kov_install_completion(program script): loaded by bash-completion when the
# program's name is first completed.
function(kov_install_completion program script)
  install(FILES ${script} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endfunction()

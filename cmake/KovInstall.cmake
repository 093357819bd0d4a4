# What `cmake --install` puts beside each program: its manual page (with the
# suite's version filled in, compressed as Debian keeps manual pages), bash
# completion where the shell can help, and for the windowed programs their
# desktop entry, icon and AppStream metadata.
include(GNUInstallDirs)

# The latest release in the suite's changelog, for the AppStream metadata:
# its version and its date as YYYY-MM-DD.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/packaging/changelog kov_changelog_lines)
foreach(line IN LISTS kov_changelog_lines)
  if(NOT KOV_RELEASE_VERSION AND line MATCHES "^kov \\(([^)]+)\\)")
    set(KOV_RELEASE_VERSION ${CMAKE_MATCH_1})
  elseif(NOT KOV_RELEASE_DATE AND line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9]+) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    if(month LESS 10)
      set(month 0${month})
    endif()
    set(KOV_RELEASE_DATE ${year}-${month}-${day})
  endif()
endforeach()

# kov_install_manual(page.1.in): installed as man1/page.1.gz.
function(kov_install_manual source)
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/${name} @ONLY)
  # -n: no name or time stamp in the archive, so that packages are reproducible.
  execute_process(COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/${name}
                  OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# kov_install_completion(program script): loaded by bash-completion when the
# program's name is first completed.
function(kov_install_completion program script)
  install(FILES ${script} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endfunction()

# kov_install_desktop(program desktop-entry icon.svg [metainfo.xml]): the
# entry that desktops list the program by, its icon, and what software
# centres show about it.
function(kov_install_desktop program entry icon)
  install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${program}.desktop)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${program}.svg)
  if(ARGC GREATER 3)
    configure_file(${ARGV3} ${CMAKE_CURRENT_BINARY_DIR}/${program}.metainfo.xml @ONLY)
    file(STRINGS ${ARGV3} id REGEX "<id>")
    string(REGEX REPLACE ".*<id>(.*)</id>.*" "\\1" id "${id}")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${program}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
            RENAME ${id}.metainfo.xml)
  endif()
endfunction()

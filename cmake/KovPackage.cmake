# Debian packages, one for each program, built by CPack from what the
# programs install (`make package`, scripts/package.sh): kovgc, kovhub with
# kovnet, nib and kovdir. Each holds its changelog and copyright file under
# share/doc; dpkg-shlibdeps finds what the programs link against.
if(KOV_FUZZ)
  return()
endif()

set(KOV_PACKAGES kovgc kovhub nib kovdir)
set(KOV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/cmake/packaging)

# The changelog, compressed as Debian keeps it (-n: no name or time stamp,
# for reproducible packages), and the copyright file.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KOV_PACKAGING_DIR}/changelog)
execute_process(COMMAND gzip -9n -c ${KOV_PACKAGING_DIR}/changelog
                OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
foreach(package ${KOV_PACKAGES})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${KOV_PACKAGING_DIR}/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${package})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kov)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kov suite maintainers <maintainers@users.noreply.c-seed-7344a5de.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${KOV_PACKAGES})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE kov)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Name, section, summary and description of each package (CPack indents
# the description's lines and marks its empty lines as Debian asks).
set(CPACK_DEBIAN_KOVGC_PACKAGE_NAME kovgc)
set(CPACK_DEBIAN_KOVGC_PACKAGE_SECTION comm)
set(CPACK_COMPONENT_KOVGC_DESCRIPTION "terminal client for Kov-32 hosts
Kov-Term works on a Kov-32 host over the Kov-Term link, with the host's
screen language, keyboard, file transfer and printer capture, or over
Telnet as a VT100 terminal. Sites are kept in an address book.")
set(CPACK_DEBIAN_KOVHUB_PACKAGE_NAME kovhub)
set(CPACK_DEBIAN_KOVHUB_PACKAGE_SECTION net)
set(CPACK_COMPONENT_KOVHUB_DESCRIPTION "network file server for Kov-32 nodes
kovhub serves the host's folders to Kov-32 nodes over TCP: logins and
accounts, file channels, locks, directory searches and an event log. On a
desktop it shows an icon in the notification area; as a system service it
runs headless under its own user.

kovnet, a command-line client of the same protocol, comes with it.")
set(CPACK_DEBIAN_NIB_PACKAGE_NAME nib)
set(CPACK_DEBIAN_NIB_PACKAGE_SECTION editors)
set(CPACK_COMPONENT_NIB_DESCRIPTION "keypad text editor
nib edits text with the keypad and a command language: search and
substitute, cut and paste between buffers, split windows, keystroke
programs and number buffers. Every key is journalled, so an interrupted
session can be recovered.")
set(CPACK_DEBIAN_KOVDIR_PACKAGE_NAME kovdir)
set(CPACK_DEBIAN_KOVDIR_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_KOVDIR_DESCRIPTION "directory lister with Kov-32 style qualifiers
kovdir lists directories and subtrees in columns or as bare names, selected
by date, size and attributes and sorted by any field, with totals and the
free space of the drive.")

# kovhub makes its system user through sysusers.d and enables (without
# starting) its service; the other packages need no maintainer scripts.
set(CPACK_DEBIAN_KOVHUB_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/kovhub/install/postinst
  ${PROJECT_SOURCE_DIR}/kovhub/install/prerm
  ${PROJECT_SOURCE_DIR}/kovhub/install/postrm)
set(CPACK_DEBIAN_KOVHUB_PACKAGE_DEPENDS "systemd | systemd-standalone-sysusers")

include(CPack)

# The Debian package of the X11 edition: cmake --build --preset linux --target package makes
# quickpick_VERSION_ARCH.deb with the two programs in /usr/bin, their manual pages, and in
# /usr/share/doc/quickpick the README, the list of popcheck's findings, the Linux example menu
# files, the changelog and the licence as Debian's machine-readable copyright file; and in
# /usr/share/applications the .desktop file that lets KWin's fake input type for it; and in
# /usr/share/gnome-shell/extensions Quickpick's GNOME Shell extension.
#
# Included by the Linux build once the targets quickpick and popcheck exist. The Windows build
# makes its zip in CMakeLists.txt; CPack's configuration belongs to one build tree, so the two
# never meet.

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH QP_ROOT)
set(QP_DEB ${CMAKE_BINARY_DIR}/deb)
set(QP_DEB_MAINTAINER "The Quickpick developers <quickpick@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
include(GNUInstallDirs)
set(QP_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quickpick)

# Directories in the package are rwxr-xr-x whatever the umask of the one who builds it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The programs go into the package as they were built, byte for byte: linked stripped, with no
# run path (they find GTK and X in the system's library folders), every symbol bound at start
# and the relocations read-only after it, as Debian builds its own.
foreach(program quickpick quickpick_program popcheck)
  target_link_options(${program} PRIVATE -s -Wl,-z,relro,-z,now)
  set_target_properties(${program} PROPERTIES SKIP_BUILD_RPATH ON INSTALL_RPATH "")
endforeach()
install(TARGETS quickpick popcheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The whole program, where the command looks for it: ../lib/quickpick/quickpick from /usr/bin.
install(TARGETS quickpick_program RUNTIME DESTINATION lib/quickpick)
# The resident, for those who turn it on (README.md, "A resident Quickpick"): a systemd user
# unit and an autostart entry, neither enabled here: the unit is enabled by the user, the entry
# copied into ~/.config/autostart.
install(FILES ${QP_ROOT}/packaging/quickpick-resident.service DESTINATION lib/systemd/user)
install(FILES ${QP_ROOT}/packaging/quickpick-resident.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quickpick)

# Manual pages: written by hand in docs/man, the version put in, compressed as Debian wants
# (gzip -9, no name or time stamp, so that the same sources give the same bytes).
find_program(QP_GZIP gzip REQUIRED)
set(QP_DEB_COMPRESSED "")
function(qp_deb_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${QP_GZIP} -9n -c ${source} > ${output}
                     DEPENDS ${source}
                     COMMENT "Compressing ${output}")
  set(QP_DEB_COMPRESSED ${QP_DEB_COMPRESSED} ${output} PARENT_SCOPE)
endfunction()
foreach(page quickpick popcheck)
  configure_file(${QP_ROOT}/docs/man/${page}.1.in ${QP_DEB}/man/${page}.1 @ONLY)
  qp_deb_gzip(${QP_DEB}/man/${page}.1 ${QP_DEB}/man/${page}.1.gz)
  install(FILES ${QP_DEB}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# A package whose version has no Debian revision is a native one: its changelog is changelog.gz.
qp_deb_gzip(${QP_ROOT}/packaging/debian/changelog ${QP_DEB}/changelog.gz)
add_custom_target(quickpick_deb_files ALL DEPENDS ${QP_DEB_COMPRESSED})

# The copyright file, from LICENSE: the holder from its "Copyright (c)" line, and its
# permission text as the licence paragraph (Debian calls the MIT licence "Expat").
file(READ ${QP_ROOT}/LICENSE QP_LICENSE)
if(NOT QP_LICENSE MATCHES "Copyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no 'Copyright (c)' line")
endif()
set(QP_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
string(FIND "${QP_LICENSE}" "Permission is hereby granted" QP_PERMISSION_START)
if(QP_PERMISSION_START LESS 0)
  message(FATAL_ERROR "LICENSE has no permission text")
endif()
string(SUBSTRING "${QP_LICENSE}" ${QP_PERMISSION_START} -1 QP_PERMISSION)
string(STRIP "${QP_PERMISSION}" QP_PERMISSION)
string(REPLACE "\n\n" "\n.\n" QP_PERMISSION "${QP_PERMISSION}")
string(REPLACE "\n" "\n " QP_PERMISSION "${QP_PERMISSION}")
file(WRITE ${QP_DEB}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Quickpick
Upstream-Contact: ${QP_DEB_MAINTAINER}

Files: *
Copyright: ${QP_COPYRIGHT_HOLDER}
License: Expat

License: Expat
 ${QP_PERMISSION}
")

install(FILES ${QP_ROOT}/README.md ${QP_ROOT}/docs/checks.md ${QP_DEB}/copyright
              ${QP_DEB}/changelog.gz
        DESTINATION ${QP_DOC_DIR})
install(FILES ${QP_ROOT}/examples/linux/default.pop ${QP_ROOT}/examples/linux/mousepad.pop
              ${QP_ROOT}/examples/linux/xterm.pop
        DESTINATION ${QP_DOC_DIR}/examples)

# KWin lets a program use its fake input (the keys Quickpick types) only when a .desktop file
# in an applications folder names the program by its absolute path as Exec= and lists the
# interface. The desktop never shows it (NoDisplay): it is a permission, not a launcher.
# The program that connects to the compositor is the whole one the command execs: KWin matches
# the client's executable, not the command that was started.
set(QP_INSTALLED_PROGRAM /usr/lib/quickpick/quickpick)
configure_file(${QP_ROOT}/packaging/quickpick.desktop.in ${QP_DEB}/quickpick.desktop @ONLY)
install(FILES ${QP_DEB}/quickpick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Quickpick's GNOME Shell extension (cmake/gnome_shell_extension.cmake), for every user of the
# machine; each turns it on with gnome-extensions enable.
install(DIRECTORY ${QP_GNOME_EXTENSION_DIR}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quickpick)
set(CPACK_PACKAGE_VENDOR "The Quickpick developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QP_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: from the libraries the two programs link, through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# pop-edit's last editor is sensible-editor, in a terminal. Nothing recommends xdg-utils:
# quickpick never runs xdg-open, it goes on by itself where the desktop names no application.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS sensible-utils)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "pop-up menu at the mouse pointer that types into the window in front")
set(CPACK_PACKAGE_DESCRIPTION
"Started from a shortcut key while another application is in front, quickpick
pops up a menu at the mouse pointer, chosen for that application, and carries
out the entry picked: it types a keystroke script into the application, starts
a program, opens a document or a web address, or opens the menu file for
editing.

Plain-text menu files in ~/.config/quickpick/ are its whole configuration: one
for each application, found by the name of its executable or its window class,
with submenus, access keys and tokens for special keys. Any character can be
typed, whatever the keyboard layout. The same menu files work with the Windows
edition.

The package includes popcheck, which checks menu files and shows what each
entry will do. quickpick needs an X11 session.")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE QP_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${QP_DEB_ARCH})
set(QP_PACKAGE ${CMAKE_BINARY_DIR}/quickpick_${PROJECT_VERSION}_${QP_DEB_ARCH}.deb)
include(CPack)

# The package's tests: build the package target before ctest (scripts/test.sh does).
if(NOT Python3_FOUND)
  message(STATUS "No Python 3: the Debian package's tests are left out")
  return()
endif()
qp_python_tests(deb tests/deb LABELS deb TIMEOUT 300
                ENVIRONMENT QP_BIN=${CMAKE_BINARY_DIR} QP_PACKAGE=${QP_PACKAGE}
                            QP_VERSION=${PROJECT_VERSION})
# It runs a headless GNOME Shell, which wants the machine to itself (tests/wayland's GNOME files).
set_tests_properties(deb.test_unpacked_gnome PROPERTIES RUN_SERIAL TRUE)

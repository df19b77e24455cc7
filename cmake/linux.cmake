# The Linux build (preset `linux`): the native X11 quickpick and popcheck, built with the
# system's compiler against GTK 3, Xlib, XTest, libxkbcommon-x11 and XRes. Included from the
# top-level CMakeLists.txt, after the platform-free library quickpick_core is defined.
#
# Sources: every platform-free file, the _portable stand-ins (Windows-1252 lowering and ANSI
# conversion, the C-library console of popcheck) and every file of the Linux desktops, picked by
# suffix: _posix, _gio, _gtk, _xkb and _x11. The unit tests of the
# platform-free parts run in the host preset, under the sanitizers; this build's tests are
# those of the X keymap lookup (tests/linux/) and those that drive the real program on an X
# server (tests/x11/).

find_package(PkgConfig REQUIRED)
# IMPORTED_TARGET: the include folders count as system folders, so the libraries' own headers
# do not trip this project's warnings.
pkg_check_modules(QP_X11_LIBS REQUIRED IMPORTED_TARGET
                  gtk+-3.0 gio-2.0 gio-unix-2.0 x11 xtst xi xres xkbcommon xkbcommon-x11 x11-xcb)
find_package(Python3 COMPONENTS Interpreter)

target_sources(quickpick_core PRIVATE ${QP_PORTABLE_SOURCES})

set(QP_X11_SOURCES ${QP_ALL_SOURCES})
list(FILTER QP_X11_SOURCES INCLUDE REGEX "_(posix|gio|gtk|xkb|x11)\\.cpp$")

set(QP_GENERATED ${CMAKE_BINARY_DIR}/generated)
set(QP_DESCRIPTION "Quickpick - a menu at the pointer")
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE QP_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
configure_file(${CMAKE_SOURCE_DIR}/src/launcher/quickpick_version.h.in
               ${QP_GENERATED}/quickpick_version.h @ONLY)

add_library(quickpick_x11 STATIC ${QP_X11_SOURCES})
target_include_directories(quickpick_x11 PUBLIC ${QP_GENERATED})
target_link_libraries(quickpick_x11 PUBLIC quickpick_core PkgConfig::QP_X11_LIBS)
qp_warnings(quickpick_x11)

# Platform-free code calls functions whose Linux form is an _x11 file (the launch sequence
# calls the desktop's functions): the program names the pair twice. popcheck needs none of
# them, so it links neither GTK nor X.
add_executable(quickpick ${CMAKE_SOURCE_DIR}/src/launcher/main_linux.cpp)
target_link_libraries(quickpick PRIVATE quickpick_x11 quickpick_core quickpick_x11)
qp_warnings(quickpick)

add_executable(popcheck ${QP_POPCHECK_MAIN})
target_link_libraries(popcheck PRIVATE quickpick_core)
qp_warnings(popcheck)

enable_testing()
# The Linux shells that need no display: the X keymap lookup over keymaps compiled from layout
# names, the single-instance lock and the menu files on the file system.
if(QP_TESTS)
  add_executable(quickpick_linux_tests ${CMAKE_SOURCE_DIR}/tests/linux/keymap_layout_test.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/linux/instance_lock_test.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/linux/menu_file_posix_test.cpp)
  target_link_libraries(quickpick_linux_tests PRIVATE quickpick_x11 quickpick_core GTest::gtest_main)
  qp_warnings(quickpick_linux_tests)
  gtest_discover_tests(quickpick_linux_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS linux)
endif()
# The Debian package of both programs, and its tests: --target package.
include(${CMAKE_SOURCE_DIR}/cmake/debian_package.cmake)
# The tests of the real program on an X server (Xvfb, openbox, real applications).
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/x11/x11_tests.cmake)
  include(${CMAKE_SOURCE_DIR}/tests/x11/x11_tests.cmake)
endif()

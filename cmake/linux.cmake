# The Linux build (preset `linux`): the native quickpick (its X11 and Wayland desktops) and
# popcheck, built with the system's compiler against GTK 3, Xlib, XTest, libxkbcommon-x11,
# XRes, libwayland-client and gtk-layer-shell. Included from the
# top-level CMakeLists.txt, after the platform-free library quickpick_core is defined.
#
# Sources: every platform-free file, the _portable stand-ins (Windows-1252 lowering and ANSI
# conversion, the C-library console of popcheck) and every file of the Linux desktops, picked by
# suffix: _posix, _gio, _gtk, _xkb, _x11, _wayland and _linux (the library quickpick_linux). The unit
# tests of the platform-free parts run in the host preset, under the sanitizers; this build's
# tests are those of the Linux shells that need no display (tests/linux/) and those that drive
# the real program on an X server (tests/x11/) and under headless sway (tests/wayland/).

find_package(PkgConfig REQUIRED)
# IMPORTED_TARGET: the include folders count as system folders, so the libraries' own headers
# do not trip this project's warnings.
pkg_check_modules(QP_X11_LIBS REQUIRED IMPORTED_TARGET
                  gtk+-3.0 gio-2.0 gio-unix-2.0 x11 xtst xi xres xkbcommon xkbcommon-x11 x11-xcb)
# The Wayland desktop's: the client library and the layer shell for GTK's windows.
pkg_check_modules(QP_WAYLAND_LIBS REQUIRED IMPORTED_TARGET wayland-client gtk-layer-shell-0)
find_package(Python3 COMPONENTS Interpreter)

target_sources(quickpick_core PRIVATE ${QP_PORTABLE_SOURCES})

set(QP_X11_SOURCES ${QP_ALL_SOURCES})
list(FILTER QP_X11_SOURCES INCLUDE REGEX "_(posix|gio|gtk|xkb|x11|wayland|linux)\\.cpp$")
list(FILTER QP_X11_SOURCES EXCLUDE REGEX "/(main|messenger)_linux\\.cpp$")

include(${CMAKE_SOURCE_DIR}/cmake/wayland_protocols.cmake)

add_library(quickpick_linux STATIC ${QP_X11_SOURCES})
target_include_directories(quickpick_linux PUBLIC ${QP_GENERATED})
target_link_libraries(quickpick_linux PUBLIC quickpick_core PkgConfig::QP_X11_LIBS
                                           quickpick_wayland_glue)
qp_warnings(quickpick_linux)

# Two programs make Quickpick, laid out in the build folder as they are installed:
#   bin/quickpick            the command a shortcut runs: hands its start to a resident
#                            Quickpick, or becomes the whole program (messenger_linux.cpp);
#   lib/quickpick/quickpick  the whole program (main_linux.cpp), found from the command's own
#                            folder as ../lib/quickpick/quickpick.
# Platform-free code calls functions whose Linux form is an _x11 file (the launch sequence
# calls the desktop's functions): the whole program names the pair twice. popcheck needs none
# of them, so it links neither GTK nor X.
add_executable(quickpick_program ${CMAKE_SOURCE_DIR}/src/launcher/main_linux.cpp)
target_link_libraries(quickpick_program PRIVATE quickpick_linux quickpick_core quickpick_linux)
# The C++ runtime is linked in here too: loading libstdc++.so, binding its symbols against the
# seventy libraries GTK brings and setting up its streams cost about 2 ms before main, some 3 %
# of the time to the menu, for a program that uses no streams.
target_link_options(quickpick_program PRIVATE -static-libstdc++ -static-libgcc)
set_target_properties(quickpick_program PROPERTIES OUTPUT_NAME quickpick
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/quickpick)
qp_warnings(quickpick_program)

# The command loads the C library alone: the C++ runtime is linked in, and of the project's
# code only the hand-over's rules and socket.
add_executable(quickpick ${CMAKE_SOURCE_DIR}/src/launcher/messenger_linux.cpp
                         ${CMAKE_SOURCE_DIR}/src/system/handover_socket_posix.cpp)
target_link_libraries(quickpick PRIVATE quickpick_core)
target_link_options(quickpick PRIVATE -static-libstdc++ -static-libgcc)
set_target_properties(quickpick PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(quickpick quickpick_program)
qp_warnings(quickpick)

add_executable(popcheck ${QP_POPCHECK_MAIN})
target_include_directories(popcheck PRIVATE ${QP_GENERATED})
target_link_libraries(popcheck PRIVATE quickpick_core)
qp_warnings(popcheck)

enable_testing()
# The Linux shells that need no display: the X keymap lookup over keymaps compiled from layout
# names, the single-instance lock and the menu files on the file system.
if(QP_TESTS)
  add_executable(quickpick_linux_tests ${CMAKE_SOURCE_DIR}/tests/linux/keymap_layout_test.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/linux/instance_lock_test.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/linux/menu_file_posix_test.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/linux/shell_typing_test.cpp)
  target_link_libraries(quickpick_linux_tests PRIVATE quickpick_linux quickpick_core GTest::gtest_main)
  qp_warnings(quickpick_linux_tests)
  gtest_discover_tests(quickpick_linux_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS linux)
endif()
# The Debian package of both programs, and its tests: --target package.
include(${CMAKE_SOURCE_DIR}/cmake/gnome_shell_extension.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/debian_package.cmake)
# The tests of the real program on an X server (Xvfb, openbox, real applications).
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/x11/x11_tests.cmake)
  include(${CMAKE_SOURCE_DIR}/tests/x11/x11_tests.cmake)
endif()
# The tests of the real program under headless sway.
include(${CMAKE_SOURCE_DIR}/tests/wayland/wayland_tests.cmake)

# The tests of the real program under headless sway, included by cmake/linux.cmake.
#
# The rig's programs:
#   qp_wlinput   the session's keyboard and pointer: virtual ones on wlroots, fake input on
#                KWin (tests/tools/qp_wlinput_wayland.c)
#   qp_keylog    the GTK key-log window of the X11 tests, run on GTK's Wayland backend
#   qp_menu_floor_overlay  the floor of the Wayland time-to-menu benchmark
#                (tests/bench/menu_floor_overlay_gtk.c)
#   gnome-rig/   the GNOME session's own Shell extension: its keyboard, pointer and eyes
# Each tests/wayland/test_*.py file is one CTest test with a compositor of its own (headless
# sway; the kwin_ ones headless KWin, the gnome_ ones headless GNOME Shell), so the files run
# side by side (ctest --parallel).

pkg_check_modules(QP_WLINPUT_LIBS REQUIRED IMPORTED_TARGET wayland-client xkbcommon)
add_executable(qp_wlinput ${CMAKE_SOURCE_DIR}/tests/tools/qp_wlinput_wayland.c)
target_link_libraries(qp_wlinput PRIVATE quickpick_wayland_glue PkgConfig::QP_WLINPUT_LIBS)
qp_warnings(qp_wlinput)
add_executable(qp_menu_floor_overlay ${CMAKE_SOURCE_DIR}/tests/bench/menu_floor_overlay_gtk.c)
target_link_libraries(qp_menu_floor_overlay PRIVATE PkgConfig::QP_WAYLAND_LIBS PkgConfig::QP_X11_LIBS)
qp_warnings(qp_menu_floor_overlay)

if(NOT Python3_FOUND)
  message(STATUS "No Python 3: the Wayland tests are left out")
  return()
endif()

qp_python_tests(wayland tests/wayland LABELS wayland TIMEOUT 300
                ENVIRONMENT QP_BIN=${CMAKE_BINARY_DIR}
                            QP_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts/wayland-@NAME@)
# Headless KWin starved of the processor (the other compositors and X servers of tests running
# beside it on a small machine) is late to map windows: its files run alone. (Under load the
# key log also saw the release of the access key that picked the entry once it had the keyboard
# again, which keystroke_cases.py does not count as a key left down.)
set_tests_properties(wayland.test_kwin_keystrokes wayland.test_kwin_launching wayland.test_kwin_menus
                     wayland.test_kwin_permission PROPERTIES RUN_SERIAL TRUE)
# Headless GNOME Shell renders on the processor, and the keys its extension types depend on
# timing (the shell hands the client the modifier state apart from the keys): its files run
# alone.
set_tests_properties(wayland.test_gnome_desktop wayland.test_gnome_without_extension
                     PROPERTIES RUN_SERIAL TRUE)

# The tests of the real program on an X server, included by cmake/linux.cmake.
#
# The rig's programs (tests/tools/*_x11.c, C with Xlib or GTK 3):
#   qp_xtool          looks at and pokes the display (keymap, keys down, popups, a grab)
#   qp_keylog         a GTK window that logs every key event it gets
#   libqp_gtk_probe   a GTK module that reports menus, dialogs and text views of a program
#   libqp_gtk_starter a GTK module that starts a program from inside one, at its first window
#   libqp_gtk_presser a GTK module that presses a key the moment a menu of the program is mapped
#   qp_menu_floor     the floor of the time-to-menu benchmark (tests/bench/menu_floor_x11.c)
#   qp_xtest_floor    the floor of the typing benchmark (tests/bench/xtest_floor_x11.c)
# Each tests/x11/test_*.py file is one CTest test with a virtual display of its own, so the
# files run side by side (ctest --parallel).

add_executable(qp_xtool ${CMAKE_SOURCE_DIR}/tests/tools/qp_xtool_x11.c)
target_link_libraries(qp_xtool PRIVATE PkgConfig::QP_X11_LIBS)
add_executable(qp_keylog ${CMAKE_SOURCE_DIR}/tests/tools/qp_keylog_x11.c)
target_link_libraries(qp_keylog PRIVATE PkgConfig::QP_X11_LIBS)
add_library(qp_gtk_probe MODULE ${CMAKE_SOURCE_DIR}/tests/tools/qp_gtk_probe_x11.c)
target_link_libraries(qp_gtk_probe PRIVATE PkgConfig::QP_X11_LIBS)
add_library(qp_gtk_starter MODULE ${CMAKE_SOURCE_DIR}/tests/tools/qp_gtk_starter_x11.c)
target_link_libraries(qp_gtk_starter PRIVATE PkgConfig::QP_X11_LIBS)
add_library(qp_gtk_presser MODULE ${CMAKE_SOURCE_DIR}/tests/tools/qp_gtk_presser_x11.c)
target_link_libraries(qp_gtk_presser PRIVATE PkgConfig::QP_X11_LIBS)
add_executable(qp_menu_floor ${CMAKE_SOURCE_DIR}/tests/bench/menu_floor_x11.c)
target_link_libraries(qp_menu_floor PRIVATE PkgConfig::QP_X11_LIBS)
add_executable(qp_xtest_floor ${CMAKE_SOURCE_DIR}/tests/bench/xtest_floor_x11.c)
target_link_libraries(qp_xtest_floor PRIVATE PkgConfig::QP_X11_LIBS)
foreach(tool qp_xtool qp_keylog qp_gtk_probe qp_gtk_starter qp_gtk_presser qp_menu_floor qp_xtest_floor)
  qp_warnings(${tool})
endforeach()

if(NOT Python3_FOUND)
  message(STATUS "No Python 3: the X11 tests are left out")
  return()
endif()

qp_python_tests(x11 tests/x11 LABELS x11 TIMEOUT 300
                ENVIRONMENT QP_BIN=${CMAKE_BINARY_DIR}
                            QP_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts/@NAME@)

# The same scenarios through a resident Quickpick (the rig's switch QP_RIG_RESIDENT, see
# x11e2e.py): every start is the quickpick command handing over to `quickpick --resident`.
foreach(name test_popup test_keystrokes test_launching test_menu_files test_layouts)
  add_test(NAME x11.resident.${name}
           COMMAND ${Python3_EXECUTABLE} -m unittest -v ${name}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/x11)
  set_tests_properties(x11.resident.${name} PROPERTIES
    LABELS x11 TIMEOUT 300
    ENVIRONMENT "QP_BIN=${CMAKE_BINARY_DIR};QP_RIG_RESIDENT=1;QP_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts/resident.${name}")
endforeach()

# The desktop matrix (tests/x11/desktop_matrix.py): one test per window manager, each typing
# into the applications of its cells, by default those of the one-of-each pairing and with
# QP_FULL_MATRIX=1 in the environment every application. The names are the matrix's classes.
foreach(manager Openbox Xfwm4 Metacity MetacityComposite Mutter Fluxbox I3 NoWindowManager)
  add_test(NAME x11.matrix.${manager}
           COMMAND ${Python3_EXECUTABLE} -m unittest -v desktop_matrix.${manager}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/x11)
  set_tests_properties(x11.matrix.${manager} PROPERTIES
    LABELS x11 TIMEOUT 900
    ENVIRONMENT "QP_BIN=${CMAKE_BINARY_DIR};QP_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts/matrix.${manager}")
endforeach()

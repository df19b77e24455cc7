# Golden tests of the checker. A case is a file NAME.expected in a case folder: the output of
# popcheck run in that folder, followed by a line "[exit N]", byte for byte. The arguments
# are NAME.pop, or the lines of NAME.args when that file exists; standard input is NAME.pop
# when it exists, so "-" reads it from there.
#   tests/check/golden/  one case per check, run natively and under Wine (same expected text)
#   tests/check/wine/    popcheck.exe alone: what depends on the Windows system it runs on
#   tests/check/linux/   the native popcheck alone: what depends on the Linux system it runs on
#
# qp_golden_tests(PREFIX FOLDER PROGRAM EMULATOR PROPERTIES...) adds one test PREFIX.NAME per
# case; EMULATOR (a list, possibly empty) runs the program, as Wine runs popcheck.exe.
set(QP_GOLDEN_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run_golden.cmake)

function(qp_golden_tests prefix folder program emulator)
  set(QP_GOLDEN_DIR ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${folder})
  file(GLOB cases CONFIGURE_DEPENDS ${QP_GOLDEN_DIR}/*.expected)
  string(REPLACE ";" "|" emulator_joined "${emulator}")
  foreach(case_file ${cases})
    get_filename_component(name ${case_file} NAME_WE)
    add_test(NAME ${prefix}.${name}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} "-DEMULATOR=${emulator_joined}"
                     -DCASE=${name} -DDIR=${QP_GOLDEN_DIR}
                     -DACTUAL=${CMAKE_BINARY_DIR}/golden-actual/${prefix}.${name}.txt
                     -P ${QP_GOLDEN_RUNNER})
    if(ARGN)
      set_tests_properties(${prefix}.${name} PROPERTIES ${ARGN})
    endif()
  endforeach()
endfunction()

# qp_too_large_test(NAME PROGRAM EMULATOR PROPERTIES...) adds the test NAME: PROGRAM on a file
# and on standard input at the size limit and one byte beyond (run_too_large.cmake), the
# files made in the build tree, the outputs compared with too_large.expected.
function(qp_too_large_test name program emulator)
  string(REPLACE ";" "|" emulator_joined "${emulator}")
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} "-DEMULATOR=${emulator_joined}"
                   -DWORK=${CMAKE_BINARY_DIR}/too-large/${name}
                   -DEXPECTED=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/too_large.expected
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_too_large.cmake)
  if(ARGN)
    set_tests_properties(${name} PROPERTIES ${ARGN})
  endif()
endfunction()

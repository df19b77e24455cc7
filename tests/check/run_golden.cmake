# Runs one golden case (see golden_tests.cmake) and compares its output byte for byte.
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(arguments ${CASE}.pop)
if(EXISTS ${DIR}/${CASE}.args)
  # One argument a line, read as bytes (file(STRINGS) would drop what is not ASCII).
  file(READ ${DIR}/${CASE}.args arguments)
  string(REGEX REPLACE "\n$" "" arguments "${arguments}")
  string(REPLACE "\n" ";" arguments "${arguments}")
endif()
set(input ${DIR}/${CASE}.pop)
if(NOT EXISTS ${input})
  set(input /dev/null)
endif()
execute_process(COMMAND ${emulator} ${PROGRAM} ${arguments}
                WORKING_DIRECTORY ${DIR}
                INPUT_FILE ${input}
                OUTPUT_VARIABLE output
                RESULT_VARIABLE code)
set(actual "${output}[exit ${code}]\n")
file(READ ${DIR}/${CASE}.expected expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${ACTUAL} "${actual}")
  message(FATAL_ERROR "${CASE}: the output differs from ${CASE}.expected\n"
                      "--- expected\n${expected}--- actual (kept in ${ACTUAL})\n${actual}")
endif()

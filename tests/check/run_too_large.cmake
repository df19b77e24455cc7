# popcheck on a file and on standard input of the program's limit, 16 MiB, and of one byte
# more, made here in WORK (files this size are not kept in the sources): the first is read
# (a line of "a", nothing to find), the second refused (QP003). The outputs, each after the
# command that made it and followed by "[exit N]", are compared with EXPECTED byte for byte.
#   cmake -DPROGRAM=... -DEMULATOR=a|b -DWORK=DIR -DEXPECTED=FILE -P run_too_large.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(MAKE_DIRECTORY ${WORK})
string(REPEAT "a" 1024 kib)
string(REPEAT "${kib}" 16384 limit)
file(WRITE ${WORK}/at_limit.pop "${limit}")
file(WRITE ${WORK}/beyond_limit.pop "${limit}a")
set(limit "")

set(actual "")
# run(INPUT ARGUMENTS...): popcheck ARGUMENTS, reading INPUT ("-" for nothing) as standard input.
function(run input)
  list(JOIN ARGN " " command)
  set(stdin /dev/null)
  if(NOT input STREQUAL "-")
    set(stdin ${WORK}/${input})
    string(APPEND command " < ${input}")
  endif()
  execute_process(COMMAND ${emulator} ${PROGRAM} ${ARGN}
                  WORKING_DIRECTORY ${WORK}
                  INPUT_FILE ${stdin}
                  OUTPUT_VARIABLE output
                  RESULT_VARIABLE code)
  set(actual "${actual}$ popcheck ${command}\n${output}[exit ${code}]\n" PARENT_SCOPE)
endfunction()

run(- at_limit.pop)
run(at_limit.pop -)
run(- beyond_limit.pop)
run(beyond_limit.pop -)
run(- --tree beyond_limit.pop)
run(- --keys beyond_limit.pop:1)

file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORK}/actual.txt "${actual}")
  message(FATAL_ERROR "the output differs from ${EXPECTED}\n"
                      "--- expected\n${expected}--- actual (kept in ${WORK}/actual.txt)\n${actual}")
endif()
file(REMOVE ${WORK}/at_limit.pop ${WORK}/beyond_limit.pop)

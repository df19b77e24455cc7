# The test scripts written in Python: each FOLDER/test_*.py file is one CTest test,
# PREFIX.test_name, that runs its unittest cases from inside FOLDER.
#
#   qp_python_tests(PREFIX FOLDER LABELS label... TIMEOUT seconds
#                   [PROPERTIES name value...] [ENVIRONMENT NAME=value...])
#
# PROPERTIES are further test properties whose values hold no ';'. In ENVIRONMENT, @NAME@
# stands for the test file's name ("test_popup"), so each file can get a folder of its own.
function(qp_python_tests prefix folder)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "TIMEOUT" "LABELS;PROPERTIES;ENVIRONMENT")
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/test_*.py)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME ${prefix}.${name}
             COMMAND ${Python3_EXECUTABLE} -m unittest -v ${name}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
    string(REPLACE "@NAME@" "${name}" environment "${ARG_ENVIRONMENT}")
    set_tests_properties(${prefix}.${name} PROPERTIES
      LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}"
      ${ARG_PROPERTIES})
  endforeach()
endfunction()

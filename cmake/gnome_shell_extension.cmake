# Quickpick's GNOME Shell extension in its two forms, made from one body (gnome-shell/quickpick.js)
# at configure time: build/linux/gnome-shell/43/UUID/ for GNOME Shell 43 and 44 (imports.*,
# init()) and build/linux/gnome-shell/45/UUID/ for 45 and later (an ES module). The Debian
# package installs the form QP_GNOME_SHELL_FORM names under /usr/share/gnome-shell/extensions;
# by default the one for the gnome-shell of the machine that builds it (43 where there is none:
# Debian 12's).
#
# Included by the Linux build before the Debian package.

set(QP_GNOME_UUID quickpick@quickpick.org)
set(QP_GNOME_SOURCE ${CMAKE_SOURCE_DIR}/gnome-shell)
set(QP_GNOME_BUILT ${CMAKE_BINARY_DIR}/gnome-shell)

set(QP_GNOME_FORM_GUESS 43)
find_program(QP_GNOME_SHELL gnome-shell)
if(QP_GNOME_SHELL)
  execute_process(COMMAND ${QP_GNOME_SHELL} --version OUTPUT_VARIABLE QP_GNOME_SHELL_VERSION
                  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(QP_GNOME_SHELL_VERSION MATCHES "([0-9]+)" AND CMAKE_MATCH_1 GREATER_EQUAL 45)
    set(QP_GNOME_FORM_GUESS 45)
  endif()
endif()
set(QP_GNOME_SHELL_FORM ${QP_GNOME_FORM_GUESS} CACHE STRING
    "Which form of the GNOME Shell extension the Debian package installs: 43 (GNOME Shell 43, 44) or 45 (45 and later)")
set_property(CACHE QP_GNOME_SHELL_FORM PROPERTY STRINGS 43 45)

# The extension's version: whole numbers only; the program's minor and patch fold into it.
math(EXPR QP_GNOME_EXTENSION_VERSION
     "${PROJECT_VERSION_MAJOR} * 10000 + ${PROJECT_VERSION_MINOR} * 100 + ${PROJECT_VERSION_PATCH}")
file(READ ${QP_GNOME_SOURCE}/quickpick.js QP_GNOME_BODY)
foreach(form 43 45)
  if(form EQUAL 43)
    set(QP_GNOME_SHELL_VERSIONS "\"43\", \"44\"")
  else()
    set(QP_GNOME_SHELL_VERSIONS "\"45\", \"46\", \"47\", \"48\"")
  endif()
  file(READ ${QP_GNOME_SOURCE}/head-${form}.js head)
  file(READ ${QP_GNOME_SOURCE}/tail-${form}.js tail)
  set(folder ${QP_GNOME_BUILT}/${form}/${QP_GNOME_UUID})
  # Written aside and copied, so that the file changes (and is installed anew) only when its
  # parts do; copied as it is: the JavaScript's own ${...} stays.
  file(WRITE ${QP_GNOME_BUILT}/extension-${form}.js "${head}${QP_GNOME_BODY}${tail}")
  configure_file(${QP_GNOME_BUILT}/extension-${form}.js ${folder}/extension.js COPYONLY)
  configure_file(${QP_GNOME_SOURCE}/metadata.json.in ${folder}/metadata.json @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${QP_GNOME_SOURCE}/head-${form}.js ${QP_GNOME_SOURCE}/tail-${form}.js)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QP_GNOME_SOURCE}/quickpick.js)
set(QP_GNOME_EXTENSION_DIR ${QP_GNOME_BUILT}/${QP_GNOME_SHELL_FORM}/${QP_GNOME_UUID})

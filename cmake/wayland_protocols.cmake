# The C glue of the Wayland protocols the Linux program and its test tools speak, made by
# wayland-scanner at build time from the protocols' XML descriptions:
#   the standard ones from wayland-protocols (pkg-config's pkgdatadir);
#   the wlroots ones from the wlr-protocols copy that Debian's librust-wayland-protocols-dev
#   ships (QP_WLR_PROTOCOLS_DIR names another folder of them);
#   the virtual keyboard from protocols/ of this repository: no Debian package ships it;
#   KWin's fake input from plasma-wayland-protocols (QP_PLASMA_PROTOCOLS_DIR names another
#   folder of it).
# Each qp_wayland_protocol(NAME XML) adds NAME-client-protocol.h and NAME-protocol.c under
# ${QP_GENERATED}/protocols and appends the .c file to QP_WAYLAND_GLUE.

find_program(QP_WAYLAND_SCANNER wayland-scanner REQUIRED)
file(GLOB QP_WLR_PROTOCOLS_GUESS
     /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable)
list(SORT QP_WLR_PROTOCOLS_GUESS)
list(POP_BACK QP_WLR_PROTOCOLS_GUESS QP_WLR_PROTOCOLS_LAST)
set(QP_WLR_PROTOCOLS_DIR "${QP_WLR_PROTOCOLS_LAST}" CACHE PATH
    "The folder of wlr-layer-shell-unstable-v1.xml and the other wlroots protocols")
if(NOT EXISTS "${QP_WLR_PROTOCOLS_DIR}/wlr-foreign-toplevel-management-unstable-v1.xml")
  message(FATAL_ERROR "No wlroots protocol descriptions at '${QP_WLR_PROTOCOLS_DIR}': install "
                      "librust-wayland-protocols-dev (scripts/setup.sh) or set QP_WLR_PROTOCOLS_DIR")
endif()

set(QP_PLASMA_PROTOCOLS_DIR /usr/share/plasma-wayland-protocols CACHE PATH
    "The folder of KWin's fake-input.xml")
if(NOT EXISTS "${QP_PLASMA_PROTOCOLS_DIR}/fake-input.xml")
  message(FATAL_ERROR "No fake-input.xml at '${QP_PLASMA_PROTOCOLS_DIR}': install "
                      "plasma-wayland-protocols (scripts/setup.sh) or set QP_PLASMA_PROTOCOLS_DIR")
endif()

set(QP_WAYLAND_GLUE "")
function(qp_wayland_protocol name xml)
  set(out ${QP_GENERATED}/protocols)
  file(MAKE_DIRECTORY ${out})
  add_custom_command(
    OUTPUT ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c
    COMMAND ${QP_WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client-protocol.h
    COMMAND ${QP_WAYLAND_SCANNER} private-code ${xml} ${out}/${name}-protocol.c
    DEPENDS ${xml} VERBATIM)
  set(QP_WAYLAND_GLUE ${QP_WAYLAND_GLUE} ${out}/${name}-protocol.c PARENT_SCOPE)
endfunction()

qp_wayland_protocol(wlr-foreign-toplevel-management-unstable-v1
                    ${QP_WLR_PROTOCOLS_DIR}/wlr-foreign-toplevel-management-unstable-v1.xml)
qp_wayland_protocol(wlr-virtual-pointer-unstable-v1
                    ${QP_WLR_PROTOCOLS_DIR}/wlr-virtual-pointer-unstable-v1.xml)
qp_wayland_protocol(virtual-keyboard-unstable-v1
                    ${CMAKE_SOURCE_DIR}/protocols/virtual-keyboard-unstable-v1.xml)
qp_wayland_protocol(fake-input ${QP_PLASMA_PROTOCOLS_DIR}/fake-input.xml)

# The glue is C and the same for everyone who speaks these protocols: one library.
add_library(quickpick_wayland_glue STATIC ${QP_WAYLAND_GLUE})
target_include_directories(quickpick_wayland_glue PUBLIC ${QP_GENERATED}/protocols)
target_link_libraries(quickpick_wayland_glue PUBLIC PkgConfig::QP_WAYLAND_LIBS)

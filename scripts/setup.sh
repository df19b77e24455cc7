#!/usr/bin/env bash
# Installs what building and testing Quickpick needs on Debian 12, when it is missing.
# Run as root to install; otherwise it only says what is missing.
set -euo pipefail

missing=()
need() {  # need CHECK-COMMAND PACKAGE...
    local check=$1
    shift
    if ! eval "$check" >/dev/null 2>&1; then
        missing+=("$@")
    fi
}

need "command -v cmake" cmake
need "command -v ninja" ninja-build
need "command -v g++" g++
need "command -v clang++" clang
need "compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'" libclang-rt-14-dev
need "command -v objdump" binutils
need "command -v python3" python3
need "test -f /usr/src/googletest/CMakeLists.txt" googletest
need "command -v i686-w64-mingw32-g++-posix" g++-mingw-w64-i686
need "command -v wine" wine
need "dpkg-query -W -f='\${Status}' wine32:i386 | grep -q 'ok installed'" wine32:i386
need "command -v Xvfb" xvfb
need "command -v xdotool" xdotool
need "command -v xte" xautomation  # a typing tool the typing benchmark compares with
need "command -v xkbcomp" x11-xkb-utils
need "command -v import" imagemagick
# The Linux (X11) edition's libraries.
need "command -v pkg-config" pkg-config
need "pkg-config --exists gtk+-3.0" libgtk-3-dev
need "pkg-config --exists x11 x11-xcb" libx11-dev libx11-xcb-dev
need "pkg-config --exists xtst" libxtst-dev
need "pkg-config --exists xi" libxi-dev
need "pkg-config --exists xkbcommon-x11" libxkbcommon-x11-dev
need "pkg-config --exists xres" libxres-dev
# The X11 tests' desktop: a window manager and the applications keys are typed into.
need "command -v openbox" openbox
need "command -v xterm" xterm
need "command -v mousepad" mousepad
# The X11 desktop matrix: more window managers, and editors of GTK, Qt and LibreOffice (with
# its GTK windows, read through UNO under the system's Python) and a browser.
need "command -v xfwm4" xfwm4
need "command -v metacity" metacity
need "command -v mutter" mutter
need "command -v fluxbox" fluxbox
need "command -v i3" i3-wm
need "command -v gedit" gedit
need "command -v featherpad" featherpad
need "test -f /usr/lib/libreoffice/program/libvclplug_gtk3lo.so" libreoffice-writer libreoffice-gtk3
need "/usr/bin/python3 -c 'import uno'" python3-uno
need "command -v firefox-esr" firefox-esr
# The Wayland desktop's libraries and the protocol descriptions its glue is generated from
# (wayland-protocols: the standard ones; the Rust crate's package ships the wlroots ones).
need "pkg-config --exists wayland-client" libwayland-dev
need "command -v wayland-scanner" libwayland-bin
need "pkg-config --exists gtk-layer-shell-0" libgtk-layer-shell-dev
need "test -d /usr/share/wayland-protocols/stable" wayland-protocols
need "compgen -G '/usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable/wlr-layer-shell-unstable-v1.xml'" librust-wayland-protocols-dev
# The Wayland tests' desktop: headless sway, a terminal to type into, screenshots, a keyboard
# kept alive, the globals list, and XWayland for X11 windows under sway.
need "command -v sway" sway
need "command -v foot" foot
need "command -v grim" grim
need "command -v wtype" wtype
need "command -v wayland-info" wayland-utils
need "command -v Xwayland" xwayland
need "command -v runuser" util-linux
# The KWin desktop's fake-input protocol, and the KWin tests' desktop: headless KWin (with
# Qt's Wayland platform for its helpers), its scripting over the session bus, data-control
# clipboard tools.
need "test -f /usr/share/plasma-wayland-protocols/fake-input.xml" plasma-wayland-protocols
need "command -v kwin_wayland" kwin-wayland
need "dpkg-query -W -f='\${Status}' qtwayland5 | grep -q 'ok installed'" qtwayland5
need "command -v wl-copy" wl-clipboard
need "command -v gdbus" libglib2.0-bin
# The GNOME tests' desktop: headless GNOME Shell, the PipeWire it starts its screen
# casting with, gsettings for its dconf settings, unshare and mount for its mount namespace.
need "command -v gnome-shell" gnome-shell
# The GNOME Shell 45 form of the extension is checked by parsing it as an ES module.
need "command -v node" nodejs
need "command -v pipewire" pipewire
need "command -v gsettings" libglib2.0-bin
need "command -v unshare" util-linux
need "command -v mount" mount
# The stacks of a program that an X11 test saw hang, for the test's artifacts.
need "command -v gdb" gdb
need "command -v xprop" x11-utils
need "command -v dbus-run-session" dbus
# The Debian package: CPack finds the programs with file and their dependencies with
# dpkg-shlibdeps; its tests read it with readelf, man and lintian.
need "command -v dpkg-shlibdeps" dpkg-dev
need "command -v file" file
need "command -v readelf" binutils
need "command -v man" man-db
need "command -v lintian" lintian

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root to install them, or: apt-get install ${missing[*]}" >&2
    echo "       (wine32:i386 needs 'dpkg --add-architecture i386' and 'apt-get update' first)" >&2
    exit 1
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
echo "setup: installed ${missing[*]}"

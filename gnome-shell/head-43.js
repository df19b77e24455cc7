// Quickpick's extension for GNOME Shell 43 and 44 (made by the build from gnome-shell/).
const {Clutter, Gio, GLib, Meta, Shell, St} = imports.gi;
const KeyboardManager = imports.misc.keyboardManager;
const Main = imports.ui.main;
const PopupMenu = imports.ui.popupMenu;
const ExtensionUtils = imports.misc.extensionUtils;


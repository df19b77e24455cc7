// The window in front as sway's IPC tree tells it (the answer to GET_TREE, JSON): sway is the
// one wlroots compositor that names the process of a window, which the wlroots protocols do
// not.
#pragma once

#include <cstdint>

#include "text/text.h"

// The focused window of a tree: its process (0 when the tree gives none), its app_id (a
// Wayland window's; "" for an X11 one) and its X11 class ("" for a Wayland one).
struct SwayWindow {
    bool Found = false;
    int64_t Pid = 0;
    Text AppId;
    Text X11Class;
};

// The node of `treeJson` that has "focused": true, when it is a window ("type" "con" or
// "floating_con"); Found false when the focus is on a workspace or an output (no window in
// front), when nothing is focused (a layer-shell surface holds the keyboard), and for text
// that is not JSON.
//   {"type":"root","nodes":[{"type":"output","nodes":[{"type":"workspace","nodes":[
//     {"type":"con","focused":true,"pid":42,"app_id":"foot"}]}]}]} -> {true, 42, "foot", ""}
SwayWindow FocusedSwayWindow(const Text& treeJson);

/*
 * Checks that the focused window is picked out of sway's JSON tree with its pid and its Wayland
 * app id or X11 class. A helper wraps a window's JSON in a fixed tree of root, output and
 * workspace, so that a row spells out only the window. Focus on something other than a window, and
 * text that is not complete JSON, must both come back as nothing found.
 */
#include "system/sway_tree.h"

#include <gtest/gtest.h>

namespace {

// A tree as sway 1.7 gives it, cut to the fields that matter, with the focus on `focused`.
Text TreeFocusing(const Text& focusedWindow, bool focusOnWorkspace = false) {
    // The window goes among the floating nodes, behind a tiled one without focus. That neighbour's
    // title contains escaped quotes and a brace pair, which would mislead a reader that merely
    // counted braces or quotes.
    return R"({"id":1,"type":"root","focused":false,"nodes":[{"id":2,"type":"output",)"
           R"("name":"HEADLESS-1","focused":false,"rect":{"x":0,"y":0},"nodes":[{"id":3,)"
           R"("type":"workspace","name":"1","focused":)" +
           Text(focusOnWorkspace ? "true" : "false") +
           R"(,"nodes":[{"id":4,"type":"con","focused":false,"pid":10,"app_id":"other",)"
           R"("name":"a \"quoted\" {title}","marks":[],"window_properties":null}],)"
           R"("floating_nodes":[)" +
           focusedWindow + "]}]}]}";
}

TEST(FocusedSwayWindow, ReadsTheFocusedWindowOfAnyKind) {
    const struct {
        const char* label;
        Text window;
        SwayWindow expected;
    } rows[] = {
        {"a Wayland window",
         R"({"id":5,"type":"floating_con","focused":true,"pid":4242,"app_id":"org.x.Tool",)"
         R"("window_properties":null,"nodes":[]})",
         {true, 4242, "org.x.Tool", ""}},
        {"an X11 window",
         R"({"id":5,"type":"floating_con","focused":true,"pid":77,"app_id":null,)"
         R"("shell":"xwayland","window_properties":{"class":"Sink","instance":"sink"}})",
         {true, 77, "", "Sink"}},
        {"no pid",
         R"({"id":5,"type":"floating_con","focused":true,"app_id":"foot"})",
         {true, 0, "foot", ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // A null app_id reads as empty text and a missing pid as 0, so neither keeps the window
        // from being found.
        const SwayWindow window = FocusedSwayWindow(TreeFocusing(row.window));
        EXPECT_TRUE(window.Found);
        EXPECT_EQ(window.Pid, row.expected.Pid);
        EXPECT_EQ(window.AppId, row.expected.AppId);
        EXPECT_EQ(window.X11Class, row.expected.X11Class);
    }
}

TEST(FocusedSwayWindow, FindsNoWindowWhenNoneHasTheFocus) {
    const struct {
        const char* label;
        Text tree;
    } rows[] = {
        {"the focus on an empty workspace", TreeFocusing("", true)},
        {"nothing focused (an overlay has the keyboard)", TreeFocusing("")},
        {"not JSON", "sway: unable to connect"},
        {"cut short", TreeFocusing(R"({"type":"con","focused":true,"pid":3})").substr(0, 300)},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_FALSE(FocusedSwayWindow(row.tree).Found);
    }
}

}  // namespace

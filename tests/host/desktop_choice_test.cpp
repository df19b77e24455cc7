/*
 * Table-driven tests for picking a desktop backend in three steps: session variables become an
 * ordered list of desktop kinds, the Wayland globals and bus names become a flavour, and an opener
 * is run for the kinds the program carries. The first two steps are checked as plain value
 * comparisons, with no compositor or display needed. The last step runs against stub openers that
 * log each attempt in a shared list, which has to be emptied before each row. Rows carry a label
 * or their inputs into the failure trace, so a failing row can be told from its neighbours.
 */
#include "launcher/desktop_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The vectors are compared element by element, so the order is part of the expectation:
// "wayland-0" with ":0" must give Wayland and then X11, not merely both. An empty string counts as
// a display that is not offered, and two empty strings give an empty list rather than a fallback
// kind.
TEST(DesktopsToTry, TakesWaylandBeforeTheXDisplayOfTheSameSession) {
    const struct {
        // Filled by position in the rows: the Wayland display comes first, the X display second.
        SessionFacts facts;
        std::vector<DesktopKind> kinds;
    } rows[] = {
        {{"wayland-0", ":0"}, {DesktopKind::Wayland, DesktopKind::X11}},
        {{"wayland-1", ""}, {DesktopKind::Wayland}},
        {{"", ":1"}, {DesktopKind::X11}},
        {{"", ""}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("WAYLAND_DISPLAY=" + row.facts.WaylandDisplay +
                     " DISPLAY=" + row.facts.X11Display);
        EXPECT_EQ(DesktopsToTry(row.facts), row.kinds);
    }
}

// No bus facts are passed here, so the interface list alone decides. All three globals are needed:
// each of the three rows that drop one expects None. Order does not matter, and extra globals such
// as wl_seat do no harm.
TEST(WaylandFlavourOf, WantsEveryGlobalOfTheWlrootsDesktop) {
    // Held as Text rather than as a literal so that a row can build layer + "x". That name has the
    // right prefix but is a different interface, so it catches a prefix match used in place of a
    // full comparison.
    const Text layer = "zwlr_layer_shell_v1";
    const Text toplevels = "zwlr_foreign_toplevel_manager_v1";
    const Text keyboards = "zwp_virtual_keyboard_manager_v1";
    const struct {
        const char* label;
        std::vector<Text> interfaces;
        WaylandFlavour expected;
    } rows[] = {
        {"sway", {"wl_seat", layer, "xdg_wm_base", toplevels, keyboards}, WaylandFlavour::Wlroots},
        {"the same in another order", {keyboards, toplevels, layer}, WaylandFlavour::Wlroots},
        {"KWin: a layer shell alone",
         {"wl_seat", layer, "org_kde_kwin_fake_input"},
         WaylandFlavour::None},
        {"no virtual keyboard", {layer, toplevels}, WaylandFlavour::None},
        {"no window in front", {layer, keyboards}, WaylandFlavour::None},
        {"no overlay", {toplevels, keyboards}, WaylandFlavour::None},
        {"a name that only starts alike",
         {layer + "x", toplevels, keyboards},
         WaylandFlavour::None},
        {"mutter", {"wl_seat", "xdg_wm_base", "gtk_shell1"}, WaylandFlavour::None},
        {"nothing", {}, WaylandFlavour::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(WaylandFlavourOf(row.interfaces), row.expected);
    }
}

// The same global list gives different answers depending on the bus: kwinAllowed is KWin with the
// bus name and None without it. The bus name is not enough either, since a list without the layer
// shell stays None. With the name and the layer shell present, fake input chooses between KWin and
// KWinWithoutFakeInput.
TEST(WaylandFlavourOf, KWinWantsItsBusNameAndGetsFakeInputOnlyWhenItListsIt) {
    const Text layer = "zwlr_layer_shell_v1";
    const Text fake = "org_kde_kwin_fake_input";
    const std::vector<Text> kwinAllowed = {"wl_seat", layer, "zwlr_data_control_manager_v1", fake};
    const std::vector<Text> kwinHidden = {"wl_seat", layer, "zwlr_data_control_manager_v1"};
    // A complete wlroots set. It must stay Wlroots even when a KWin owns its bus name, because the
    // bus may name a compositor other than the one that listed these globals.
    const std::vector<Text> sway = {layer, "zwlr_foreign_toplevel_manager_v1",
                                    "zwp_virtual_keyboard_manager_v1"};
    const struct {
        const char* label;
        std::vector<Text> interfaces;
        bool kwinOnBus;
        WaylandFlavour expected;
    } rows[] = {
        {"KWin listing fake input", kwinAllowed, true, WaylandFlavour::KWin},
        {"fake input listed first", {fake, layer}, true, WaylandFlavour::KWin},
        {"KWin hiding fake input", kwinHidden, true, WaylandFlavour::KWinWithoutFakeInput},
        {"the same globals, KWin not on the bus", kwinAllowed, false, WaylandFlavour::None},
        {"hidden and not on the bus", kwinHidden, false, WaylandFlavour::None},
        {"KWin on the bus, no layer shell", {"wl_seat", fake}, true, WaylandFlavour::None},
        {"sway with a KWin on the bus", sway, true, WaylandFlavour::Wlroots},
        {"mutter with a KWin on the bus", {"wl_seat", "gtk_shell1"}, true, WaylandFlavour::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Built anew for each row, so no flag carries over from the row before. Only KWin is set;
        // GnomeShell keeps its default.
        CompositorOnBus bus;
        bus.KWin = row.kwinOnBus;
        EXPECT_EQ(WaylandFlavourOf(row.interfaces, bus), row.expected);
    }
}

// GnomeShell needs both halves: gtk_shell1 among the globals and the shell's name on the bus.
// Either one alone gives None, as the second and third rows show.
TEST(WaylandFlavourOf, GnomeShellWantsMutterAndItsBusName) {
    const std::vector<Text> mutter = {"wl_seat", "xdg_wm_base", "gtk_shell1",
                                      "zwp_text_input_manager_v3"};
    const std::vector<Text> sway = {"zwlr_layer_shell_v1", "zwlr_foreign_toplevel_manager_v1",
                                    "zwp_virtual_keyboard_manager_v1"};
    // Has no gtk_shell1, so in the last row, where both bus names are present, the globals point
    // to KWin and not to GNOME Shell.
    const std::vector<Text> kwin = {"wl_seat", "zwlr_layer_shell_v1", "org_kde_kwin_fake_input"};
    const struct {
        const char* label;
        std::vector<Text> interfaces;
        bool kwinOnBus;
        bool gnomeOnBus;
        WaylandFlavour expected;
    } rows[] = {
        {"GNOME Shell", mutter, false, true, WaylandFlavour::GnomeShell},
        {"plain mutter, no shell on the bus", mutter, false, false, WaylandFlavour::None},
        {"a shell on the bus over a compositor without gtk_shell1",
         {"wl_seat", "xdg_wm_base"},
         false,
         true,
         WaylandFlavour::None},
        {"sway with a GNOME Shell on the bus", sway, false, true, WaylandFlavour::Wlroots},
        {"KWin with a GNOME Shell on the bus", kwin, true, true, WaylandFlavour::KWin},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        CompositorOnBus bus;
        bus.KWin = row.kwinOnBus;
        bus.GnomeShell = row.gnomeOnBus;
        EXPECT_EQ(WaylandFlavourOf(row.interfaces, bus), row.expected);
    }
}

// The opened desktops are told apart by the folder they answer.
class NamedDesktop final : public Desktop {
  public:
    // A stub that fills in the whole Desktop interface with fixed answers, so that it can be
    // instantiated. Only the name given here differs between instances.
    explicit NamedDesktop(Text name) : name_(std::move(name)) {}
    bool ClaimSingleInstance(const Text&) override { return true; }
    void ReleaseSingleInstance() override {}
    bool ReadPointerPosition(ScreenPoint&) override { return false; }
    WindowHandle WindowInFront() override { return 0; }
    WindowHandle OpenMenuOwner(const Text&) override { return 0; }
    void CloseMenuOwner(WindowHandle) override {}
    // Ignores the handle, which is why the test can ask with 0 without opening a menu owner first.
    Text MenuFolder(WindowHandle) override { return name_; }
    std::vector<Text> MenuNameCandidates(WindowHandle) override { return {}; }
    int64_t QueryMenuPathSize(const Text&) override { return -1; }
    bool LoadMenuFile(const Text&, MenuLineList&) override { return false; }
    int PresentMenu(const AppContext&) override { return 0; }
    void ReturnFrontTo(WindowHandle) override {}
    bool SendKeysTo(WindowHandle, const Text&) override { return false; }
    bool StartProgram(const Text&, const Text&) override { return false; }
    bool OpenMenuFileForEditing(const MenuAction&) override { return false; }
    void TellUser(const Text&, const Text&) override {}

  private:
    Text name_;
};

// Openers are plain functions with no state of their own, so they record their calls here, in call
// order. The list outlives a single row.
std::vector<std::string> Tried;

// Stands for a backend that cannot serve the session: a null result is the refusal. The attempt is
// logged before returning, so a refused try still shows in the list.
std::unique_ptr<Desktop> RefusingWayland(int&, char**&) {
    Tried.push_back("wayland");
    return nullptr;
}
std::unique_ptr<Desktop> OpeningWayland(int&, char**&) {
    Tried.push_back("wayland");
    return std::make_unique<NamedDesktop>("wayland");
}
std::unique_ptr<Desktop> OpeningX11(int&, char**&) {
    Tried.push_back("x11");
    return std::make_unique<NamedDesktop>("x11");
}

TEST(OpenChosenDesktop, OpensTheFirstCarriedDesktopThatTheSessionOffersAndThatOpens) {
    const std::vector<DesktopEntry> x11Only{{DesktopKind::X11, OpeningX11}};
    // X11 is listed first on purpose of the check: with "wayland-0" and ":0" the result must still
    // be Wayland, so the session's order decides and not the order of this table.
    const std::vector<DesktopEntry> both{{DesktopKind::X11, OpeningX11},
                                         {DesktopKind::Wayland, OpeningWayland}};
    const std::vector<DesktopEntry> waylandRefuses{{DesktopKind::X11, OpeningX11},
                                                   {DesktopKind::Wayland, RefusingWayland}};
    const struct {
        const char* what;
        SessionFacts facts;
        // Points at the tables above, which live until the test ends, so several rows can share
        // one table without copying it.
        const std::vector<DesktopEntry>* carried;
        const char* opened;  // "" for none
        // The exact sequence of openers called. It tells a desktop that was skipped because it is
        // not carried, which leaves no entry, from one that was tried and refused.
        std::vector<std::string> tried;
    } rows[] = {
        {"X11 alone", {"", ":0"}, &x11Only, "x11", {"x11"}},
        {"a Wayland session, Wayland not carried: its X display",
         {"wayland-0", ":0"},
         &x11Only,
         "x11",
         {"x11"}},
        {"a Wayland session, Wayland carried: Wayland, by the session's order",
         {"wayland-0", ":0"},
         &both,
         "wayland",
         {"wayland"}},
        {"Wayland refuses (it offers too little): X11 next",
         {"wayland-0", ":0"},
         &waylandRefuses,
         "x11",
         {"wayland", "x11"}},
        {"Wayland refuses and there is no X display",
         {"wayland-0", ""},
         &waylandRefuses,
         "",
         {"wayland"}},
        {"no display at all", {"", ""}, &both, "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Without this, the attempts of earlier rows would still be in the list and the comparison
        // below would fail from the second row on.
        Tried.clear();
        // The openers take both by non-const reference, so named variables are needed. The stubs
        // leave them untouched.
        int argc = 0;
        char** argv = nullptr;
        const std::unique_ptr<Desktop> desktop =
            OpenChosenDesktop(row.facts, *row.carried, argc, argv);
        // A null result is mapped to an empty Text before any call through the pointer, matching
        // the rows that expect no desktop. The stub names are not empty, so the two cases cannot
        // be confused.
        EXPECT_EQ(desktop == nullptr ? Text() : desktop->MenuFolder(0), Text(row.opened));
        // Checks that the search stops at the first success as well as that it moves on after a
        // refusal: {"wayland"} when Wayland opens although X11 is also on offer, {"wayland",
        // "x11"} when it refuses.
        EXPECT_EQ(Tried, row.tried);
    }
}

}  // namespace

#include "menu/popup_menu_gtk.h"

#include <gtk/gtk.h>

#include "menu/menu_label.h"
#include "menu/popup_attempt.h"
#include "system/clock_posix.h"

namespace {

const uint32_t kRetryPauseMs = 50;
// How long one attempt waits for the menu to be mapped before it counts as refused.
const uint32_t kMapWaitMs = 200;
// Where the warm-up's popup goes on the root window: outside any screen.
const int kOffScreen = -20000;

struct MenuRun {
    int Chosen = 0;
    bool Closed = false;
    // The menu has had a key or a button of the user's: from then on it is the user's run, even
    // when it is already closed again by the time the attempt is judged.
    bool Used = false;
};

void OnItemActivated(GtkMenuItem* item, gpointer data) {
    auto* run = static_cast<MenuRun*>(data);
    run->Chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "quickpick-id"));
}

// The item's own activation comes right after the menu's deactivation, in the same call; the
// idle callback runs only once both are done.
gboolean MarkClosed(gpointer data) {
    static_cast<MenuRun*>(data)->Closed = true;
    return G_SOURCE_REMOVE;
}

void OnMenuDeactivated(GtkMenuShell*, gpointer data) {
    g_idle_add(MarkClosed, data);
}

// Runs before GTK's own handling of the event, which it leaves to go on.
gboolean MarkUsed(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<MenuRun*>(data)->Used = true;
    return FALSE;
}

// Menus in the order the shape makes them: 0 the top-level menu, k the k-th submenu.
GtkWidget* BuildMenu(const std::vector<MenuStep>& steps, MenuRun& run) {
    std::vector<GtkWidget*> menus{gtk_menu_new()};
    for (const MenuStep& step : steps) {
        if (step.Menu < 0 || static_cast<size_t>(step.Menu) >= menus.size()) {
            continue;
        }
        GtkWidget* item = nullptr;
        switch (step.Kind) {
            case MenuStepKind::Separator:
                item = gtk_separator_menu_item_new();
                break;
            case MenuStepKind::Item:
                item = gtk_menu_item_new_with_mnemonic(GtkMnemonicOfLabel(step.Text).c_str());
                g_object_set_data(G_OBJECT(item), "quickpick-id", GINT_TO_POINTER(step.CommandId));
                g_signal_connect(item, "activate", G_CALLBACK(OnItemActivated), &run);
                break;
            case MenuStepKind::Submenu: {
                item = gtk_menu_item_new_with_mnemonic(GtkMnemonicOfLabel(step.Text).c_str());
                GtkWidget* submenu = gtk_menu_new();
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
                menus.push_back(submenu);
                break;
            }
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(menus[static_cast<size_t>(step.Menu)]), item);
    }
    gtk_widget_show_all(menus[0]);
    return menus[0];
}

void RunPendingEvents() {
    while (g_main_context_pending(nullptr)) {
        g_main_context_iteration(nullptr, FALSE);
    }
}

// The event the menu is opened "from": a program started by a shortcut key has none of its own,
// so it is a button press of the seat's pointer on `anchor`, now. GTK takes the
// device to grab and the time from it.
GdkEvent* TriggerEvent(GdkWindow* anchor) {
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(anchor));
    event->button.time = GDK_CURRENT_TIME;
    event->button.button = 1;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (seat != nullptr) {
        gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    }
    return event;
}

// One attempt: pops the menu up at a 1x1 rectangle on `anchor` and waits, bounded, for
// it to be on the screen (JudgePopupAttempt). GTK drops the popup without a word when it cannot
// grab. The events that follow the popup are handled before the menu is looked at, and a key
// the user pressed as the menu appeared may be among them: a menu closed by its user's key or
// click (a pick, Escape) went through, it was not refused.
bool PopUpOnce(GtkWidget* menu, int x, int y, GdkWindow* anchor, const MenuRun& run) {
    GdkRectangle rectangle{x, y, 1, 1};
    GdkEvent* trigger = TriggerEvent(anchor);
    gtk_menu_popup_at_rect(GTK_MENU(menu), anchor, &rectangle, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
    const uint32_t start = NowMs();
    for (;;) {
        RunPendingEvents();
        const PopupAttempt attempt =
            JudgePopupAttempt(run.Used, gtk_widget_get_mapped(gtk_widget_get_toplevel(menu)),
                              gtk_widget_get_visible(menu), NowMs() - start, kMapWaitMs);
        if (attempt == PopupAttempt::Shown) {
            return true;
        }
        if (attempt == PopupAttempt::Refused) {
            gtk_menu_popdown(GTK_MENU(menu));
            RunPendingEvents();
            return false;
        }
        SleepMs(2);
    }
}

}  // namespace

int PresentGtkMenu(const std::vector<MenuStep>& steps, int x, int y, GdkWindow* anchor) {
    if (steps.empty()) {
        return 0;
    }
    // The pointer is in the screen's pixels, GTK's root window in its own (GDK_SCALE, HiDPI).
    const bool onRoot = anchor == nullptr;
    if (onRoot) {
        anchor = gdk_get_default_root_window();
    }
    const int scale = gdk_window_get_scale_factor(anchor);
    if (onRoot && scale > 1) {
        x /= scale;
        y /= scale;
    }
    MenuRun run;
    GtkWidget* menu = BuildMenu(steps, run);
    g_object_ref_sink(menu);
    const uint32_t start = NowMs();
    // Connected first, so that an Escape pressed the moment the menu shows is not missed.
    g_signal_connect(menu, "deactivate", G_CALLBACK(OnMenuDeactivated), &run);
    for (const char* used : {"key-press-event", "button-press-event", "button-release-event"}) {
        g_signal_connect(menu, used, G_CALLBACK(MarkUsed), &run);
    }
    bool shown = PopUpOnce(menu, x, y, anchor, run);
    while (!shown && NowMs() - start < kMenuGrabRetryMs) {
        run = MenuRun();  // what a refused attempt may have left
        SleepMs(kRetryPauseMs);
        shown = PopUpOnce(menu, x, y, anchor, run);
    }
    while (shown && !run.Closed) {
        g_main_context_iteration(nullptr, TRUE);
    }
    g_signal_handlers_disconnect_by_data(menu, &run);
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    RunPendingEvents();
    return shown ? run.Chosen : 0;
}

void WarmUpGtkMenus(bool popUpOffScreen) {
    if (gdk_display_get_default() == nullptr) {
        return;
    }
    MenuRun run;
    const std::vector<MenuStep> steps{
        {MenuStepKind::Item, 0, 1, "&Warm up", 1},
        {MenuStepKind::Separator, 0, 0, "", 2},
        {MenuStepKind::Submenu, 0, 0, "&More", 3},
        {MenuStepKind::Item, 1, 4, "&Item", 4},
    };
    GtkWidget* menu = BuildMenu(steps, run);
    g_object_ref_sink(menu);
    GtkWidget* top = gtk_widget_get_toplevel(menu);
    gtk_widget_realize(top);
    GtkRequisition size;
    gtk_widget_get_preferred_size(menu, nullptr, &size);
    if (popUpOffScreen) {
        // No anchor hints: GTK would otherwise slide the menu back onto the screen.
        g_object_set(menu, "anchor-hints", 0, nullptr);
        if (PopUpOnce(menu, kOffScreen, kOffScreen, gdk_get_default_root_window(), run)) {
            gtk_menu_popdown(GTK_MENU(menu));
        }
        // The unmapping reaches the server before the resident takes its first start.
        gdk_display_sync(gdk_display_get_default());
    }
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    RunPendingEvents();
}

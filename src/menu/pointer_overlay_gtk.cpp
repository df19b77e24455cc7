#include "menu/pointer_overlay_gtk.h"

#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

#include "menu/popup_menu_gtk.h"
#include "system/clock_posix.h"

namespace {

struct PointerSeen {
    bool Entered = false;
    int X = 0;
    int Y = 0;
};

gboolean OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    auto* seen = static_cast<PointerSeen*>(data);
    seen->Entered = true;
    seen->X = static_cast<int>(event->x);
    seen->Y = static_cast<int>(event->y);
    return FALSE;
}

// Nothing of the overlay shows: every pixel fully transparent.
gboolean OnDraw(GtkWidget*, cairo_t* cairo, gpointer) {
    cairo_set_source_rgba(cairo, 0, 0, 0, 0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    return TRUE;
}

GtkWidget* OpenOverlay(PointerSeen& seen) {
    GtkWidget* overlay = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(overlay);
    gtk_layer_init_for_window(window);
    gtk_layer_set_namespace(window, "quickpick");
    gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_OVERLAY);
    for (const GtkLayerShellEdge edge : {GTK_LAYER_SHELL_EDGE_LEFT, GTK_LAYER_SHELL_EDGE_RIGHT,
                                         GTK_LAYER_SHELL_EDGE_TOP, GTK_LAYER_SHELL_EDGE_BOTTOM}) {
        gtk_layer_set_anchor(window, edge, TRUE);
    }
    gtk_layer_set_exclusive_zone(window, -1);
    gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
    GdkVisual* transparent = gdk_screen_get_rgba_visual(gtk_widget_get_screen(overlay));
    if (transparent != nullptr) {
        gtk_widget_set_visual(overlay, transparent);
    }
    gtk_widget_set_app_paintable(overlay, TRUE);
    gtk_widget_add_events(overlay, GDK_ENTER_NOTIFY_MASK);
    g_signal_connect(overlay, "draw", G_CALLBACK(OnDraw), nullptr);
    g_signal_connect(overlay, "enter-notify-event", G_CALLBACK(OnCrossing), &seen);
    gtk_widget_show(overlay);
    return overlay;
}

void RunPendingEvents() {
    while (g_main_context_pending(nullptr)) {
        g_main_context_iteration(nullptr, FALSE);
    }
}

// Waits, bounded, until the overlay is on the screen and the pointer has entered it; false
// when it was never mapped.
bool WaitForPointer(GtkWidget* overlay, const PointerSeen& seen) {
    const uint32_t start = NowMs();
    while (!seen.Entered && NowMs() - start < kPointerEnterWaitMs) {
        RunPendingEvents();
        if (!seen.Entered) {
            SleepMs(1);
        }
    }
    return gtk_widget_get_mapped(overlay);
}

}  // namespace

bool StartGtkOnWayland(int& argc, char**& argv) {
    gdk_set_allowed_backends("wayland");
    return gtk_init_check(&argc, &argv);
}

int PresentMenuOnOverlay(const std::vector<MenuStep>& steps, const PointerGuess& guess) {
    PointerSeen seen;
    GtkWidget* overlay = OpenOverlay(seen);
    int chosen = 0;
    if (WaitForPointer(overlay, seen)) {
        if (!seen.Entered && guess.Known) {
            seen.X = guess.X;
            seen.Y = guess.Y;
        } else if (!seen.Entered) {
            seen.X = gtk_widget_get_allocated_width(overlay) / 2;
            seen.Y = gtk_widget_get_allocated_height(overlay) / 2;
        }
        g_signal_handlers_disconnect_by_data(overlay, &seen);
        chosen = PresentGtkMenu(steps, seen.X, seen.Y, gtk_widget_get_window(overlay));
    }
    g_signal_handlers_disconnect_by_data(overlay, &seen);
    gtk_widget_destroy(overlay);
    // The compositor has taken the overlay down, and given the keyboard back, once it has
    // answered.
    gdk_display_sync(gdk_display_get_default());
    RunPendingEvents();
    return chosen;
}

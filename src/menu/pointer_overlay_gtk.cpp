#include "menu/pointer_overlay_gtk.h"

#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

#include <memory>

#include "menu/popup_menu_gtk.h"
#include "system/clock_posix.h"

namespace {

// One overlay and what the run has seen of it; its address is the signal handlers' data.
struct Overlay {
    GtkWidget* Window = nullptr;
    OverlaySeen Seen;
};

gboolean OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    auto* overlay = static_cast<Overlay*>(data);
    if (!overlay->Seen.Entered) {
        overlay->Seen.Entered = true;
        overlay->Seen.X = static_cast<int>(event->x);
        overlay->Seen.Y = static_cast<int>(event->y);
    }
    return FALSE;
}

// Nothing of the overlay shows: every pixel fully transparent.
gboolean OnDraw(GtkWidget*, cairo_t* cairo, gpointer) {
    cairo_set_source_rgba(cairo, 0, 0, 0, 0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    return TRUE;
}

// An overlay over `monitor` (the compositor's choice of output when null), taking the keyboard
// when `keyboard` says so.
std::unique_ptr<Overlay> OpenOverlay(GdkMonitor* monitor, bool keyboard) {
    auto overlay = std::make_unique<Overlay>();
    overlay->Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(overlay->Window);
    gtk_layer_init_for_window(window);
    gtk_layer_set_namespace(window, "quickpick");
    gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_OVERLAY);
    if (monitor != nullptr) {
        gtk_layer_set_monitor(window, monitor);
        GdkRectangle place;
        gdk_monitor_get_geometry(monitor, &place);
        overlay->Seen.Left = place.x;
        overlay->Seen.Top = place.y;
    }
    for (const GtkLayerShellEdge edge : {GTK_LAYER_SHELL_EDGE_LEFT, GTK_LAYER_SHELL_EDGE_RIGHT,
                                         GTK_LAYER_SHELL_EDGE_TOP, GTK_LAYER_SHELL_EDGE_BOTTOM}) {
        gtk_layer_set_anchor(window, edge, TRUE);
    }
    gtk_layer_set_exclusive_zone(window, -1);
    gtk_layer_set_keyboard_mode(window, keyboard ? GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE
                                                 : GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
    GdkVisual* transparent = gdk_screen_get_rgba_visual(gtk_widget_get_screen(overlay->Window));
    if (transparent != nullptr) {
        gtk_widget_set_visual(overlay->Window, transparent);
    }
    gtk_widget_set_app_paintable(overlay->Window, TRUE);
    gtk_widget_add_events(overlay->Window, GDK_ENTER_NOTIFY_MASK);
    g_signal_connect(overlay->Window, "draw", G_CALLBACK(OnDraw), nullptr);
    g_signal_connect(overlay->Window, "enter-notify-event", G_CALLBACK(OnCrossing), overlay.get());
    gtk_widget_show(overlay->Window);
    return overlay;
}

void CloseOverlay(Overlay& overlay) {
    g_signal_handlers_disconnect_by_data(overlay.Window, &overlay);
    gtk_widget_destroy(overlay.Window);
}

void RunPendingEvents() {
    while (g_main_context_pending(nullptr)) {
        g_main_context_iteration(nullptr, FALSE);
    }
}

bool AnyEntered(const std::vector<std::unique_ptr<Overlay>>& overlays) {
    for (const auto& overlay : overlays) {
        if (overlay->Seen.Entered) {
            return true;
        }
    }
    return false;
}

// Waits, bounded, until the pointer has entered one of the overlays; then notes each one's
// size and whether it holds the keyboard. False when none was mapped.
bool WaitForPointer(std::vector<std::unique_ptr<Overlay>>& overlays) {
    const uint32_t start = NowMs();
    while (!AnyEntered(overlays) && NowMs() - start < kPointerEnterWaitMs) {
        RunPendingEvents();
        if (!AnyEntered(overlays)) {
            SleepMs(1);
        }
    }
    bool mapped = false;
    for (const auto& overlay : overlays) {
        overlay->Seen.Width = gtk_widget_get_allocated_width(overlay->Window);
        overlay->Seen.Height = gtk_widget_get_allocated_height(overlay->Window);
        overlay->Seen.Focused = gtk_window_is_active(GTK_WINDOW(overlay->Window));
        mapped = mapped || gtk_widget_get_mapped(overlay->Window);
    }
    return mapped;
}

// Gives the keyboard to `overlay`, the one the menu opens on among several, and waits, bounded,
// until the compositor has handed it over: the menu takes the keys from there. (A lone overlay
// has asked for the keyboard from the start, and the menu does not wait for it.)
void TakeKeyboard(Overlay& overlay) {
    GtkWindow* window = GTK_WINDOW(overlay.Window);
    if (gtk_window_is_active(window)) {
        return;
    }
    gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
    const uint32_t start = NowMs();
    while (!gtk_window_is_active(window) && NowMs() - start < kPointerEnterWaitMs) {
        RunPendingEvents();
        if (!gtk_window_is_active(window)) {
            SleepMs(1);
        }
    }
}

}  // namespace

bool StartGtkOnWayland(int& argc, char**& argv) {
    gdk_set_allowed_backends("wayland");
    return gtk_init_check(&argc, &argv);
}

int PresentMenuOnOverlay(const std::vector<MenuStep>& steps, const PointerGuess& guess) {
    // One overlay over each output, since only the one the pointer is on hears of it. With a
    // single output the overlay takes the keyboard at once; with several, only the one chosen
    // does (a compositor gives it to one of them, which need not be the pointer's).
    GdkDisplay* display = gdk_display_get_default();
    const int outputs = gdk_display_get_n_monitors(display);
    std::vector<std::unique_ptr<Overlay>> overlays;
    for (int i = 0; i < outputs; ++i) {
        overlays.push_back(OpenOverlay(gdk_display_get_monitor(display, i), outputs == 1));
    }
    if (overlays.empty()) {
        overlays.push_back(OpenOverlay(nullptr, true));
    }
    int chosen = 0;
    if (WaitForPointer(overlays)) {
        std::vector<OverlaySeen> seen;
        for (const auto& overlay : overlays) {
            seen.push_back(overlay->Seen);
        }
        const OverlayPoint point = ChooseOverlayPoint(seen, guess);
        Overlay& menuOverlay = *overlays[point.Overlay];
        for (auto& overlay : overlays) {
            g_signal_handlers_disconnect_by_data(overlay->Window, overlay.get());
            if (overlay.get() != &menuOverlay) {
                CloseOverlay(*overlay);
                overlay->Window = nullptr;
            }
        }
        if (overlays.size() > 1) {
            TakeKeyboard(menuOverlay);
        }
        chosen = PresentGtkMenu(steps, point.X, point.Y, gtk_widget_get_window(menuOverlay.Window));
    }
    for (auto& overlay : overlays) {
        if (overlay->Window != nullptr) {
            CloseOverlay(*overlay);
        }
    }
    // The compositor has taken the overlays down, and given the keyboard back, once it has
    // answered.
    gdk_display_sync(display);
    RunPendingEvents();
    return chosen;
}

// qp_menu_floor_overlay: the floor of the Wayland time-to-menu benchmark. It does only what any
// program that shows a GTK 3 menu at the pointer from a shortcut key must on a compositor with
// a layer shell: initialise GTK on its Wayland backend, map a transparent full-output overlay
// that takes the keyboard (a client learns where the pointer is only when it enters a surface
// of the client's own, and a menu needs a parent surface), wait for the pointer to enter it (at
// most 500 ms, else the output's centre), build a menu of one item and pop it up at a 1x1
// rectangle there, then run until the menu closes. Exit code 0 always, as quickpick's.
//
//   qp_menu_floor_overlay
#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

static GtkWidget* g_overlay;
static GtkWidget* g_menu;
static guint g_timeout;

static void PopUp(int x, int y) {
    if (g_timeout != 0) {
        g_source_remove(g_timeout);
        g_timeout = 0;
    }
    g_signal_handlers_disconnect_matched(g_overlay, G_SIGNAL_MATCH_DATA, 0, 0, NULL, NULL,
                                         &g_overlay);
    g_menu = gtk_menu_new();
    GtkWidget* item = gtk_menu_item_new_with_mnemonic("_Item");
    gtk_menu_shell_append(GTK_MENU_SHELL(g_menu), item);
    gtk_widget_show(item);
    g_signal_connect(g_menu, "deactivate", G_CALLBACK(gtk_main_quit), NULL);
    GdkRectangle at = {x, y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(g_menu), gtk_widget_get_window(g_overlay), &at,
                           GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, NULL);
}

static gboolean OnEnter(GtkWidget* widget, GdkEventCrossing* event, gpointer data) {
    (void)widget;
    (void)data;
    PopUp((int)event->x, (int)event->y);
    return FALSE;
}

static gboolean AtCentre(gpointer data) {
    (void)data;
    g_timeout = 0;
    PopUp(gtk_widget_get_allocated_width(g_overlay) / 2,
          gtk_widget_get_allocated_height(g_overlay) / 2);
    return G_SOURCE_REMOVE;
}

static gboolean OnDraw(GtkWidget* widget, cairo_t* cairo, gpointer data) {
    (void)widget;
    (void)data;
    cairo_set_source_rgba(cairo, 0, 0, 0, 0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    return TRUE;
}

int main(int argc, char** argv) {
    gdk_set_allowed_backends("wayland");
    if (!gtk_init_check(&argc, &argv)) {
        return 0;
    }
    g_overlay = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(g_overlay);
    gtk_layer_init_for_window(window);
    gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_OVERLAY);
    gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_LEFT, TRUE);
    gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_RIGHT, TRUE);
    gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_TOP, TRUE);
    gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_BOTTOM, TRUE);
    gtk_layer_set_exclusive_zone(window, -1);
    gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
    GdkVisual* transparent = gdk_screen_get_rgba_visual(gtk_widget_get_screen(g_overlay));
    if (transparent != NULL) {
        gtk_widget_set_visual(g_overlay, transparent);
    }
    gtk_widget_set_app_paintable(g_overlay, TRUE);
    gtk_widget_add_events(g_overlay, GDK_ENTER_NOTIFY_MASK);
    g_signal_connect(g_overlay, "draw", G_CALLBACK(OnDraw), NULL);
    g_signal_connect(g_overlay, "enter-notify-event", G_CALLBACK(OnEnter), &g_overlay);
    gtk_widget_show(g_overlay);
    g_timeout = g_timeout_add(500, AtCentre, NULL);
    gtk_main();
    return 0;
}

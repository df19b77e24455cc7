// qp_menu_floor: the floor of the X11 time-to-menu benchmark. It does only what any program
// that shows a GTK 3 menu at the pointer from a shortcut key must: initialise GTK, read where
// the pointer is, build a menu of one item and pop it up at a 1x1 rectangle at the pointer on
// the root window, trying again while another client still holds the keyboard (at most 2 s),
// then run until the menu closes. Exit code 0 always, as quickpick's.
//
//   qp_menu_floor
#include <gdk/gdk.h>
#include <gtk/gtk.h>

static GtkWidget* g_menu;
static int g_tries;

static gboolean PopUp(gpointer data) {
    (void)data;
    GdkDisplay* display = gdk_display_get_default();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    GdkScreen* screen = NULL;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, &screen, &x, &y);
    GdkRectangle at = {x, y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(g_menu), gdk_screen_get_root_window(screen), &at,
                           GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, NULL);
    if (gtk_widget_get_visible(g_menu)) {
        return G_SOURCE_REMOVE;
    }
    // The keyboard is still grabbed: again in 20 ms, for about 2 s.
    if (++g_tries >= 100) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    g_menu = gtk_menu_new();
    GtkWidget* item = gtk_menu_item_new_with_mnemonic("_Item");
    gtk_menu_shell_append(GTK_MENU_SHELL(g_menu), item);
    gtk_widget_show(item);
    g_signal_connect(g_menu, "deactivate", G_CALLBACK(gtk_main_quit), NULL);
    if (PopUp(NULL) == G_SOURCE_CONTINUE) {
        g_timeout_add(20, PopUp, NULL);
    }
    gtk_main();
    return 0;
}

// qp_gtk_presser: a GTK 3 module that presses and releases one key, through XTest, the moment
// a menu of the GTK program it is loaded into is mapped on the screen: a user who presses the
// access key as soon as the menu appears, before the program is done with the events of its own
// popup. The X11 end-to-end tests load it beside the probe module:
//
//   GTK_MODULES=/path/to/libqp_gtk_probe.so:/path/to/libqp_gtk_presser.so
//       QP_PRESSER_KEY=keysym-name program
//
// The key goes out on the program's own X connection and is waited for with XSync, so that its
// events are already queued behind the map when the hook returns: the program reads them in the
// same pass over its events as the map itself. Once: only the first menu gets the key.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

static gboolean PressOnFirstMenuMap(GSignalInvocationHint* hint, guint count, const GValue* values,
                                    gpointer data) {
    (void)hint;
    GObject* instance = count < 1 ? NULL : g_value_get_object(&values[0]);
    if (!GTK_IS_WINDOW(instance) || !GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(instance)))) {
        return TRUE;
    }
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(instance));
    if (!GDK_IS_X11_DISPLAY(display)) {
        return FALSE;
    }
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);
    const KeyCode code = XKeysymToKeycode(xdisplay, XStringToKeysym((const char*)data));
    if (code == 0) {
        g_printerr("qp_gtk_presser: no key makes %s\n", (const char*)data);
        return FALSE;
    }
    XTestFakeKeyEvent(xdisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(xdisplay, code, False, CurrentTime);
    XSync(xdisplay, False);
    return FALSE;
}

G_MODULE_EXPORT void gtk_module_init(gint* argc, gchar*** argv) {
    (void)argc;
    (void)argv;
    const char* key = g_getenv("QP_PRESSER_KEY");
    if (key == NULL) {
        return;
    }
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0,
                               PressOnFirstMenuMap, g_strdup(key), NULL);
}

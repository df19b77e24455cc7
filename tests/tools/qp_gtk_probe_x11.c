// qp_gtk_probe: a GTK 3 module that tells the X11 and Wayland end-to-end tests what a GTK
// program shows, where the display server alone cannot: the items of a menu, the texts and buttons
// of a dialog, the text of a text view. A test loads it into the program it starts with
//
//   GTK_MODULES=/path/to/libqp_gtk_probe.so QP_PROBE_LOG=FILE program
//
// and reads FILE: one JSON object a line, appended with one write each, for every top-level
// window when it is mapped on the screen (a menu once it holds the keyboard grab, when keys
// sent to it reach it):
//   {"window":"0x1c00003","kind":"menu","title":"","grabbed":true,"x":300,"y":200,"w":120,
//    "h":80,
//    "items":[{"label":"_Greeting","text":"Greeting","key":"g","submenu":false,
//              "separator":false,"y":4,"h":24},...],"labels":[],"buttons":[]}
//   {"window":"0x1c00010","kind":"message","title":"Error","text":"No Keystroke Sent!!!",
//    "secondary":"","grabbed":false,"x":..,"labels":["No Keystroke Sent!!!"],
//    "buttons":[{"label":"_OK","x":640,"y":530}],"items":[]}
// Coordinates are on the root window; a button's x and y are its centre, an item's y and h
// its band inside the menu. "key" is the item's access key ("" when it has none). On GTK's
// Wayland backend a menu is described once it has drawn its first frame and a window of the
// program has the keyboard focus as well, and its line holds "painted_ms": the
// CLOCK_MONOTONIC time, in milliseconds, at which that frame was handed to the compositor
// (what the Wayland time-to-menu benchmark measures). A window other than a menu that gets
// the keyboard focus adds a line then, named as when it was mapped:
//   {"window":"0x1c00010","kind":"focus","title":"Error"}
// The text of every text view goes to FILE.text after each change (written aside and renamed
// into place).
// The module only looks: it changes nothing in the program.
//
// A program that shows many menus over its life (a resident Quickpick) is started with
// QP_PROBE_LOG_POINTER=FILE as well: each window is then reported to the log whose path FILE
// holds at that moment, so that a test gives every run a log of its own by writing FILE
// before it.
#include <fcntl.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "qp_text_file_gtk.h"

static const char* g_logPath;

static void AppendJsonString(GString* out, const char* text) {
    g_string_append_c(out, '"');
    for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            g_string_append_printf(out, "\\%c", *p);
        } else if (*p < 0x20 || *p == 0x7f) {
            g_string_append_printf(out, "\\u%04x", *p);
        } else {
            g_string_append_c(out, (char)*p);
        }
    }
    g_string_append_c(out, '"');
}

typedef struct {
    GString* labels;
    GString* buttons;
    int rootX, rootY;
    GtkWidget* top;
} Walk;

static void WalkWidget(GtkWidget* widget, gpointer data);

static void WalkChildren(GtkWidget* widget, Walk* walk) {
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), WalkWidget, walk);
    }
}

static void WalkWidget(GtkWidget* widget, gpointer data) {
    Walk* walk = data;
    if (!gtk_widget_get_visible(widget)) {
        return;
    }
    if (GTK_IS_BUTTON(widget)) {
        int x = 0, y = 0;
        GtkAllocation box;
        gtk_widget_get_allocation(widget, &box);
        gtk_widget_translate_coordinates(widget, walk->top, box.width / 2, box.height / 2, &x, &y);
        if (walk->buttons->len > 1) {
            g_string_append_c(walk->buttons, ',');
        }
        g_string_append(walk->buttons, "{\"label\":");
        AppendJsonString(walk->buttons, gtk_button_get_label(GTK_BUTTON(widget)));
        g_string_append_printf(walk->buttons, ",\"x\":%d,\"y\":%d}", walk->rootX + x,
                               walk->rootY + y);
        return;
    }
    if (GTK_IS_LABEL(widget)) {
        if (walk->labels->len > 1) {
            g_string_append_c(walk->labels, ',');
        }
        AppendJsonString(walk->labels, gtk_label_get_text(GTK_LABEL(widget)));
    }
    WalkChildren(widget, walk);
}

static void AppendMenuItems(GString* out, GtkMenu* menu) {
    g_string_append(out, ",\"items\":[");
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    int first = 1;
    for (GList* node = children; node != NULL; node = node->next) {
        GtkWidget* item = node->data;
        if (!GTK_IS_MENU_ITEM(item) || !gtk_widget_get_visible(item)) {
            continue;
        }
        GtkAllocation band;
        gtk_widget_get_allocation(item, &band);
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
        const char* label = "";
        const char* text = "";
        char key[8] = "";
        if (GTK_IS_LABEL(child)) {
            label = gtk_label_get_label(GTK_LABEL(child));
            text = gtk_label_get_text(GTK_LABEL(child));
            const guint keyval = gtk_label_get_mnemonic_keyval(GTK_LABEL(child));
            const gunichar character = gdk_keyval_to_unicode(keyval);
            if (keyval != GDK_KEY_VoidSymbol && character != 0) {
                key[g_unichar_to_utf8(character, key)] = '\0';
            }
        }
        if (!first) {
            g_string_append_c(out, ',');
        }
        first = 0;
        g_string_append(out, "{\"label\":");
        AppendJsonString(out, label);
        g_string_append(out, ",\"text\":");
        AppendJsonString(out, text);
        g_string_append(out, ",\"key\":");
        AppendJsonString(out, key);
        g_string_append_printf(out, ",\"submenu\":%s,\"separator\":%s,\"y\":%d,\"h\":%d}",
                               gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)) ? "true" : "false",
                               GTK_IS_SEPARATOR_MENU_ITEM(item) ? "true" : "false", band.y,
                               band.height);
    }
    g_list_free(children);
    g_string_append_c(out, ']');
}

// Appends one line to the log: the one QP_PROBE_LOG_POINTER names at this moment when it is
// set, else QP_PROBE_LOG; one write, so that a reader never sees half a line.
static void AppendLine(const GString* out) {
    gchar* pointed = NULL;
    const char* pointer = g_getenv("QP_PROBE_LOG_POINTER");
    if (pointer != NULL && g_file_get_contents(pointer, &pointed, NULL, NULL)) {
        g_strchomp(pointed);
    }
    const char* path = pointed != NULL && pointed[0] != '\0' ? pointed : g_logPath;
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (write(fd, out->str, out->len) < 0) {
            perror(path);
        }
        close(fd);
    }
    g_free(pointed);
}

// A window's name in the log. On GTK's Wayland backend a window has no id the tests could use
// elsewhere: it is named by its address, and its place is whatever GDK knows (the compositor
// places it).
static void AppendWindowId(GString* out, GdkWindow* surface) {
    if (GDK_IS_X11_WINDOW(surface)) {
        g_string_append_printf(out, "\"0x%lx\"", (unsigned long)gdk_x11_window_get_xid(surface));
    } else {
        g_string_append_printf(out, "\"wl-%p\"", (void*)surface);
    }
}

static void DescribeWindow(GtkWindow* window, gboolean grabbed) {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
    if (surface == NULL) {
        return;
    }
    int x = 0, y = 0;
    gdk_window_get_origin(surface, &x, &y);
    GString* out = g_string_new("{\"window\":");
    AppendWindowId(out, surface);
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    const char* kind = GTK_IS_MENU(child)              ? "menu"
                       : GTK_IS_MESSAGE_DIALOG(window) ? "message"
                       : GTK_IS_DIALOG(window)         ? "dialog"
                                                       : "window";
    g_string_append_printf(out, ",\"kind\":\"%s\",\"title\":", kind);
    AppendJsonString(out, gtk_window_get_title(window));
    if (GTK_IS_MESSAGE_DIALOG(window)) {
        char* text = NULL;
        char* secondary = NULL;
        g_object_get(window, "text", &text, "secondary-text", &secondary, NULL);
        g_string_append(out, ",\"text\":");
        AppendJsonString(out, text);
        g_string_append(out, ",\"secondary\":");
        AppendJsonString(out, secondary);
        g_free(text);
        g_free(secondary);
    }
    g_string_append_printf(out, ",\"grabbed\":%s,\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d",
                           grabbed ? "true" : "false", x, y,
                           gtk_widget_get_allocated_width(GTK_WIDGET(window)),
                           gtk_widget_get_allocated_height(GTK_WIDGET(window)));
    const gint64* painted = g_object_get_data(G_OBJECT(window), "qp-probe-painted");
    if (painted != NULL) {
        g_string_append_printf(out, ",\"painted_ms\":%.3f", (double)*painted / 1000.0);
    }
    if (GTK_IS_MENU(child)) {
        AppendMenuItems(out, GTK_MENU(child));
    } else {
        g_string_append(out, ",\"items\":[]");
    }
    Walk walk = {g_string_new("["), g_string_new("["), x, y, GTK_WIDGET(window)};
    if (!GTK_IS_MENU(child)) {
        WalkChildren(GTK_WIDGET(window), &walk);
    }
    g_string_append_printf(out, ",\"labels\":%s],\"buttons\":%s]}\n", walk.labels->str,
                           walk.buttons->str);
    g_string_free(walk.labels, TRUE);
    g_string_free(walk.buttons, TRUE);
    AppendLine(out);
    g_string_free(out, TRUE);
}

// The widget an emission hook is called for: the first of the signal's values; NULL when
// there is none.
static GObject* EmittingInstance(guint count, const GValue* values) {
    return count < 1 ? NULL : g_value_get_object(&values[0]);
}

// "focus-in-event" of a window that is not a menu: keys sent from now on reach it (on GTK's
// Wayland backend the compositor has given it the keyboard). A dialog is mapped before it is
// given the focus, the more so under load, so that a test which answers it from the keyboard
// waits for this line first.
static gboolean OnFocusIn(GSignalInvocationHint* hint, guint count, const GValue* values,
                          gpointer data) {
    (void)hint;
    (void)data;
    GObject* instance = EmittingInstance(count, values);
    if (!GTK_IS_WINDOW(instance) || GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(instance)))) {
        return TRUE;
    }
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(instance));
    if (surface == NULL) {
        return TRUE;
    }
    GString* out = g_string_new("{\"window\":");
    AppendWindowId(out, surface);
    g_string_append(out, ",\"kind\":\"focus\",\"title\":");
    AppendJsonString(out, gtk_window_get_title(GTK_WINDOW(instance)));
    g_string_append(out, "}\n");
    AppendLine(out);
    g_string_free(out, TRUE);
    return TRUE;
}

// The first frame of a menu's window: the time it was committed (GDK's own handler, which
// commits, runs before this one). Later frames leave it as it is.
static void OnAfterPaint(GdkFrameClock* clock, gpointer data) {
    (void)clock;
    GObject* window = data;
    if (g_object_get_data(window, "qp-probe-painted") == NULL) {
        gint64* now = g_new(gint64, 1);
        *now = g_get_monotonic_time();
        g_object_set_data_full(window, "qp-probe-painted", now, g_free);
    }
}

// Whether a window of the program holds the keyboard focus. On Wayland a grab is the
// program's own business: keys reach the menu only while the compositor sends them to one of
// the program's surfaces.
static gboolean HoldsTheKeyboard(void) {
    GList* windows = gtk_window_list_toplevels();
    gboolean focused = FALSE;
    for (GList* node = windows; node != NULL && !focused; node = node->next) {
        focused = gtk_window_has_toplevel_focus(GTK_WINDOW(node->data));
    }
    g_list_free(windows);
    return focused;
}

// A menu takes keys once its grab holds: it is described then (on Wayland once it has drawn its
// first frame and a window of the program has the keyboard focus too; without all of them,
// after 3 s with what holds), so that keys sent after its line has come reach it.
static gboolean DescribeMenuOnceGrabbed(gpointer data) {
    GtkWidget* window = data;
    int* tries = g_object_get_data(G_OBJECT(window), "qp-probe-tries");
    if (tries == NULL) {
        tries = g_new0(int, 1);
        g_object_set_data_full(G_OBJECT(window), "qp-probe-tries", tries, g_free);
    }
    GdkDisplay* display = gtk_widget_get_display(window);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    const gboolean grabbed = keyboard != NULL && gdk_display_device_is_grabbed(display, keyboard);
    if (!gtk_widget_get_mapped(window)) {
        g_object_unref(window);
        return G_SOURCE_REMOVE;
    }
    const gboolean ready =
        GDK_IS_X11_WINDOW(gtk_widget_get_window(window)) ||
        (g_object_get_data(G_OBJECT(window), "qp-probe-painted") != NULL && HoldsTheKeyboard());
    if ((grabbed && ready) || ++*tries > 600) {
        DescribeWindow(GTK_WINDOW(window), grabbed);
        g_object_unref(window);
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

// "map-event" of any widget: a top-level window now on the screen is described; a text view
// starts to save its text.
static gboolean OnMapped(GSignalInvocationHint* hint, guint count, const GValue* values,
                         gpointer data) {
    (void)hint;
    (void)data;
    GObject* instance = EmittingInstance(count, values);
    if (!GTK_IS_WINDOW(instance)) {
        return TRUE;
    }
    if (GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(instance)))) {
        GdkFrameClock* clock =
            gdk_window_get_frame_clock(gtk_widget_get_window(GTK_WIDGET(instance)));
        if (clock != NULL) {
            g_signal_connect_object(clock, "after-paint", G_CALLBACK(OnAfterPaint), instance, 0);
        }
        g_timeout_add(5, DescribeMenuOnceGrabbed, g_object_ref(instance));
    } else {
        DescribeWindow(GTK_WINDOW(instance), FALSE);
    }
    return TRUE;
}

static gboolean OnRealized(GSignalInvocationHint* hint, guint count, const GValue* values,
                           gpointer data) {
    (void)hint;
    (void)data;
    GObject* instance = EmittingInstance(count, values);
    if (GTK_IS_TEXT_VIEW(instance) && !g_object_get_data(instance, "qp-probe")) {
        g_object_set_data(instance, "qp-probe", instance);
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(instance));
        g_signal_connect(buffer, "changed", G_CALLBACK(SaveText), NULL);
        SaveText(buffer, NULL);
    }
    return TRUE;
}

G_MODULE_EXPORT void gtk_module_init(gint* argc, gchar*** argv) {
    (void)argc;
    (void)argv;
    g_logPath = g_getenv("QP_PROBE_LOG");
    if (g_logPath == NULL) {
        return;
    }
    SetTextFile(g_logPath);
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, OnMapped, NULL,
                               NULL);
    g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, OnRealized, NULL,
                               NULL);
    g_signal_add_emission_hook(g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET), 0, OnFocusIn,
                               NULL, NULL);
}

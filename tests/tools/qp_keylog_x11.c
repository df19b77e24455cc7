// qp_keylog: a GTK 3 window that takes keys into a text view and logs every key event, for the
// X11 end-to-end tests and the typing benchmark.
//
//   qp_keylog [--slow MS] LOG   shows the window "Quickpick key log NAME" (NAME the file name
//                               of LOG, so that each window can be told apart; WM_CLASS
//                               qp_keylog); runs until it is closed or killed. With --slow,
//                               each key event takes MS milliseconds more to handle, and what
//                               the window has to send goes out after each: an application
//                               slow but at work, which answers each ping (_NET_WM_PING) once
//                               it has handled the events before it. (Without the flush, the
//                               answers would wait in the output buffer of a window that never
//                               runs out of events, and leave it in bursts.)
//
// LOG gets one JSON object a line, flushed at once:
//   {"event":"focus-in"}                  the window got the keyboard focus
//   {"event":"press","keycode":38,"keysym":97,"name":"a","state":0,"text":"a","ms":12.5}
//   {"event":"release",...}               the same fields for a key release
// "state" is the modifier mask GDK reports with the event, "text" the character GDK gives the
// key's keysym ("" for keys without one), "ms" the milliseconds since the window started.
// LOG.text holds the text view's whole text after each change (written aside and renamed into
// place, so a reader never sees half of it).
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "qp_text_file_gtk.h"

static FILE* g_events;
static gint64 g_started;
static gulong g_slow_us;  // added to the handling of each key event, with a flush

static void WriteJsonString(const char* text) {
    fputc('"', g_events);
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (*p == '"' || *p == '\\') {
            fprintf(g_events, "\\%c", *p);
        } else if (*p < 0x20 || *p == 0x7f) {
            fprintf(g_events, "\\u%04x", *p);
        } else {
            fputc(*p, g_events);
        }
    }
    fputc('"', g_events);
}

static gboolean LogKey(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    (void)widget;
    (void)data;
    char text[8] = "";
    const gunichar character = gdk_keyval_to_unicode(event->keyval);
    if (character != 0) {
        text[g_unichar_to_utf8(character, text)] = '\0';
    }
    const char* name = gdk_keyval_name(event->keyval);
    fprintf(g_events, "{\"event\":\"%s\",\"keycode\":%u,\"keysym\":%u,\"name\":",
            event->type == GDK_KEY_PRESS ? "press" : "release", event->hardware_keycode,
            event->keyval);
    WriteJsonString(name ? name : "");
    fprintf(g_events, ",\"state\":%u,\"text\":", event->state);
    WriteJsonString(text);
    fprintf(g_events, ",\"ms\":%.3f}\n", (double)(g_get_monotonic_time() - g_started) / 1000.0);
    fflush(g_events);
    if (g_slow_us != 0) {
        g_usleep(g_slow_us);
        XFlush(GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(widget)));
    }
    return FALSE;
}

static gboolean LogFocus(GtkWidget* widget, GdkEventFocus* event, gpointer data) {
    (void)widget;
    (void)event;
    (void)data;
    fprintf(g_events, "{\"event\":\"focus-in\"}\n");
    fflush(g_events);
    return FALSE;
}

int main(int argc, char** argv) {
    g_set_prgname("qp_keylog");
    gtk_init(&argc, &argv);
    if (argc == 4 && strcmp(argv[1], "--slow") == 0) {
        g_slow_us = strtoul(argv[2], NULL, 10) * 1000;
        argv += 2;
        argc -= 2;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: qp_keylog [--slow MS] LOG\n");
        return 2;
    }
    g_events = fopen(argv[1], "a");
    if (g_events == NULL) {
        perror(argv[1]);
        return 1;
    }
    g_started = g_get_monotonic_time();
    SetTextFile(argv[1]);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    char* name = g_path_get_basename(argv[1]);
    char* title = g_strconcat("Quickpick key log ", name, NULL);
    gtk_window_set_title(GTK_WINDOW(window), title);
    g_free(title);
    g_free(name);
    gtk_window_set_default_size(GTK_WINDOW(window), 500, 300);
    GtkWidget* view = gtk_text_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    SaveText(buffer, NULL);
    g_signal_connect(buffer, "changed", G_CALLBACK(SaveText), NULL);
    g_signal_connect(window, "key-press-event", G_CALLBACK(LogKey), NULL);
    g_signal_connect(window, "key-release-event", G_CALLBACK(LogKey), NULL);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(LogFocus), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(view);
    gtk_main();
    fclose(g_events);
    return 0;
}

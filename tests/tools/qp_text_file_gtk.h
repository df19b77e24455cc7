// The text of a GTK text buffer kept in a file for the X11 tests, shared by the logging window
// and the probe module: the whole text is written to BASE.text.new and renamed onto BASE.text,
// so that a reader never sees half a text.
#pragma once

#include <gtk/gtk.h>
#include <stdio.h>

static char* g_textPath;
static char* g_textTemporary;

// Once, before the first save: "/tmp/log" -> "/tmp/log.text" (and "/tmp/log.text.new").
static inline void SetTextFile(const char* base) {
    g_textPath = g_strconcat(base, ".text", NULL);
    g_textTemporary = g_strconcat(base, ".text.new", NULL);
}

// "changed" of a text buffer, and once when a buffer is first seen.
static inline void SaveText(GtkTextBuffer* buffer, gpointer data) {
    (void)data;
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    char* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    // Written aside without syncing to disk (g_file_set_contents syncs a file that exists):
    // a sync after every key makes the window fall behind its keys on a busy disk.
    if (g_file_set_contents_full(g_textTemporary, text, -1, G_FILE_SET_CONTENTS_NONE, 0666,
                                 NULL)) {
        rename(g_textTemporary, g_textPath);
    }
    g_free(text);
}

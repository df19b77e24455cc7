#include "system/message_box_gtk.h"

#include <gtk/gtk.h>

void ShowGtkMessage(const Text& caption, const Text& text, uint32_t userTime, const Text& details) {
    const GtkMessageType type = caption == "Error" ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO;
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", text.c_str());
    if (!details.empty()) {
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", details.c_str());
    }
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_widget_show_all(dialog);
    // A real timestamp: window managers that prevent focus stealing give focus to a window
    // whose user time is recent, and the user can answer with Enter at once.
    gtk_window_present_with_time(GTK_WINDOW(dialog), userTime);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    while (g_main_context_pending(nullptr)) {
        g_main_context_iteration(nullptr, FALSE);
    }
}

bool ShowUnlessStarted(const LaunchReport& report, uint32_t userTime) {
    if (report.Result == LaunchResult::Started) {
        return true;
    }
    const LaunchMessage message = MessageOfLaunch(report);
    ShowGtkMessage(message.Caption, message.Body, userTime, message.Details);
    return false;
}

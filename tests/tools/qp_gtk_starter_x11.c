// qp_gtk_starter: a GTK 3 module that starts a program from inside the GTK program it is
// loaded into, once, when that program first maps a window on the screen, as a module or an
// input method of a user's GTK may start a helper that outlives the program. The X11
// end-to-end tests load it beside the probe module:
//
//   GTK_MODULES=/path/to/libqp_gtk_probe.so:/path/to/libqp_gtk_starter.so
//       QP_STARTER_COMMAND='shell command' program
//
// The command runs as `/bin/sh -c COMMAND` through posix_spawn with /dev/null for its standard
// streams and nothing else closed: it inherits every other descriptor of the program that is
// not marked close-on-exec. The program is never waited for.
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <gtk/gtk.h>
#include <spawn.h>

extern char** environ;

static gboolean StartOnFirstMap(GSignalInvocationHint* hint, guint count, const GValue* values,
                                gpointer data) {
    (void)hint;
    (void)count;
    (void)values;
    char* argv[] = {"/bin/sh", "-c", (char*)data, NULL};
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    for (int stream = 0; stream <= 2; ++stream) {
        posix_spawn_file_actions_addopen(&streams, stream, "/dev/null",
                                         stream == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &streams, NULL, argv, environ) != 0) {
        g_printerr("qp_gtk_starter: cannot start %s\n", (const char*)data);
    }
    posix_spawn_file_actions_destroy(&streams);
    // Once: the hook is removed.
    return FALSE;
}

G_MODULE_EXPORT void gtk_module_init(gint* argc, gchar*** argv) {
    (void)argc;
    (void)argv;
    const char* command = g_getenv("QP_STARTER_COMMAND");
    if (command == NULL) {
        return;
    }
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, StartOnFirstMap,
                               g_strdup(command), NULL);
}

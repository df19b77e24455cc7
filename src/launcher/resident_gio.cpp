// The resident's loop over GLib's main context: the hand-over socket, the menu folder's
// monitor and the signals that end it are sources of that context, and each run happens
// between its iterations, never inside a source's callback, so that the menu's own iterations
// still answer a start that comes while it is open (with Busy).
#include "launcher/resident_gio.h"

#include <gio/gio.h>
#include <glib-unix.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "launcher/last_resort.h"
#include "launcher/menu_keeping_desktop.h"
#include "launcher/run.h"
#include "menu/file_stamp_posix.h"
#include "system/handover_socket_posix.h"

namespace {

// How long a connection may take to send its message once it is accepted.
const uint32_t kMessageWaitMs = 100;

struct ResidentState {
    MenuKeepingDesktop* Desktop = nullptr;
    HandoverListener Listener;
    uint32_t UserId = 0;
    bool Stop = false;
    bool RunWanted = false;  // a start was answered with Run and waits for the loop
    bool RunOn = false;
    bool AnyRunEnded = false;
    uint64_t LastRunEndMs = 0;
};

// Answers every connection waiting: at most one start is answered Run until its run has
// been made; the rest are Busy (or Refused).
gboolean OnConnection(gint, GIOCondition, gpointer data) {
    auto& state = *static_cast<ResidentState*>(data);
    for (int connection = state.Listener.Accept(); connection >= 0;
         connection = state.Listener.Accept()) {
        HandoverFacts facts;
        facts.OwnUserId = state.UserId;
        facts.Message = ReceiveHandoverMessage(connection, kMessageWaitMs);
        facts.RunOn = state.RunOn || state.RunWanted;
        facts.AnyRunEnded = state.AnyRunEnded;
        facts.LastRunEndMs = state.LastRunEndMs;
        const HandoverAnswer answer = AnswerConnection(connection, ReadPeerUserId, facts);
        // An answer that no longer reaches the command: it gave up and runs the menu itself.
        if (SendHandoverAnswer(connection, answer) && answer == HandoverAnswer::Run) {
            state.RunWanted = true;
        }
        close(connection);
    }
    return G_SOURCE_CONTINUE;
}

gboolean OnEndSignal(gpointer data) {
    static_cast<ResidentState*>(data)->Stop = true;
    return G_SOURCE_CONTINUE;
}

void OnMenuFolderChanged(GFileMonitor*, GFile* file, GFile*, GFileMonitorEvent event,
                         gpointer data) {
    if (event != G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT && event != G_FILE_MONITOR_EVENT_CREATED &&
        event != G_FILE_MONITOR_EVENT_DELETED && event != G_FILE_MONITOR_EVENT_MOVED_IN &&
        event != G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED) {
        return;
    }
    char* path = g_file_get_path(file);
    if (path != nullptr) {
        static_cast<ResidentState*>(data)->Desktop->Refresh(path);
        g_free(path);
    }
}

// One run of the launch sequence; whatever goes wrong inside it ends it, not the resident.
void RunOnce(ResidentState& state) {
    state.RunWanted = false;
    state.RunOn = true;
    try {
        AppContext run;
        RunUnlessAllocationFails([&] { RunQuickpick(*state.Desktop, run); }, nullptr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quickpick: the run ended early: %s\n", failure.what());
    }
    state.RunOn = false;
    state.AnyRunEnded = true;
    state.LastRunEndMs = MonotonicMs();
}

// The menu folder's monitor; null when the folder cannot be watched (the stamps checked at
// each run still keep every menu fresh).
GFileMonitor* WatchMenuFolder(const Text& menuFolder, ResidentState& state) {
    if (menuFolder.empty()) {
        return nullptr;
    }
    GFile* folder = g_file_new_for_path(menuFolder.c_str());
    GFileMonitor* monitor =
        g_file_monitor_directory(folder, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
    g_object_unref(folder);
    if (monitor != nullptr) {
        g_signal_connect(monitor, "changed", G_CALLBACK(OnMenuFolderChanged), &state);
    }
    return monitor;
}

}  // namespace

int RunResident(Desktop& desktop, const LockPlace& place, const Text& menuFolder) {
    MenuKeepingDesktop keeping(desktop, FileFacts{ReadFileStamp, FileClockNowNs});
    ResidentState state;
    state.Desktop = &keeping;
    state.UserId = static_cast<uint32_t>(getuid());
    switch (state.Listener.Open(place, state.UserId)) {
        case HandoverListener::Opened::Listening:
            break;
        case HandoverListener::Opened::AnotherListens:
            std::fputs("quickpick: a resident Quickpick runs already for this display\n", stderr);
            return 1;
        case HandoverListener::Opened::Failed:
            std::fprintf(stderr, "quickpick: cannot listen at %s%s\n", place.Folder.c_str(),
                         place.FileName.c_str());
            return 1;
    }
    const guint socketSource =
        g_unix_fd_add(state.Listener.Descriptor(), G_IO_IN, OnConnection, &state);
    const guint signalSources[] = {g_unix_signal_add(SIGTERM, OnEndSignal, &state),
                                   g_unix_signal_add(SIGINT, OnEndSignal, &state),
                                   g_unix_signal_add(SIGHUP, OnEndSignal, &state)};
    GFileMonitor* monitor = WatchMenuFolder(menuFolder, state);
    while (!state.Stop) {
        g_main_context_iteration(nullptr, TRUE);
        if (state.RunWanted && !state.Stop) {
            RunOnce(state);
        }
    }
    if (monitor != nullptr) {
        g_object_unref(monitor);
    }
    for (const guint source : signalSources) {
        g_source_remove(source);
    }
    g_source_remove(socketSource);
    state.Listener.Close();
    return 0;
}

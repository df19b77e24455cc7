#include "system/kwin_script_gio.h"

#include <gio/gio.h>
#include <unistd.h>

#include "system/kwin_front.h"

namespace {

const char kKWin[] = "org.kde.KWin";
const char kScripting[] = "org.kde.kwin.Scripting";
const char kScript[] = "org.kde.kwin.Script";
const char kPath[] = "/org/quickpick/FrontWindow";
const char kInterface[] = "org.quickpick.FrontWindow";
const char kMethod[] = "Report";
const char kIntrospection[] =
    "<node><interface name='org.quickpick.FrontWindow'>"
    "<method name='Report'><arg type='s' name='report' direction='in'/></method>"
    "</interface></node>";

// Calls `method` of `interface` at `path` of KWin and waits for the answer (at most a
// second); null on an error.
GVariant* CallKWin(GDBusConnection* bus, const char* path, const char* interface,
                   const char* method, GVariant* parameters, const char* replyType) {
    return g_dbus_connection_call_sync(bus, kKWin, path, interface, method, parameters,
                                       replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                       G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, nullptr);
}

bool CallKWinIgnoringReply(GDBusConnection* bus, const char* path, const char* interface,
                           const char* method, GVariant* parameters) {
    GVariant* reply = CallKWin(bus, path, interface, method, parameters, nullptr);
    if (reply != nullptr) {
        g_variant_unref(reply);
    }
    return reply != nullptr;
}

struct Reported {
    bool Came = false;
    Text Report;
};

void OnMethodCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* reported = static_cast<Reported*>(data);
    if (g_strcmp0(method, kMethod) == 0 &&
        g_variant_is_of_type(parameters, G_VARIANT_TYPE("(s)"))) {
        const char* text = nullptr;
        g_variant_get(parameters, "(&s)", &text);
        reported->Came = true;
        reported->Report = text;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

const GDBusInterfaceVTable kVTable = {OnMethodCall, nullptr, nullptr, {nullptr}};

// Everything one report borrows, given back on every way out: the bus, a main context of
// its own for the call to arrive on, the name, the object, the script's file and the script
// in KWin.
struct ReportRun {
    GDBusConnection* Bus = nullptr;
    GMainContext* Context = nullptr;
    Text Service;
    bool OwnsName = false;
    GDBusNodeInfo* Node = nullptr;
    guint Object = 0;
    Text ScriptPath;
    Text PluginName;
    bool Loaded = false;
    Text ScriptObject;
    Reported Answer;

    ~ReportRun() {
        if (!ScriptObject.empty()) {
            CallKWinIgnoringReply(Bus, ScriptObject.c_str(), kScript, "stop", nullptr);
        }
        if (Loaded) {
            CallKWinIgnoringReply(Bus, "/Scripting", kScripting, "unloadScript",
                                  g_variant_new("(s)", PluginName.c_str()));
        }
        if (!ScriptPath.empty()) {
            unlink(ScriptPath.c_str());
        }
        if (Object != 0) {
            g_dbus_connection_unregister_object(Bus, Object);
        }
        if (Node != nullptr) {
            g_dbus_node_info_unref(Node);
        }
        if (OwnsName) {
            GVariant* reply = g_dbus_connection_call_sync(
                Bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "ReleaseName", g_variant_new("(s)", Service.c_str()), nullptr,
                G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
            if (reply != nullptr) {
                g_variant_unref(reply);
            }
        }
        if (Context != nullptr) {
            g_main_context_pop_thread_default(Context);
            g_main_context_unref(Context);
        }
        if (Bus != nullptr) {
            g_object_unref(Bus);
        }
    }
};

// Takes the run's own name on the bus and puts the Report method behind it.
bool ListenForReport(ReportRun& run) {
    run.Service = "org.quickpick.FrontWindow.P" + std::to_string(getpid());
    GVariant* reply = g_dbus_connection_call_sync(
        run.Bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", run.Service.c_str(), 4u /* do not queue */),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    if (reply == nullptr) {
        return false;
    }
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    run.OwnsName = result == 1;  // the primary owner
    run.Node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    if (!run.OwnsName || run.Node == nullptr) {
        return false;
    }
    run.Object = g_dbus_connection_register_object(run.Bus, kPath, run.Node->interfaces[0],
                                                   &kVTable, &run.Answer, nullptr, nullptr);
    return run.Object != 0;
}

// Writes the script to a file of its own, loads it into KWin and runs it. KWin 6 puts a
// script's object at /Scripting/Script<id>, KWin 5 at /<id>.
bool LoadAndRunScript(ReportRun& run) {
    const Text script = KWinFrontScript(run.Service, kPath, kInterface, kMethod);
    gchar* path = nullptr;
    const gint fd = g_file_open_tmp("quickpick-front-XXXXXX.js", &path, nullptr);
    if (fd < 0) {
        return false;
    }
    run.ScriptPath = path;
    g_free(path);
    const bool written =
        write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(fd);
    run.PluginName = "quickpick-front-" + std::to_string(getpid());
    GVariant* reply =
        written
            ? CallKWin(run.Bus, "/Scripting", kScripting, "loadScript",
                       g_variant_new("(ss)", run.ScriptPath.c_str(), run.PluginName.c_str()), "(i)")
            : nullptr;
    if (reply == nullptr) {
        return false;
    }
    gint32 id = -1;
    g_variant_get(reply, "(i)", &id);
    g_variant_unref(reply);
    run.Loaded = id >= 0;
    if (!run.Loaded) {
        return false;
    }
    for (const Text& object :
         {"/Scripting/Script" + std::to_string(id), "/" + std::to_string(id)}) {
        if (CallKWinIgnoringReply(run.Bus, object.c_str(), kScript, "run", nullptr)) {
            run.ScriptObject = object;
            return true;
        }
    }
    return false;
}

gboolean OnTimeout(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

// Handles the calls that come in until the report has, or `waitMs` have gone by.
void WaitForReport(ReportRun& run, uint32_t waitMs) {
    bool late = false;
    GSource* timeout = g_timeout_source_new(waitMs);
    g_source_set_callback(timeout, OnTimeout, &late, nullptr);
    g_source_attach(timeout, run.Context);
    while (!run.Answer.Came && !late) {
        g_main_context_iteration(run.Context, TRUE);
    }
    g_source_destroy(timeout);
    g_source_unref(timeout);
}

}  // namespace

bool SessionBusNameHasOwner(const char* name) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        1000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return owned != FALSE;
}

bool ReadKWinFrontReportText(uint32_t waitMs, Text& report) {
    report.clear();
    ReportRun run;
    run.Bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (run.Bus == nullptr) {
        return false;
    }
    // The report is dispatched to the context that was the thread's default when the object
    // was registered: one of this run's own, so nothing else runs while it waits.
    run.Context = g_main_context_new();
    g_main_context_push_thread_default(run.Context);
    if (!ListenForReport(run) || !LoadAndRunScript(run)) {
        return false;
    }
    WaitForReport(run, waitMs);
    if (!run.Answer.Came) {
        return false;
    }
    report = run.Answer.Report;
    return true;
}

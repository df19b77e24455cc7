/*
 * Sends each request to the GNOME Shell extension as a blocking D-Bus call on the session bus and
 * unpacks the typed reply. Open connects and hands the connection to the client, which keeps it
 * until its destructor. Calls to the extension go through CallExtension, which turns a failure of
 * whatever kind into a null reply, so each method tests for null before it unpacks and releases
 * the reply afterwards. Text bound for the extension passes through Valid first.
 */
#include "system/gnome_shell_gio.h"

#include <gio/gio.h>

// Keeps the GIO type out of the header, so code that includes it needs no GLib headers.
struct GnomeShellClient::Parts {
    GDBusConnection* Bus = nullptr;
};

namespace {

// How long a quick call (the window in front, the modifiers, typing's own end) may take.
const int kCallTimeoutMs = 5000;
// Typing a long script takes its time: the extension paces the keys for the clients.
const int kTypeTimeoutMs = 120000;

// The reply of `method`, or null; `refused` says whether the extension turned the call away.
GVariant* CallExtension(GDBusConnection* bus, const char* method, GVariant* parameters,
                        const char* replyType, int timeoutMs, bool* refused = nullptr) {
    GError* error = nullptr;
    // The call takes over a floating `parameters`, so callers do not free it. GDBus checks the
    // reply against `replyType` and reports a mismatch as an error, which is why callers can
    // unpack with a fixed format.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kGnomeShellService, kGnomeShellObject, kGnomeShellInterface, method, parameters,
        G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &error);
    if (error != nullptr) {
        // `refused` is written only on failure, so the caller has to initialise it.
        if (refused != nullptr) {
            *refused = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED);
        }
        g_error_free(error);
    }
    return reply;
}

// Asks the bus daemon itself, not the extension; a query that fails counts as no owner.
bool NameHasOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, nullptr, nullptr);
    if (reply == nullptr) {
        return false;
    }
    // g_variant_get writes a gboolean, which is wider than a C++ bool, so a bool must not take its
    // place.
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

// `text` as D-Bus strings must be: valid UTF-8 (a menu file or script may hold bytes that are
// not; each such byte shows as U+FFFD).
Text Valid(const Text& text) {
    // Returns a new buffer, which is freed here once `result` has its copy.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    Text result(valid);
    g_free(valid);
    return result;
}

}  // namespace

GnomeShellClient::GnomeShellClient(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GnomeShellClient::~GnomeShellClient() {
    if (parts_->Bus != nullptr) {
        // GIO shares the session connection within the process, so this gives up one reference and
        // does not close it.
        g_object_unref(parts_->Bus);
    }
}

std::unique_ptr<GnomeShellClient> GnomeShellClient::Open() {
    auto parts = std::make_unique<Parts>();
    parts->Bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (parts->Bus == nullptr) {
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<GnomeShellClient>(new GnomeShellClient(std::move(parts)));
}

GnomeShellAnswer GnomeShellClient::Check() {
    if (!NameHasOwner(parts_->Bus, kGnomeShellService)) {
        return GnomeShellAnswer::Missing;
    }
    // A name can have an owner that still denies the call, so a small real call follows. Only an
    // access-denied error gives Refused; a timeout or another error ends as Missing.
    bool refused = false;
    GVariant* reply =
        CallExtension(parts_->Bus, "Modifiers", nullptr, "(u)", kCallTimeoutMs, &refused);
    if (reply == nullptr) {
        return refused ? GnomeShellAnswer::Refused : GnomeShellAnswer::Missing;
    }
    g_variant_unref(reply);
    return GnomeShellAnswer::Answered;
}

bool GnomeShellClient::ReadFront(GnomeFront& front) {
    GVariant* reply = CallExtension(parts_->Bus, "Front", nullptr, "(ssuiiuu)", kCallTimeoutMs);
    if (reply == nullptr) {
        return false;
    }
    const gchar* wmClass = nullptr;
    const gchar* appId = nullptr;
    guint32 pid = 0;
    gint32 x = 0;
    gint32 y = 0;
    guint32 modifiers = 0;
    guint32 layout = 0;
    // `&s` lends pointers into the reply, so both strings are taken over before the unref below.
    g_variant_get(reply, "(&s&suiiuu)", &wmClass, &appId, &pid, &x, &y, &modifiers, &layout);
    front.WmClass = wmClass;
    front.AppId = appId;
    front.Pid = pid;
    front.PointerX = x;
    front.PointerY = y;
    front.Modifiers = modifiers;
    front.Layout = layout;
    g_variant_unref(reply);
    return true;
}

bool GnomeShellClient::ReadModifiers(uint32_t& modifiers) {
    GVariant* reply = CallExtension(parts_->Bus, "Modifiers", nullptr, "(u)", kCallTimeoutMs);
    if (reply == nullptr) {
        return false;
    }
    guint32 value = 0;
    g_variant_get(reply, "(u)", &value);
    modifiers = value;
    g_variant_unref(reply);
    return true;
}

int GnomeShellClient::ShowMenu(const std::vector<GnomeMenuEntry>& entries, int x, int y) {
    GVariantBuilder steps;
    g_variant_builder_init(&steps, G_VARIANT_TYPE("a(uiisss)"));
    for (const GnomeMenuEntry& entry : entries) {
        // The Valid results are temporaries that live until this statement ends; the builder
        // copies their characters.
        g_variant_builder_add(&steps, "(uiisss)", entry.Kind, entry.Menu, entry.CommandId,
                              Valid(entry.Shown).c_str(), Valid(entry.Markup).c_str(),
                              Valid(entry.AccessKey).c_str());
    }
    // GDBus takes G_MAXINT as no timeout. g_variant_new uses up the builder, so it needs no
    // clearing.
    GVariant* reply = CallExtension(parts_->Bus, "Menu",
                                    g_variant_new("(a(uiisss)ii)", &steps, x, y), "(i)", G_MAXINT);
    if (reply == nullptr) {
        return 0;
    }
    gint32 chosen = 0;
    g_variant_get(reply, "(i)", &chosen);
    g_variant_unref(reply);
    return chosen;
}

bool GnomeShellClient::Type(const ShellTypingPlan& plan) {
    GVariantBuilder steps;
    g_variant_builder_init(&steps, G_VARIANT_TYPE("a(uus)"));
    for (const ShellTypingStep& step : plan.Steps) {
        g_variant_builder_add(&steps, "(uus)", static_cast<guint32>(step.Kind), step.Key,
                              Valid(step.Characters).c_str());
    }
    GVariantBuilder paste;
    g_variant_builder_init(&paste, G_VARIANT_TYPE("a(uu)"));
    for (const FakeKeyEvent& event : plan.Paste) {
        // A press of key 37 travels as (KeyDown, 37), its release as (KeyUp, 37).
        g_variant_builder_add(
            &paste, "(uu)",
            static_cast<guint32>(event.Press ? ShellStepKind::KeyDown : ShellStepKind::KeyUp),
            event.Key);
    }
    GVariant* reply = CallExtension(
        parts_->Bus, "Type", g_variant_new("(a(uus)a(uu))", &steps, &paste), "(b)", kTypeTimeoutMs);
    if (reply == nullptr) {
        return false;
    }
    gboolean complete = FALSE;
    g_variant_get(reply, "(b)", &complete);
    g_variant_unref(reply);
    // A reply alone is not success: the extension's own flag decides.
    return complete != FALSE;
}

#include "system/front_window_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "system/x11_session_x11.h"

namespace {

// One property of `window` as the server gives it, `length` 32-bit units at the most: its
// type (None when it is missing or the window is gone), its format, and its items when the
// format is 32.
struct WindowProperty {
    Atom Type = None;
    int Format = 0;
    std::vector<unsigned long> Items;
};

WindowProperty ReadWindowProperty(X11Session& session, Window window, Atom property, long length,
                                  Atom type) {
    WindowProperty result;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    session.BeginErrorTrap();
    const int status = XGetWindowProperty(session.Connection(), window, property, 0, length, False,
                                          type, &result.Type, &result.Format, &count, &left, &data);
    session.EndErrorTrap();
    if (status != Success) {
        result.Type = None;
    } else if (data != nullptr && result.Format == 32) {
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        result.Items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return result;
}

// The 32-bit items of a window property of type `type`; empty when it is missing.
std::vector<unsigned long> PropertyItems(X11Session& session, Window window, Atom property,
                                         Atom type) {
    WindowProperty found = ReadWindowProperty(session, window, property, 4096, type);
    if (found.Type != type) {
        return {};
    }
    return found.Items;
}

bool HasWmState(X11Session& session, Window window) {
    return ReadWindowProperty(session, window, session.AtomOf("WM_STATE"), 0, AnyPropertyType)
               .Type != None;
}

// The parent of `window`, 0 at the root or when the window is gone; with `children`, its
// children too, bottom first.
Window ParentOf(X11Session& session, Window window, std::vector<Window>* children = nullptr) {
    Window root = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    session.BeginErrorTrap();
    const Status status = XQueryTree(session.Connection(), window, &root, &parent, &list, &count);
    session.EndErrorTrap();
    if (status == 0) {
        return 0;
    }
    if (children != nullptr && list != nullptr) {
        children->assign(list, list + count);
    }
    if (list != nullptr) {
        XFree(list);
    }
    return parent == root ? 0 : parent;
}

// The first window with WM_STATE below `window`, breadth first, at most a few levels deep
// (a frame of the window manager holds its client one or two levels down).
Window ClientBelow(X11Session& session, Window window, int depth) {
    std::vector<Window> children;
    ParentOf(session, window, &children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (HasWmState(session, *it)) {
            return *it;
        }
    }
    if (depth > 0) {
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const Window found = ClientBelow(session, *it, depth - 1);
            if (found != 0) {
                return found;
            }
        }
    }
    return 0;
}

// A property read through the connection's XCB side: its request goes out at once and its
// reply is taken when first asked for, so that reads which do not depend on each other share
// one round trip to the server. An error (a window gone meanwhile) comes back in place of the
// reply and reads as a missing property.
class PendingProperty {
  public:
    PendingProperty(X11Session& session, Window window, Atom property, Atom type, uint32_t length)
        : connection_(XGetXCBConnection(session.Connection())),
          cookie_(xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window),
                                   static_cast<xcb_atom_t>(property), static_cast<xcb_atom_t>(type),
                                   0, length)) {}
    ~PendingProperty() {
        Take();
        std::free(reply_);
    }
    PendingProperty(const PendingProperty&) = delete;
    PendingProperty& operator=(const PendingProperty&) = delete;

    // The property's 8-bit items as bytes; "" when it is missing or of another format.
    Text Bytes() {
        xcb_get_property_reply_t* reply = Reply(8);
        if (reply == nullptr) {
            return Text();
        }
        return Text(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<size_t>(xcb_get_property_value_length(reply)));
    }

    // The property's 32-bit items; empty when it is missing or of another format.
    std::vector<unsigned long> Items() {
        xcb_get_property_reply_t* reply = Reply(32);
        std::vector<unsigned long> items;
        if (reply != nullptr) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            items.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        return items;
    }

  private:
    // The reply when the property exists with the type asked for and `format`; null otherwise.
    xcb_get_property_reply_t* Reply(uint8_t format) {
        Take();
        return reply_ != nullptr && reply_->type != XCB_NONE && reply_->format == format ? reply_
                                                                                         : nullptr;
    }

    void Take() {
        if (taken_) {
            return;
        }
        taken_ = true;
        xcb_generic_error_t* error = nullptr;
        reply_ = xcb_get_property_reply(connection_, cookie_, &error);
        std::free(error);
    }

    xcb_connection_t* connection_;
    xcb_get_property_cookie_t cookie_;
    xcb_get_property_reply_t* reply_ = nullptr;
    bool taken_ = false;
};

// The most of a text property read, in 32-bit units.
const uint32_t kTextLength = 1024;

// The class part of a WM_CLASS value ("xterm\0XTerm\0" -> "XTerm"), read as Xlib reads it:
// the text after the first NUL up to the next; "" when the value holds no NUL.
Text ClassOfHint(const Text& value) {
    const size_t end = value.find('\0');
    if (end == Text::npos) {
        return Text();
    }
    const size_t next = value.find('\0', end + 1);
    return value.substr(end + 1, next == Text::npos ? Text::npos : next - end - 1);
}

}  // namespace

bool ManagerSupports(X11Session& session, const char* hint) {
    const Atom wanted = session.AtomOf(hint);
    for (const unsigned long atom :
         PropertyItems(session, session.Root(), session.AtomOf("_NET_SUPPORTED"), XA_ATOM)) {
        if (atom == wanted) {
            return true;
        }
    }
    return false;
}

Window ActiveWindowProperty(X11Session& session) {
    const std::vector<unsigned long> items =
        PropertyItems(session, session.Root(), session.AtomOf("_NET_ACTIVE_WINDOW"), XA_WINDOW);
    return items.empty() ? 0 : static_cast<Window>(items[0]);
}

Window FocusedClient(X11Session& session) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(session.Connection(), &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == session.Root()) {
        return 0;
    }
    for (Window window = focus; window != 0; window = ParentOf(session, window)) {
        if (HasWmState(session, window)) {
            return window;
        }
    }
    // Without a window manager the focus may be a top-level window with no WM_STATE at all;
    // with one, it may be the frame around the client.
    const Window below = ClientBelow(session, focus, 2);
    if (below != 0) {
        return below;
    }
    Window top = focus;
    for (Window parent = ParentOf(session, top); parent != 0; parent = ParentOf(session, top)) {
        top = parent;
    }
    return top;
}

bool FocusIsWithClientOf(X11Session& session, Window target) {
    const Window focused = FocusedClient(session);
    if (focused == 0 || target == 0) {
        return false;
    }
    if (focused == target) {
        return true;
    }
    const uint32_t process = ProcessOfWindow(session, target);
    return process != 0 && ProcessOfWindow(session, focused) == process;
}

// Both root properties are asked for at once: the active window counts only once the window
// manager's list says it keeps one, and waiting for the list before asking would cost a round
// trip to the server before the menu.
Window FrontWindow(X11Session& session) {
    const Atom supported = session.AtomOf("_NET_SUPPORTED");
    const Atom active = session.AtomOf("_NET_ACTIVE_WINDOW");
    PendingProperty supportedList(session, session.Root(), supported, XA_ATOM, 4096);
    PendingProperty activeWindow(session, session.Root(), active, XA_WINDOW, 1);
    const std::vector<unsigned long> listed = supportedList.Items();
    if (std::find(listed.begin(), listed.end(), active) != listed.end()) {
        const std::vector<unsigned long> items = activeWindow.Items();
        return items.empty() ? 0 : static_cast<Window>(items[0]);
    }
    return FocusedClient(session);
}

uint32_t ProcessOfWindow(X11Session& session, Window window) {
    if (window == 0) {
        return 0;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (XResQueryExtension(session.Connection(), &eventBase, &errorBase)) {
        XResClientIdSpec query{};
        query.client = window;
        query.mask = XRES_CLIENT_ID_PID_MASK;
        long count = 0;
        XResClientIdValue* values = nullptr;
        session.BeginErrorTrap();
        const Status status = XResQueryClientIds(session.Connection(), 1, &query, &count, &values);
        session.EndErrorTrap();
        pid_t pid = -1;
        if (status == Success) {
            for (long i = 0; i < count && pid <= 0; ++i) {
                pid = XResGetClientPid(&values[i]);
            }
            XResClientIdsDestroy(count, values);
        }
        if (pid > 0) {
            return static_cast<uint32_t>(pid);
        }
    }
    const std::vector<unsigned long> items =
        PropertyItems(session, window, session.AtomOf("_NET_WM_PID"), XA_CARDINAL);
    return items.empty() ? 0 : static_cast<uint32_t>(items[0]);
}

WindowNaming NamingOfWindow(X11Session& session, Window window) {
    WindowNaming naming;
    if (window == 0) {
        return naming;
    }
    PendingProperty machine(session, window, XA_WM_CLIENT_MACHINE, AnyPropertyType, kTextLength);
    PendingProperty windowClass(session, window, XA_WM_CLASS, XA_STRING, kTextLength);
    // Xlib's requests go out behind the two reads, whose replies arrive meanwhile.
    naming.Process = ProcessOfWindow(session, window);
    naming.ClientMachine = machine.Bytes();
    naming.Class = ClassOfHint(windowClass.Bytes());
    return naming;
}

bool WindowExists(X11Session& session, Window window) {
    XWindowAttributes attributes;
    session.BeginErrorTrap();
    const Status status = XGetWindowAttributes(session.Connection(), window, &attributes);
    const bool noError = session.EndErrorTrap();
    return status != 0 && noError;
}

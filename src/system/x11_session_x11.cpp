/*
 * Opens GTK's X display and wraps its connection for atoms, nested error traps and server
 * timestamps. Open has to come first: the constructor is private and takes the Display that GDK
 * has opened, which the session uses but never closes. The window for timestamps is made by the
 * first ServerTime call, kept in timeWindow_ and destroyed with the session.
 */
#include "system/x11_session_x11.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

Bool IsPropertyNotifyOf(Display*, XEvent* event, XPointer window) {
    return event->type == PropertyNotify &&
           event->xproperty.window == *reinterpret_cast<Window*>(window);
}

}  // namespace

std::unique_ptr<X11Session> X11Session::Open(int& argc, char**& argv) {
    // The backend has to be restricted before gtk_init_check, which opens the display; afterwards
    // the choice would come too late.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        return nullptr;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return nullptr;
    }
    return std::unique_ptr<X11Session>(new X11Session(GDK_DISPLAY_XDISPLAY(display)));
}

X11Session::X11Session(Display* display) : display_(display), root_(DefaultRootWindow(display)) {}

X11Session::~X11Session() {
    if (timeWindow_ != 0) {
        XDestroyWindow(display_, timeWindow_);
        XFlush(display_);
    }
}

Atom X11Session::AtomOf(const char* name) const {
    return XInternAtom(display_, name, False);
}

void X11Session::BeginErrorTrap() {
    gdk_x11_display_error_trap_push(gdk_x11_lookup_xdisplay(display_));
}

bool X11Session::EndErrorTrap() {
    return gdk_x11_display_error_trap_pop(gdk_x11_lookup_xdisplay(display_)) == 0;
}

// The property change is appended to the window, the server answers with a PropertyNotify
// that carries its time; only that event is taken from the queue.
uint32_t X11Session::ServerTime() {
    if (timeWindow_ == 0) {
        XSetWindowAttributes attributes{};
        // Without this mask the server would send no PropertyNotify, and XIfEvent below would
        // block forever.
        attributes.event_mask = PropertyChangeMask;
        timeWindow_ = XCreateWindow(display_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                    CopyFromParent, CWEventMask, &attributes);
    }
    const Atom property = AtomOf("_QUICKPICK_TIME");
    const unsigned char nothing = 0;
    // Appending zero bytes leaves the property's value as it is but still produces the event.
    XChangeProperty(display_, timeWindow_, property, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    XIfEvent(display_, &event, IsPropertyNotifyOf, reinterpret_cast<XPointer>(&timeWindow_));
    return static_cast<uint32_t>(event.xproperty.time);
}

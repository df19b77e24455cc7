#include "system/x11_session_x11.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

Display* TheDisplay = nullptr;
Window TheRoot = 0;
Window TimeWindow = 0;  // an unmapped window of ours whose property changes give timestamps

Bool IsPropertyNotifyOf(Display*, XEvent* event, XPointer window) {
    return event->type == PropertyNotify &&
           event->xproperty.window == *reinterpret_cast<Window*>(window);
}

}  // namespace

bool OpenX11Session(int& argc, char**& argv) {
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        return false;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    TheDisplay = GDK_DISPLAY_XDISPLAY(display);
    TheRoot = DefaultRootWindow(TheDisplay);
    return true;
}

Display* SessionDisplay() {
    return TheDisplay;
}

Window SessionRoot() {
    return TheRoot;
}

Atom SessionAtom(const char* name) {
    return XInternAtom(TheDisplay, name, False);
}

void BeginErrorTrap() {
    gdk_x11_display_error_trap_push(gdk_display_get_default());
}

bool EndErrorTrap() {
    return gdk_x11_display_error_trap_pop(gdk_display_get_default()) == 0;
}

// The property change is appended to the window, the server answers with a PropertyNotify
// that carries its time; only that event is taken from the queue.
uint32_t ServerTime() {
    if (TheDisplay == nullptr) {
        return CurrentTime;
    }
    if (TimeWindow == 0) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        TimeWindow = XCreateWindow(TheDisplay, TheRoot, -10, -10, 1, 1, 0, CopyFromParent,
                                   InputOnly, CopyFromParent, CWEventMask, &attributes);
    }
    const Atom property = SessionAtom("_QUICKPICK_TIME");
    const unsigned char nothing = 0;
    XChangeProperty(TheDisplay, TimeWindow, property, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    XIfEvent(TheDisplay, &event, IsPropertyNotifyOf, reinterpret_cast<XPointer>(&TimeWindow));
    return static_cast<uint32_t>(event.xproperty.time);
}

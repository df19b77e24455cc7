// The X connection of a run: GTK's own, opened once by the entry point and shared by every
// _x11 file, so that the menu, the keys and the window queries go through one connection.
// Everything a run needs of the connection lives in one X11Session; nothing of it is global.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>

#include "text/text.h"

class X11Session {
  public:
    // Opens GTK on the X11 backend only (never Wayland: this desktop needs X to see the window
    // in front and to type) and takes its connection; null when there is no X display to open.
    // GTK stays open for the rest of the process.
    static std::unique_ptr<X11Session> Open(int& argc, char**& argv);

    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    Display* Connection() const { return display_; }
    Window Root() const { return root_; }

    // The atom of `name`, made when it does not exist yet.
    Atom AtomOf(const char* name) const;

    // Calls that may fail on a window that has gone meanwhile run between these two: the error
    // is caught rather than ending the process. EndErrorTrap says whether none occurred, after
    // the requests have reached the server. Traps nest.
    void BeginErrorTrap();
    bool EndErrorTrap();

    // A real timestamp of the server: the time of a property change on a window of our own,
    // which is what window managers compare against their focus-stealing rules.
    uint32_t ServerTime();

  private:
    explicit X11Session(Display* display);

    Display* display_ = nullptr;
    Window root_ = 0;
    Window timeWindow_ = 0;  // an unmapped window of ours whose property changes give timestamps
};

/*
 * Installs a process-wide Xlib error handler that prints the error and returns; Xlib ignores the
 * returned value, so the process simply carries on.
 */
#include "system/x_errors_x11.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace {

int LogXError(Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "quickpick: X error left behind: %s (request %d.%d, resource 0x%lx)\n",
                 text, error->request_code, error->minor_code, error->resourceid);
    return 0;
}

}  // namespace

void LogUntrappedXErrors() {
    XSetErrorHandler(LogXError);
}

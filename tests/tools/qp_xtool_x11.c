// qp_xtool: looks at and pokes the X display of a test ($DISPLAY), for the X11 end-to-end tests
// and benchmarks.
//
//   qp_xtool keymap             the core keyboard mapping over every keycode from the lowest
//                               to the highest ("KEYCODE: KEYSYM ..." in hexadecimal), then the
//                               modifier mapping ("mod NAME: KEYCODE ...")
//   qp_xtool keyboards          every slave keyboard (XInput 2), one a line: "ID NAME"
//   qp_xtool keys-down          the keycodes that are down now (XQueryKeymap), one line,
//                               "down:" followed by each keycode and its first keysym's name
//   qp_xtool popups             the mapped override-redirect windows on the root window, one a
//                               line: "WINDOW X Y WIDTH HEIGHT TYPE" (TYPE the last part of its
//                               _NET_WM_WINDOW_TYPE, "-" when it has none)
//   qp_xtool wait-popup MS      waits, at most MS milliseconds, for a mapped popup menu window
//                               (override-redirect, _NET_WM_WINDOW_TYPE_POPUP_MENU) and prints
//                               its line as `popups` does; exit code 1 when none came
//   qp_xtool active             the window in _NET_ACTIVE_WINDOW (0x0 when none)
//   qp_xtool set-active WINDOW  writes WINDOW (decimal or 0x hexadecimal) into the root
//                               window's _NET_ACTIVE_WINDOW, as a window manager does; 0 is
//                               None, no window active
//   qp_xtool grab MS            takes the keyboard grab on the root window, prints "grabbed"
//                               once it holds it, keeps it MS milliseconds, then lets it go
//   qp_xtool keep-focus MS      maps a window titled "qp focus keeper" that takes the input
//                               focus and the front back whenever it loses them, as a program
//                               that steals the focus would; prints "focused" once it first
//                               holds the focus, keeps at it MS milliseconds, then ends;
//                               prints "key KEYCODE" for each key pressed in its window
//   qp_xtool bind KEYCODE KEYSYM
//                               binds KEYSYM (a name, as XStringToKeysym takes it) to KEYCODE
//                               at every level of the core mapping, or with "NoSymbol" unbinds
//                               it (for tests of the rig itself: a keymap left changed)
//   qp_xtool lock-group GROUP   locks the keyboard's group (layout) GROUP, from 0, as a layout
//                               switch of the user's would; exit code 1 when the server's
//                               state does not show it afterwards
//   qp_xtool mods               the core keyboard's modifier state (XkbGetState), one line:
//                               "depressed 0xNN latched 0xNN locked 0xNN"
//   qp_xtool lock-mods MASK ON  locks the modifiers of ON and unlocks the others of MASK
//                               (numbers, 0x for hexadecimal), as the user's lock keys would;
//                               exit code 1 when the server's state does not show it
//   qp_xtool time-menu MS PROGRAM [ARG...]
//                               starts PROGRAM, prints the milliseconds from its start until a
//                               popup menu window is mapped (event-driven), then presses Escape
//                               (XTest) until PROGRAM has ended and no menu is mapped;
//                               "timeout" after MS without a menu
//   qp_xtool time-window MS PROGRAM [ARG...]
//                               the same for the first override-redirect window mapped after
//                               the start (dmenu's bar), Escape until PROGRAM has ended
//   qp_xtool repeat-menu COUNT MS LOCK PROGRAM [ARG...]
//                               time-menu COUNT times in a row, one line each; before each
//                               start it waits until no process holds a flock on the file
//                               LOCK (as /proc/locks shows it, taking no lock itself): a
//                               resident that hands the menu over is still ending its run
//                               for a moment after the menu has gone
//   qp_xtool key-times KEYSYM MS
//                               prints "ready" once it listens, then one line for every key
//                               press and release of any keyboard, as the server timed it
//                               (XInput 2 raw events, which no grab or focus holds back):
//                               "SERVER-MS press|release KEYCODE", until the release of a
//                               key carrying KEYSYM (the sentinel, left out); exit code 1
//                               when it has not come after MS
//
// Exit code 0 when done, 1 when what was asked for did not happen, 2 for a usage error.
#define _POSIX_C_SOURCE 200809L
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6;
}

static void SleepMs(int ms) {
    struct timespec pause = {ms / 1000, (long)(ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

static int PrintKeymap(Display* display) {
    int low = 0, high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(display, (KeyCode)low, high - low + 1, &perCode);
    if (syms == NULL) {
        return 1;
    }
    for (int code = low; code <= high; ++code) {
        printf("%d:", code);
        for (int i = 0; i < perCode; ++i) {
            printf(" 0x%lx", (unsigned long)syms[(code - low) * perCode + i]);
        }
        printf("\n");
    }
    XFree(syms);
    static const char* const kNames[8] = {"shift", "lock", "control", "mod1",
                                          "mod2",  "mod3", "mod4",    "mod5"};
    XModifierKeymap* mods = XGetModifierMapping(display);
    for (int m = 0; m < 8; ++m) {
        printf("mod %s:", kNames[m]);
        for (int k = 0; k < mods->max_keypermod; ++k) {
            printf(" %d", mods->modifiermap[m * mods->max_keypermod + k]);
        }
        printf("\n");
    }
    XFreeModifiermap(mods);
    return 0;
}

static int PrintKeysDown(Display* display) {
    char keys[32];
    XQueryKeymap(display, keys);
    printf("down:");
    for (int code = 0; code < 256; ++code) {
        if (keys[code / 8] & (1 << (code % 8))) {
            const char* name = XKeysymToString(XkbKeycodeToKeysym(display, (KeyCode)code, 0, 0));
            printf(" %d=%s", code, name ? name : "NoSymbol");
        }
    }
    printf("\n");
    return 0;
}

static Atom WindowType(Display* display, Window window) {
    Atom type = None, actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0,
                           1, False, XA_ATOM, &actual, &format, &count, &after, &data) == Success &&
        data != NULL) {
        if (count > 0 && format == 32) {
            type = ((Atom*)data)[0];
        }
        XFree(data);
    }
    return type;
}

// Prints the line of `window` when it is a mapped override-redirect window; returns 1 when it
// was printed and is a popup menu (or any popup at all when `menusOnly` is 0).
static int DescribePopup(Display* display, Window window, int menusOnly, int print) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || !attributes.override_redirect ||
        attributes.map_state != IsViewable) {
        return 0;
    }
    const Atom type = WindowType(display, window);
    const Atom menu = XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    if (menusOnly && type != menu) {
        return 0;
    }
    if (print) {
        char* name = type != None ? XGetAtomName(display, type) : NULL;
        const char* shortName = name ? name : "-";
        const char* prefix = "_NET_WM_WINDOW_TYPE_";
        if (strncmp(shortName, prefix, strlen(prefix)) == 0) {
            shortName += strlen(prefix);
        }
        printf("0x%lx %d %d %d %d %s\n", (unsigned long)window, attributes.x, attributes.y,
               attributes.width, attributes.height, shortName);
        if (name) {
            XFree(name);
        }
    }
    return 1;
}

static int ScanPopups(Display* display, int menusOnly, int print) {
    Window root = 0, parent = 0, *children = NULL;
    unsigned int count = 0;
    int found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !(found && menusOnly); ++i) {
            found |= DescribePopup(display, children[i], menusOnly, print);
        }
        XFree(children);
    }
    return found;
}

static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

// Waits until a popup menu window is mapped or `deadline` (NowMs) has passed; returns 1 when
// one is. Map events on the root window wake it; the scan runs on each.
static int WaitForPopup(Display* display, double deadline, int print, int menusOnly) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    for (;;) {
        if (ScanPopups(display, menusOnly, 0)) {
            if (print) {
                ScanPopups(display, menusOnly, 1);
            }
            return 1;
        }
        // An event read while the scan ran its requests (a menu mapped meanwhile) is in Xlib's
        // queue, not on the socket, and would not wake the select: scan again after any.
        int drained = 0;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            drained = 1;
        }
        const double left = deadline - NowMs();
        if (left <= 0) {
            return ScanPopups(display, menusOnly, 0);
        }
        if (drained) {
            continue;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        struct timeval wait = {(long)(left / 1000), (long)((long)left % 1000) * 1000};
        select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &wait);
    }
}

static int WaitForPopupMenu(Display* display, double deadline, int print) {
    return WaitForPopup(display, deadline, print, 1);
}

// Waits for the MapNotify of an override-redirect window on the root window (root's
// SubstructureNotify selected beforehand) until `deadline`; 1 when one came.
static int WaitForNewOverrideRedirect(Display* display, double deadline) {
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.override_redirect) {
                return 1;
            }
        }
        const double left = deadline - NowMs();
        if (left <= 0) {
            return 0;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        struct timeval wait = {(long)(left / 1000), (long)((long)left % 1000) * 1000};
        select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &wait);
    }
}

static int PrintActive(Display* display) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    unsigned long window = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &actual, &format, &count, &after, &data) == Success &&
        data != NULL) {
        if (count > 0) {
            window = ((unsigned long*)data)[0];
        }
        XFree(data);
    }
    printf("0x%lx\n", window);
    return 0;
}

static int SetActive(Display* display, const char* text) {
    char* end = NULL;
    const unsigned long window = strtoul(text, &end, 0);
    if (end == text || *end != '\0') {
        fprintf(stderr, "qp_xtool: not a window: %s\n", text);
        return 2;
    }
    XChangeProperty(display, DefaultRootWindow(display),
                    XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, (const unsigned char*)&window, 1);
    XSync(display, False);
    return 0;
}

static int HoldGrab(Display* display, int ms) {
    const double deadline = NowMs() + 10000;
    while (XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                         CurrentTime) != GrabSuccess) {
        if (NowMs() > deadline) {
            return 1;
        }
        SleepMs(5);
    }
    XSync(display, False);
    printf("grabbed\n");
    fflush(stdout);
    SleepMs(ms);
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return 0;
}

static void AskToBeActive(Display* display, Window window) {
    XEvent message;
    memset(&message, 0, sizeof message);
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

static int KeepFocus(Display* display, int ms) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 400, 200,
                                              100, 0, 0, 0xffffff);
    XStoreName(display, window, "qp focus keeper");
    XSelectInput(display, window, FocusChangeMask | StructureNotifyMask | KeyPressMask);
    XMapWindow(display, window);
    int announced = 0;
    const double end = NowMs() + ms;
    while (NowMs() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify ||
                (event.type == FocusOut && event.xfocus.mode == NotifyNormal)) {
                XSetInputFocus(display, window, RevertToParent, CurrentTime);
                AskToBeActive(display, window);
                XFlush(display);
            } else if (event.type == KeyPress) {
                printf("key %u\n", event.xkey.keycode);
                fflush(stdout);
            } else if (event.type == FocusIn && !announced) {
                printf("focused\n");
                fflush(stdout);
                announced = 1;
            }
        }
        struct timeval wait = {0, 2000};
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &wait);
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return announced ? 0 : 1;
}

static int Bind(Display* display, int code, const char* name) {
    const KeySym sym = strcmp(name, "NoSymbol") == 0 ? NoSymbol : XStringToKeysym(name);
    if (sym == NoSymbol && strcmp(name, "NoSymbol") != 0) {
        return 1;
    }
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(display, (KeyCode)code, 1, &perCode);
    if (syms == NULL) {
        return 1;
    }
    for (int i = 0; i < perCode; ++i) {
        syms[i] = sym;
    }
    XChangeKeyboardMapping(display, code, perCode, syms, 1);
    XFree(syms);
    XSync(display, False);
    return 0;
}

static int LockGroup(Display* display, int group) {
    if (XkbLockGroup(display, XkbUseCoreKbd, (unsigned int)group) != True) {
        return 1;
    }
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        return 1;
    }
    return state.locked_group == group ? 0 : 1;
}

static int PrintMods(Display* display) {
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        return 1;
    }
    printf("depressed 0x%02x latched 0x%02x locked 0x%02x\n", state.base_mods, state.latched_mods,
           state.locked_mods);
    return 0;
}

static int LockMods(Display* display, unsigned int mask, unsigned int on) {
    if (XkbLockModifiers(display, XkbUseCoreKbd, mask, on & mask) != True) {
        return 1;
    }
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        return 1;
    }
    return (state.locked_mods & mask) == (on & mask) ? 0 : 1;
}

static int TimeMenu(Display* display, int timeoutMs, int menusOnly, char** argv) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0) {
        return 1;
    }
    if (child == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    const int shown = menusOnly ? WaitForPopup(display, start + timeoutMs, 0, 1)
                                : WaitForNewOverrideRedirect(display, start + timeoutMs);
    const double elapsed = NowMs() - start;
    if (shown) {
        printf("%.3f\n", elapsed);
    } else {
        printf("timeout\n");
    }
    fflush(stdout);
    // Escape until the program has ended and no menu is left on the screen: a key that reaches
    // the menu before it takes keys is lost, so it goes again while either is still there. A
    // command that hands its menu to a resident process ends at once, leaving the menu up.
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    int status = 0;
    int ended = 0;
    for (int i = 0; i < 200; ++i) {
        ended = ended || waitpid(child, &status, WNOHANG) == child;
        if (ended && !(menusOnly && ScanPopups(display, 1, 0))) {
            return shown ? 0 : 1;
        }
        XTestFakeKeyEvent(display, escape, True, CurrentTime);
        XTestFakeKeyEvent(display, escape, False, CurrentTime);
        XSync(display, False);
        for (int j = 0; j < 20; ++j) {
            SleepMs(5);
            ended = ended || waitpid(child, &status, WNOHANG) == child;
            if (ended && !(menusOnly && ScanPopups(display, 1, 0))) {
                return shown ? 0 : 1;
            }
        }
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    return shown ? 0 : 1;
}

static int PrintKeyboards(Display* display) {
    int xiMajor = 2, xiMinor = 0;
    if (XIQueryVersion(display, &xiMajor, &xiMinor) != Success) {
        return 1;
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].use == XISlaveKeyboard) {
            printf("%d %s\n", devices[i].deviceid, devices[i].name);
        }
    }
    XIFreeDeviceInfo(devices);
    return 0;
}

// 1 while some process holds a flock on the file at `path`.
static int KeyTimes(Display* display, const char* sentinelName, int timeoutMs) {
    int opcode = 0, event = 0, error = 0, xiMajor = 2, xiMinor = 1;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &xiMajor, &xiMinor) != Success) {
        return 1;
    }
    const KeyCode sentinel = XKeysymToKeycode(display, XStringToKeysym(sentinelName));
    if (sentinel == 0) {
        return 2;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    const double deadline = NowMs() + timeoutMs;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent any;
            XNextEvent(display, &any);
            XGenericEventCookie* cookie = &any.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != opcode ||
                !XGetEventData(display, cookie)) {
                continue;
            }
            const XIRawEvent* raw = (const XIRawEvent*)cookie->data;
            const int press = cookie->evtype == XI_RawKeyPress;
            const int detail = raw->detail;
            const unsigned long time = raw->time;
            XFreeEventData(display, cookie);
            if (detail == sentinel) {
                if (!press) {
                    return 0;
                }
                continue;
            }
            printf("%lu %s %d\n", time, press ? "press" : "release", detail);
        }
        const double left = deadline - NowMs();
        if (left <= 0) {
            return 1;
        }
        struct pollfd readable = {ConnectionNumber(display), POLLIN, 0};
        poll(&readable, 1, (int)left);
    }
}

static int FlockHeld(const char* path) {
    struct stat facts;
    if (stat(path, &facts) != 0) {
        return 0;
    }
    char id[64];
    snprintf(id, sizeof id, "%02x:%02x:%lu", major(facts.st_dev), minor(facts.st_dev),
             (unsigned long)facts.st_ino);
    FILE* locks = fopen("/proc/locks", "r");
    if (locks == NULL) {
        return 0;
    }
    char line[256];
    int held = 0;
    while (!held && fgets(line, sizeof line, locks) != NULL) {
        char kind[16] = "", device[64] = "";
        held = sscanf(line, "%*s %15s %*s %*s %*s %63s", kind, device) == 2 &&
               strcmp(kind, "FLOCK") == 0 && strcmp(device, id) == 0;
    }
    fclose(locks);
    return held;
}

static int RepeatMenu(Display* display, int count, int timeoutMs, const char* lock, char** argv) {
    int code = 0;
    for (int i = 0; i < count && code == 0; ++i) {
        const double deadline = NowMs() + timeoutMs;
        while (FlockHeld(lock) && NowMs() < deadline) {
            SleepMs(1);
        }
        code = TimeMenu(display, timeoutMs, 1, argv);
    }
    return code;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr,
                "usage: qp_xtool keymap|keyboards|keys-down|popups|wait-popup MS|active|"
                "set-active WINDOW|grab MS|keep-focus MS|bind KEYCODE KEYSYM|lock-group GROUP|mods|"
                "lock-mods MASK ON|time-menu MS PROGRAM [ARG...]|\n"
                "time-window MS PROGRAM [ARG...]|repeat-menu COUNT MS LOCK PROGRAM [ARG...]|"
                "key-times KEYSYM MS\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "qp_xtool: cannot open the display\n");
        return 1;
    }
    // Windows may go away while they are looked at.
    XSetErrorHandler(IgnoreErrors);
    const char* command = argv[1];
    int code = 2;
    if (strcmp(command, "keymap") == 0) {
        code = PrintKeymap(display);
    } else if (strcmp(command, "keyboards") == 0) {
        code = PrintKeyboards(display);
    } else if (strcmp(command, "keys-down") == 0) {
        code = PrintKeysDown(display);
    } else if (strcmp(command, "popups") == 0) {
        ScanPopups(display, 0, 1);
        code = 0;
    } else if (strcmp(command, "wait-popup") == 0 && argc == 3) {
        code = WaitForPopupMenu(display, NowMs() + atoi(argv[2]), 1) ? 0 : 1;
    } else if (strcmp(command, "active") == 0) {
        code = PrintActive(display);
    } else if (strcmp(command, "set-active") == 0 && argc == 3) {
        code = SetActive(display, argv[2]);
    } else if (strcmp(command, "grab") == 0 && argc == 3) {
        code = HoldGrab(display, atoi(argv[2]));
    } else if (strcmp(command, "keep-focus") == 0 && argc == 3) {
        code = KeepFocus(display, atoi(argv[2]));
    } else if (strcmp(command, "bind") == 0 && argc == 4) {
        code = Bind(display, atoi(argv[2]), argv[3]);
    } else if (strcmp(command, "lock-group") == 0 && argc == 3) {
        code = LockGroup(display, atoi(argv[2]));
    } else if (strcmp(command, "mods") == 0) {
        code = PrintMods(display);
    } else if (strcmp(command, "lock-mods") == 0 && argc == 4) {
        code = LockMods(display, (unsigned int)strtoul(argv[2], NULL, 0),
                        (unsigned int)strtoul(argv[3], NULL, 0));
    } else if (strcmp(command, "time-menu") == 0 && argc >= 4) {
        code = TimeMenu(display, atoi(argv[2]), 1, argv + 3);
    } else if (strcmp(command, "time-window") == 0 && argc >= 4) {
        code = TimeMenu(display, atoi(argv[2]), 0, argv + 3);
    } else if (strcmp(command, "key-times") == 0 && argc == 4) {
        code = KeyTimes(display, argv[2], atoi(argv[3]));
    } else if (strcmp(command, "repeat-menu") == 0 && argc >= 6) {
        code = RepeatMenu(display, atoi(argv[2]), atoi(argv[3]), argv[4], argv + 5);
    } else {
        fprintf(stderr, "qp_xtool: unknown command %s\n", command);
    }
    fflush(stdout);
    XCloseDisplay(display);
    return code;
}

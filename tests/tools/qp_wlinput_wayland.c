// qp_wlinput: the input devices of the Wayland test rig, kept alive for the whole session. A
// headless compositor has no keyboard or pointer of its own (a headless KWin has a keyboard
// but no pointer); a seat gains them only when a client makes virtual ones (on KWin, while some
// fake-input client is connected), and the first events of a fresh device are lost while
// clients bind it. So the rig makes them once, and drives them from its standard input. It
// takes what the compositor lists: a virtual keyboard and pointer (wlroots), else KWin's fake
// input.
//
//   qp_wlinput [LAYOUT]     wlroots: a virtual keyboard with the full keymap of the XKB layout
//                           (us by default; "de", "us,ru" ...) and a virtual pointer. KWin:
//                           fake input, whose keys are KWin's own layout's (the seat's keymap),
//                           as a user's keyboard's are; LAYOUT is not taken.
//
// Commands, one a line; each is answered "ok" (or "error ...") once the compositor has
// handled it (a roundtrip):
//   key NAME[+NAME...]      presses the keysyms' keys in order and releases them backwards
//                           ("a", "shift+a", "ctrl+a", "Escape", "Cyrillic_zhe")
//   down NAME / up NAME     one key down or up, the modifiers following it
//   move X Y W H            the pointer to (X, Y) of a layout W x H pixels (KWin's absolute
//                           motion is in the layout's pixels: W and H are taken and ignored)
//   click                   button 1 pressed and released
//   keysdown                answers "ok" and the evdev codes of the keys this tool holds down
//   pointer off / pointer on  (wlroots) takes the virtual pointer away (the seat then has none,
//                           as a desktop without a mouse) and makes a new one
// On wlroots the modifier state is the keymap's own (xkb_state) and is sent with `modifiers`,
// since the compositor takes a virtual keyboard's modifiers only from the client; KWin tracks
// the modifiers of fake input itself.
#define _GNU_SOURCE
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

struct Rig {
    struct wl_display* display;
    struct wl_seat* seat;
    struct zwp_virtual_keyboard_manager_v1* keyboards;
    struct zwlr_virtual_pointer_manager_v1* pointers;
    struct zwp_virtual_keyboard_v1* keyboard;
    struct zwlr_virtual_pointer_v1* pointer;
    struct org_kde_kwin_fake_input* fake;  // KWin: in place of the four above
    struct wl_keyboard* seatKeyboard;      // KWin: the keymap of its layout
    struct xkb_keymap* keymap;
    struct xkb_state* state;
    unsigned char down[256];
};

static void OnKeymap(void* data, struct wl_keyboard* keyboard, uint32_t format, int32_t fd,
                     uint32_t size) {
    struct Rig* rig = data;
    (void)keyboard;
    void* mapped = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1
                       ? mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0)
                       : MAP_FAILED;
    if (mapped != MAP_FAILED) {
        struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (rig->keymap != NULL) {
            xkb_keymap_unref(rig->keymap);
        }
        rig->keymap =
            xkb_keymap_new_from_buffer(context, mapped, strnlen(mapped, size),
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        xkb_context_unref(context);
        munmap(mapped, size);
    }
    close(fd);
}
static void OnEnter(void* d, struct wl_keyboard* k, uint32_t s, struct wl_surface* f,
                    struct wl_array* a) {
    (void)d, (void)k, (void)s, (void)f, (void)a;
}
static void OnLeave(void* d, struct wl_keyboard* k, uint32_t s, struct wl_surface* f) {
    (void)d, (void)k, (void)s, (void)f;
}
static void OnKey(void* d, struct wl_keyboard* k, uint32_t s, uint32_t t, uint32_t c, uint32_t st) {
    (void)d, (void)k, (void)s, (void)t, (void)c, (void)st;
}
static void OnModifiers(void* d, struct wl_keyboard* k, uint32_t s, uint32_t a, uint32_t b,
                        uint32_t c, uint32_t g) {
    (void)d, (void)k, (void)s, (void)a, (void)b, (void)c, (void)g;
}
static void OnRepeat(void* d, struct wl_keyboard* k, int32_t r, int32_t w) {
    (void)d, (void)k, (void)r, (void)w;
}
static const struct wl_keyboard_listener kKeyboard = {OnKeymap, OnEnter,     OnLeave,
                                                      OnKey,    OnModifiers, OnRepeat};

static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    struct Rig* rig = data;
    if (strcmp(interface, wl_seat_interface.name) == 0 && rig->seat == NULL) {
        rig->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        rig->fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
    } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        rig->keyboards =
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        rig->pointers =
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    }
}

static void OnGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

static uint32_t NowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

static int UploadKeymap(struct Rig* rig, const char* layout) {
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct xkb_rule_names names = {"evdev", "pc105", layout, "", ""};
    rig->keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    if (rig->keymap == NULL) {
        return 0;
    }
    rig->state = xkb_state_new(rig->keymap);
    char* text = xkb_keymap_get_as_string(rig->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("qp-wlinput-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != (ssize_t)size) {
        return 0;
    }
    free(text);
    zwp_virtual_keyboard_v1_keymap(rig->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   (uint32_t)size);
    close(fd);
    return 1;
}

// The keycode typing `keysym` at the lowest level of the first layout, 0 when none does.
static xkb_keycode_t KeycodeOf(struct Rig* rig, xkb_keysym_t keysym) {
    for (xkb_level_index_t level = 0; level < 4; ++level) {
        for (xkb_keycode_t code = 8; code < 256; ++code) {
            const xkb_keysym_t* syms = NULL;
            const int count = xkb_keymap_key_get_syms_by_level(rig->keymap, code, 0, level, &syms);
            for (int i = 0; i < count; ++i) {
                if (syms[i] == keysym) {
                    return code;
                }
            }
        }
    }
    return 0;
}

static void SendKey(struct Rig* rig, xkb_keycode_t code, int press) {
    rig->down[code] = (unsigned char)press;
    if (rig->fake != NULL) {
        org_kde_kwin_fake_input_keyboard_key(rig->fake, code - 8, press ? 1 : 0);
        wl_display_roundtrip(rig->display);
        return;
    }
    zwp_virtual_keyboard_v1_key(rig->keyboard, NowMs(), code - 8, press ? 1 : 0);
    xkb_state_update_key(rig->state, code, press ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(
        rig->keyboard, xkb_state_serialize_mods(rig->state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(rig->state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(rig->state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(rig->state, XKB_STATE_LAYOUT_EFFECTIVE));
    wl_display_roundtrip(rig->display);
}

// The keycode of a keysym name, with the usual short names of the modifiers.
static xkb_keycode_t KeycodeOfName(struct Rig* rig, const char* name) {
    static const char* const kShort[][2] = {
        {"shift", "Shift_L"}, {"ctrl", "Control_L"}, {"alt", "Alt_L"}, {"super", "Super_L"}};
    for (size_t i = 0; i < sizeof kShort / sizeof kShort[0]; ++i) {
        if (strcmp(name, kShort[i][0]) == 0) {
            name = kShort[i][1];
        }
    }
    const xkb_keysym_t keysym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    return keysym == XKB_KEY_NoSymbol ? 0 : KeycodeOf(rig, keysym);
}

static int PressChord(struct Rig* rig, char* chord) {
    xkb_keycode_t codes[8];
    int count = 0;
    for (char* name = strtok(chord, "+"); name != NULL && count < 8; name = strtok(NULL, "+")) {
        codes[count] = KeycodeOfName(rig, name);
        if (codes[count] == 0) {
            return 0;
        }
        ++count;
    }
    for (int i = 0; i < count; ++i) {
        SendKey(rig, codes[i], 1);
    }
    for (int i = count - 1; i >= 0; --i) {
        SendKey(rig, codes[i], 0);
    }
    return count > 0;
}

// The pointer to (x, y) of a layout width x height pixels; 0 when the seat has no pointer of
// the rig's.
static int Move(struct Rig* rig, unsigned x, unsigned y, unsigned width, unsigned height) {
    if (rig->fake != NULL) {
        org_kde_kwin_fake_input_pointer_motion_absolute(rig->fake, wl_fixed_from_int((int)x),
                                                        wl_fixed_from_int((int)y));
    } else if (rig->pointer != NULL && width > 0 && height > 0) {
        zwlr_virtual_pointer_v1_motion_absolute(rig->pointer, NowMs(), x, y, width, height);
        zwlr_virtual_pointer_v1_frame(rig->pointer);
    } else {
        return 0;
    }
    return wl_display_roundtrip(rig->display) >= 0;
}

static int Click(struct Rig* rig) {
    if (rig->fake == NULL && rig->pointer == NULL) {
        return 0;
    }
    for (int press = 1; press >= 0; --press) {
        const uint32_t state =
            press ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
        if (rig->fake != NULL) {
            org_kde_kwin_fake_input_button(rig->fake, BTN_LEFT, state);
        } else {
            zwlr_virtual_pointer_v1_button(rig->pointer, NowMs(), BTN_LEFT, state);
            zwlr_virtual_pointer_v1_frame(rig->pointer);
        }
        wl_display_roundtrip(rig->display);
    }
    return 1;
}

static int RunCommand(struct Rig* rig, char* line) {
    char* verb = strtok(line, " \n");
    char* rest = strtok(NULL, "\n");
    if (verb == NULL) {
        return 0;
    }
    if (strcmp(verb, "key") == 0 && rest != NULL) {
        return PressChord(rig, rest);
    }
    if ((strcmp(verb, "down") == 0 || strcmp(verb, "up") == 0) && rest != NULL) {
        const xkb_keycode_t code = KeycodeOfName(rig, rest);
        if (code != 0) {
            SendKey(rig, code, strcmp(verb, "down") == 0);
        }
        return code != 0;
    }
    if (strcmp(verb, "move") == 0 && rest != NULL) {
        unsigned x, y, width = 0, height = 0;
        if (sscanf(rest, "%u %u %u %u", &x, &y, &width, &height) < 2) {
            return 0;
        }
        return Move(rig, x, y, width, height);
    }
    if (strcmp(verb, "click") == 0) {
        return Click(rig);
    }
    if (strcmp(verb, "pointer") == 0 && rest != NULL && rig->fake == NULL) {
        if (strcmp(rest, "off") == 0 && rig->pointer != NULL) {
            zwlr_virtual_pointer_v1_destroy(rig->pointer);
            rig->pointer = NULL;
        } else if (strcmp(rest, "on") == 0 && rig->pointer == NULL) {
            rig->pointer =
                zwlr_virtual_pointer_manager_v1_create_virtual_pointer(rig->pointers, rig->seat);
        } else {
            return 0;
        }
        return wl_display_roundtrip(rig->display) >= 0;
    }
    if (strcmp(verb, "keysdown") == 0) {
        printf("ok");
        for (int code = 8; code < 256; ++code) {
            if (rig->down[code]) {
                printf(" %d", code - 8);
            }
        }
        printf("\n");
        return -1;
    }
    return 0;
}

// KWin: fake input, asked for on the rig's behalf, and the keymap of KWin's layout.
static int StartFakeInput(struct Rig* rig) {
    rig->seatKeyboard = wl_seat_get_keyboard(rig->seat);
    wl_keyboard_add_listener(rig->seatKeyboard, &kKeyboard, rig);
    wl_display_roundtrip(rig->display);
    if (rig->keymap == NULL) {
        fprintf(stderr, "qp_wlinput: KWin gave the seat's keyboard no keymap\n");
        return 0;
    }
    org_kde_kwin_fake_input_authenticate(rig->fake, "qp_wlinput", "the test rig's input");
    return 1;
}

// wlroots: a virtual keyboard with the layout's keymap and a virtual pointer.
static int StartVirtualDevices(struct Rig* rig, const char* layout) {
    rig->keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(rig->keyboards, rig->seat);
    rig->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(rig->pointers, rig->seat);
    if (!UploadKeymap(rig, layout)) {
        fprintf(stderr, "qp_wlinput: no keymap for that layout\n");
        return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    struct Rig rig;
    memset(&rig, 0, sizeof rig);
    rig.display = wl_display_connect(NULL);
    if (rig.display == NULL) {
        fprintf(stderr, "qp_wlinput: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(rig.display), &kRegistry, &rig);
    wl_display_roundtrip(rig.display);
    const int virtualDevices = rig.keyboards != NULL && rig.pointers != NULL;
    if (rig.seat == NULL || (!virtualDevices && rig.fake == NULL)) {
        fprintf(stderr,
                "qp_wlinput: the compositor makes no virtual keyboards and pointers, "
                "nor lists fake input to this program\n");
        return 1;
    }
    if (virtualDevices) {
        rig.fake = NULL;  // a wlroots compositor listing both: its own devices
    }
    if (!(virtualDevices ? StartVirtualDevices(&rig, argc > 1 ? argv[1] : "us")
                         : StartFakeInput(&rig))) {
        return 1;
    }
    wl_display_roundtrip(rig.display);
    printf("ready\n");
    fflush(stdout);
    char line[512];
    while (fgets(line, sizeof line, stdin) != NULL) {
        const int done = RunCommand(&rig, line);
        if (done >= 0) {
            printf(done ? "ok\n" : "error %s\n", line);
        }
        fflush(stdout);
    }
    return 0;
}

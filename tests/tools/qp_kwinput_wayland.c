// qp_kwinput: the input devices of the KWin test rig, kept alive for the whole session. A
// headless KWin has a keyboard but no pointer; the seat gains a pointer only while some
// fake-input client is connected, and a fresh device's first events are lost while clients
// bind it. So the rig keeps one fake-input client connected, and drives it from its standard
// input. Its keys are KWin's own layout's (the seat's keymap), as a user's keyboard's are.
//
//   qp_kwinput
//
// Commands, one a line; each is answered "ok" (or "error ...") once KWin has handled it (a
// roundtrip):
//   key NAME[+NAME...]      presses the keysyms' keys in order and releases them backwards
//                           ("a", "shift+a", "ctrl+a", "Escape")
//   down NAME / up NAME     one key down or up
//   move X Y W H            the pointer to (X, Y) (W and H are taken and ignored: KWin's
//                           absolute motion is in the layout's pixels)
//   click                   button 1 pressed and released
//   keysdown                answers "ok" and the evdev codes of the keys this tool holds down
#define _GNU_SOURCE
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "fake-input-client-protocol.h"

struct Rig {
    struct wl_display* display;
    struct wl_seat* seat;
    struct wl_keyboard* seatKeyboard;
    struct org_kde_kwin_fake_input* fake;
    struct xkb_keymap* keymap;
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
        rig->seatKeyboard = wl_seat_get_keyboard(rig->seat);
        wl_keyboard_add_listener(rig->seatKeyboard, &kKeyboard, rig);
    } else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        rig->fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
    }
}

static void OnGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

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
    org_kde_kwin_fake_input_keyboard_key(rig->fake, code - 8, press ? 1 : 0);
    rig->down[code] = (unsigned char)press;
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
        unsigned x, y, width, height;
        if (sscanf(rest, "%u %u %u %u", &x, &y, &width, &height) < 2) {
            return 0;
        }
        org_kde_kwin_fake_input_pointer_motion_absolute(rig->fake, wl_fixed_from_int((int)x),
                                                        wl_fixed_from_int((int)y));
        return wl_display_roundtrip(rig->display) >= 0;
    }
    if (strcmp(verb, "click") == 0) {
        for (int press = 1; press >= 0; --press) {
            org_kde_kwin_fake_input_button(
                rig->fake, BTN_LEFT,
                press ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
            wl_display_roundtrip(rig->display);
        }
        return 1;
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

int main(void) {
    struct Rig rig;
    memset(&rig, 0, sizeof rig);
    rig.display = wl_display_connect(NULL);
    if (rig.display == NULL) {
        fprintf(stderr, "qp_kwinput: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(rig.display), &kRegistry, &rig);
    wl_display_roundtrip(rig.display);
    wl_display_roundtrip(rig.display);
    if (rig.seat == NULL || rig.fake == NULL || rig.keymap == NULL) {
        fprintf(stderr, "qp_kwinput: KWin lists no fake input to this program, or no keymap\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(rig.fake, "qp_kwinput", "the test rig's input");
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

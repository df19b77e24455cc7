/*
 * Fetches the keyboard's keymap text from a Wayland compositor through a chain of listeners that
 * run inside roundtrips. The registry listener binds the first seat, the seat listener asks it for
 * a keyboard, and the keyboard listener copies the keymap out. One SeatKeymapRead on the stack of
 * ReadSeatKeymap carries the state between them, so it has to live until the connection has ended.
 * KeepSeatKeymap and EndSeatConnection work on connections opened elsewhere as well.
 */
#include "system/seat_keymap_wayland.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

// The keymap arrives as a file to map; it is copied, since the compositor may reuse it.
void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    Text& keymap = *static_cast<Text*>(data);
    // Another format or an empty file takes the same path as a failed mmap, so `keymap` keeps its
    // earlier text.
    void* mapped = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0
                       ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                       : MAP_FAILED;
    if (mapped != MAP_FAILED) {
        const char* text = static_cast<const char*>(mapped);
        keymap.assign(text, strnlen(text, size));
        munmap(mapped, size);
    }
    // The descriptor belongs to this client whatever its format, so it is closed on each path;
    // otherwise every keymap event would leak one.
    close(fd);
}
void OnEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
// The slots follow the order of the protocol's events. libwayland aborts when an event meets a
// null slot, hence the empty handlers.
const wl_keyboard_listener kKeyboard = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeat};

struct SeatKeymapRead {
    wl_seat* Seat = nullptr;
    wl_keyboard* Keyboard = nullptr;
    Text Keymap;
};

// A keyboard is asked for only once the seat says it has one: asking a seat without one is a
// protocol error.
void OnCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto& read = *static_cast<SeatKeymapRead*>(data);
    // Capabilities can be announced more than once; the null test keeps the first keyboard instead
    // of overwriting its pointer.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && read.Keyboard == nullptr) {
        read.Keyboard = wl_seat_get_keyboard(seat);
        KeepSeatKeymap(read.Keyboard, read.Keymap);
    }
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat = {OnCapabilities, OnSeatName};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& read = *static_cast<SeatKeymapRead*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && read.Seat == nullptr) {
        read.Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        wl_seat_add_listener(read.Seat, &kSeat, &read);
    }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

}  // namespace

Text ReadSeatKeymap() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return Text();
    }
    SeatKeymapRead read;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &read);
    // The globals, then the seat's capabilities, then the keyboard's keymap.
    for (int i = 0; i < 3 && wl_display_roundtrip(display) >= 0; ++i) {
    }
    // This comes before `read` goes out of scope, because the listeners hold its address.
    EndSeatConnection(display, registry, read.Seat, read.Keyboard);
    return read.Keymap;
}

// Call this before the connection is dispatched again, or the first keymap event finds no listener
// and is lost.
void KeepSeatKeymap(wl_keyboard* keyboard, Text& keymap) {
    wl_keyboard_add_listener(keyboard, &kKeyboard, &keymap);
}

// Unlike the other three, `display` must not be null.
void EndSeatConnection(wl_display* display, wl_registry* registry, wl_seat* seat,
                       wl_keyboard* keyboard) {
    if (keyboard != nullptr) {
        wl_keyboard_destroy(keyboard);
    }
    if (seat != nullptr) {
        wl_seat_destroy(seat);
    }
    if (registry != nullptr) {
        wl_registry_destroy(registry);
    }
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
}

#include "system/seat_keymap_wayland.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

// The keymap arrives as a file to map; it is copied, since the compositor may reuse it.
void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    Text& keymap = *static_cast<Text*>(data);
    void* mapped = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0
                       ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                       : MAP_FAILED;
    if (mapped != MAP_FAILED) {
        const char* text = static_cast<const char*>(mapped);
        keymap.assign(text, strnlen(text, size));
        munmap(mapped, size);
    }
    close(fd);
}
void OnEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboard = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeat};

}  // namespace

void KeepSeatKeymap(wl_keyboard* keyboard, Text& keymap) {
    wl_keyboard_add_listener(keyboard, &kKeyboard, &keymap);
}

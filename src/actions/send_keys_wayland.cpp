#include "actions/send_keys_wayland.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>

#include "actions/paced_keys_wayland.h"
#include "keys/virtual_typing_xkb.h"
#include "system/clock_posix.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

// The keys go at the pace of keys/key_pacing.h; after a new keymap they wait long enough for
// the clients to compile it.
const uint32_t kKeymapPauseMs = 30;

// The run's virtual keyboard: made on the seat, and released (every key up, no modifier)
// and destroyed on every way out.
class VirtualKeyboard {
  public:
    explicit VirtualKeyboard(WaylandSession& session)
        : session_(session), paced_(session.Connection()) {
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
            session_.KeyboardMaker(), session_.Seat());
    }
    ~VirtualKeyboard() {
        if (keyboard_ == nullptr) {
            return;
        }
        if (hasKeymap_) {
            for (uint32_t key = 0; key < down_.size(); ++key) {
                if (down_[key]) {
                    zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), key, 0);
                }
            }
            zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
        }
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        wl_display_roundtrip(session_.Connection());
    }
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // Hands the compositor `keymap` in a file of its own and waits until it has it.
    bool Upload(const Text& keymap) {
        const int fd = memfd_create("quickpick-keymap", MFD_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        const size_t size = keymap.size() + 1;  // with its terminating NUL, as xkb reads it
        const bool written = write(fd, keymap.c_str(), size) == static_cast<ssize_t>(size);
        if (written) {
            zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                           static_cast<uint32_t>(size));
            hasKeymap_ = true;
        }
        close(fd);
        return written && Settle(kKeymapPauseMs);
    }

    bool Send(const VirtualKeyEvent& event) {
        const bool press = !event.IsModifiers && event.Press;
        if (event.IsModifiers) {
            zwp_virtual_keyboard_v1_modifiers(keyboard_, event.Depressed, event.Latched,
                                              event.Locked, event.Group);
        } else if (event.Key < down_.size()) {
            zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), event.Key, event.Press ? 1 : 0);
            down_[event.Key] = event.Press;
        } else {
            return false;
        }
        return paced_.Queued(press);
    }

    // Waits until the compositor has handled every event sent so far, then `pauseMs` more.
    bool Settle(uint32_t pauseMs) { return paced_.Settle(pauseMs); }

    bool Made() const { return keyboard_ != nullptr; }

  private:
    WaylandSession& session_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    bool hasKeymap_ = false;
    PacedKeys paced_;
    std::array<bool, 248> down_{};  // by evdev code: keycodes 8..255
};

}  // namespace

bool TypeWaylandScript(WaylandSession& session, const Text& script) {
    std::vector<VirtualKeyChunk> chunks;
    if (!PlanVirtualTyping(session.SeatKeymap(), script, chunks)) {
        return false;
    }
    VirtualKeyboard keyboard(session);
    if (!keyboard.Made()) {
        return false;
    }
    for (const VirtualKeyChunk& chunk : chunks) {
        if (!keyboard.Upload(chunk.Keymap)) {
            return true;  // what was typed stays typed; the keyboard lets go of every key
        }
        for (const VirtualKeyEvent& event : chunk.Events) {
            if (!keyboard.Send(event)) {
                return true;
            }
        }
        if (!keyboard.Settle(0)) {
            return true;
        }
    }
    return true;
}

#include "actions/send_keys_fake_input_wayland.h"

#include <wayland-client.h>

#include <array>

#include "actions/paced_keys_wayland.h"
#include "fake-input-client-protocol.h"
#include "keys/fake_input_typing_xkb.h"

namespace {

const uint32_t kKeyReleased = 0;
const uint32_t kKeyPressed = 1;

// The keys this run holds down through fake input; each one is let go on every way out.
class FakeKeys {
  public:
    explicit FakeKeys(KWinSession& session) : session_(session), paced_(session.Connection()) {}
    ~FakeKeys() {
        for (uint32_t key = 0; key < down_.size(); ++key) {
            if (down_[key]) {
                org_kde_kwin_fake_input_keyboard_key(session_.FakeInput(), key, kKeyReleased);
            }
        }
        wl_display_roundtrip(session_.Connection());
    }
    FakeKeys(const FakeKeys&) = delete;
    FakeKeys& operator=(const FakeKeys&) = delete;

    // A release of a key this run did not press is left out: the closing releases of Alt,
    // Ctrl and Shift would otherwise reach the window as releases of keys never down.
    bool Send(const FakeKeyEvent& event) {
        if (event.Key >= down_.size()) {
            return false;
        }
        if (!event.Press && !down_[event.Key]) {
            return true;
        }
        org_kde_kwin_fake_input_keyboard_key(session_.FakeInput(), event.Key,
                                             event.Press ? kKeyPressed : kKeyReleased);
        down_[event.Key] = event.Press;
        // At the pace of keys/key_pacing.h: a press goes out with its release, so that KWin,
        // starved of the processor, hands the window both at once.
        return paced_.Queued(event.Press);
    }

  private:
    KWinSession& session_;
    PacedKeys paced_;
    std::array<bool, 248> down_{};  // by evdev code: keycodes 8..255
};

}  // namespace

bool TypeFakeInputScript(KWinSession& session, const Text& script) {
    std::vector<FakeKeyEvent> events;
    if (!PlanFakeInputTyping(session.SeatKeymap(), script, events)) {
        return false;
    }
    FakeKeys keys(session);
    for (const FakeKeyEvent& event : events) {
        if (!keys.Send(event)) {
            break;  // what was typed stays typed; the keys are let go
        }
    }
    return true;
}

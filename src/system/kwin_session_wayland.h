// Quickpick's own connection to KWin, apart from GTK's: KWin's fake input (which presses
// keys of the active layout as if on the user's keyboard) and the seat's keyboard as KWin
// hands it to clients, whose keymap is the layout the keys are looked up in.
#pragma once

#include <memory>

#include "text/text.h"

struct wl_display;
struct org_kde_kwin_fake_input;

class KWinSession {
  public:
    // Connects, binds the seat's keyboard and fake input, and asks for fake input on the
    // user's behalf (authenticate); null when KWin does not list fake input to this program
    // or there is no compositor.
    static std::unique_ptr<KWinSession> Open();
    ~KWinSession();
    KWinSession(const KWinSession&) = delete;
    KWinSession& operator=(const KWinSession&) = delete;

    // The keymap (xkb text) KWin gave the seat's keyboard last; "" when it gave none.
    const Text& SeatKeymap() const;

    wl_display* Connection() const;
    org_kde_kwin_fake_input* FakeInput() const;

    struct Parts;

  private:
    explicit KWinSession(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

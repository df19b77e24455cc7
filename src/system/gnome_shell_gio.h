// Quickpick's side of its GNOME Shell extension (gnome-shell/quickpick.js), over the session
// bus (GDBus): each call waits for the extension's answer. What the calls carry is plain data
// (system/gnome_shell_front.h, keys/fake_input_typing_xkb.h).
#pragma once

#include <memory>
#include <vector>

#include "keys/fake_input_typing_xkb.h"
#include "system/gnome_shell_front.h"

enum class GnomeShellAnswer { Answered, Refused, Missing };

class GnomeShellClient {
  public:
    // The session bus; null when there is none.
    static std::unique_ptr<GnomeShellClient> Open();
    ~GnomeShellClient();
    GnomeShellClient(const GnomeShellClient&) = delete;
    GnomeShellClient& operator=(const GnomeShellClient&) = delete;

    // Whether the extension is on the bus and answers this program: Missing when nobody owns
    // its name (not installed or not enabled), Refused when it turns this program away.
    GnomeShellAnswer Check();

    // The window in front, the pointer and the modifiers; false, with `front` untouched, when
    // the extension does not answer.
    bool ReadFront(GnomeFront& front);

    // The modifiers now; false when the extension does not answer.
    bool ReadModifiers(uint32_t& modifiers);

    // Shows the menu of `entries` with its top-left corner at (x, y) and waits, without a
    // time limit, for the user: the chosen item's command id, 0 when the menu was dismissed
    // or the extension does not answer.
    int ShowMenu(const std::vector<GnomeMenuEntry>& entries, int x, int y);

    // Has the extension type `plan` into the focus; false when it did not type all of it
    // (the extension lets go of every key it pressed, whatever happens).
    bool Type(const ShellTypingPlan& plan);

    struct Parts;

  private:
    explicit GnomeShellClient(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

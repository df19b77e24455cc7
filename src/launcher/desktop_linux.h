// What every desktop of the Linux program does alike: the single-instance lock per display,
// the menu folder and its files, launching through GIO, and GTK's messages. Each desktop
// (X11, wlroots, KWin, GNOME Shell) derives from it and adds the window in front, the menu
// and the keys.
#pragma once

#include <cstdint>

#include "launcher/desktop.h"
#include "system/instance_lock_posix.h"
#include "text/text.h"

class LinuxDesktop : public Desktop {
  public:
    // `display`: the display the lock is named after (DISPLAY, WAYLAND_DISPLAY).
    explicit LinuxDesktop(Text display) : display_(std::move(display)) {}

    bool ClaimSingleInstance(const Text& name) override;
    void ReleaseSingleInstance() override;
    Text MenuFolder(WindowHandle owner) override;
    int64_t QueryMenuPathSize(const Text& path) override;
    bool LoadMenuFile(const Text& path, MenuLineList& lines) override;
    bool StartProgram(const Text& file, const Text& parameters) override;
    bool OpenMenuFileForEditing(const MenuAction& edit) override;
    void TellUser(const Text& caption, const Text& text) override;

  protected:
    // The time of the user's last action as the display server counts it, for a dialog that
    // should get the focus at once; 0 where the server has no such time to give.
    virtual uint32_t UserTime() { return 0; }

  private:
    Text display_;
    InstanceLock lock_;
};

// The environment's value of `name`, "" when unset.
Text EnvironmentValue(const char* name);

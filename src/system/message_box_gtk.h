// Messages to the user: a GTK message dialog with one OK button.
#pragma once

#include <cstdint>

#include "system/launch_report.h"
#include "text/text.h"

// Shows `text` in a dialog titled `caption` and returns once the user has closed it; an
// error icon for the caption "Error", an information icon otherwise. `details`, when not
// empty, is the dialog's secondary text. `userTime` is the time of the user's last action as the
// display server counts it (0: now): window managers that prevent focus stealing give the
// dialog the focus when it is recent, so that the user can answer with Enter at once.
void ShowGtkMessage(const Text& caption, const Text& text, uint32_t userTime,
                    const Text& details = Text());

// True when `report` says something started; otherwise shows its message (MessageOfLaunch)
// and returns false once the user has closed it, so that a launch never fails in silence.
bool ShowUnlessStarted(const LaunchReport& report, uint32_t userTime);

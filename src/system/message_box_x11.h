// Messages to the user on an X desktop: a GTK message dialog with one OK button.
#pragma once

#include "text/text.h"

// Shows `text` in a dialog titled `caption` and returns once the user has closed it; an
// error icon for the caption "Error", an information icon otherwise. `details`, when not
// empty, is the dialog's secondary text.
void ShowGtkMessage(const Text& caption, const Text& text, const Text& details = Text());

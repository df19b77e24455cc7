// The invisible owner window and the presentation of the popup menu.
#pragma once

#include <windows.h>

#include "launcher/app_context.h"
#include "text/text.h"

// Registers "WindowClass_0" and creates the never-shown owner window; null on failure
// (the class is unregistered again then).
HWND OpenOwnerWindow(const Text& title);

// Destroys the owner window and unregisters its class.
void CloseOwnerWindow(HWND window);

// Returns the oldest pending owner-window event, or waits for one message and dispatches it.
UINT WaitOneWindowEvent();

// Hands the foreground to the owner window and tracks the popup menu at the anchor point;
// the chosen command identifier, 0 when the menu was dismissed.
int PresentPopupMenu(const AppContext& context);

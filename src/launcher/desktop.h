// What the launch sequence (launcher/run.cpp) and the chosen action (launcher/run_menu_action.cpp)
// ask of the desktop they run on. Each desktop defines every function here once, in files whose
// names end in its suffix (Windows: launcher/desktop_win32.cpp); CMake links the one that is
// built. Nothing here decides anything the two desktops share: that stays in the pure callers.
// None of these functions throws; each says what it gives when the desktop refuses.
#pragma once

#include <cstdint>
#include <vector>

#include "actions/menu_action.h"
#include "launcher/app_context.h"
#include "menu/menu_file.h"
#include "text/text.h"

// --- the single instance ------------------------------------------------------------------------

// Takes the claim that only one run at a time may hold, named `name`. False when another run
// holds it (this run is to end at once); true otherwise: this run holds it now, or the desktop
// could not make a claim at all and nothing stands in the way. The claim lasts until
// ReleaseSingleInstance or the end of the process.
//   nothing else running -> true; a menu of an earlier start still open -> false
bool ClaimSingleInstance(const Text& name);

// Gives up the claim that ClaimSingleInstance took, so that a new start may run at once; no
// effect when this run holds none.
void ReleaseSingleInstance();

// --- what is on the screen at start -------------------------------------------------------------

// The pointer's position now; false, with `where` untouched, when it cannot be read.
bool ReadPointerPosition(ScreenPoint& where);

// The window the user works in now (the foreground or active window); 0 when there is none.
WindowHandle WindowInFront();

// --- the owner of the menu ----------------------------------------------------------------------

// Opens the program's own never-shown window titled `title`, which the menu belongs to; 0 when
// it cannot be made (the run then ends without a menu).
WindowHandle OpenMenuOwner(const Text& title);

// Closes what OpenMenuOwner opened.
void CloseMenuOwner(WindowHandle owner);

// --- the menu file ------------------------------------------------------------------------------

// The folder the menu files lie in, with its trailing separator; `owner` is the program's own
// window. Windows: the folder of quickpick.exe, lowercased ("c:\tools\").
Text MenuFolder(WindowHandle owner);

// The names whose menu files may serve the application of `target`, best first; the sequence
// takes the first whose file exists, and the last whatever its state (menu/menu_choice.h).
// Windows: {application name, "default"}.
std::vector<Text> MenuNameCandidates(WindowHandle target);

// The size of the file at `path`; -1 when nothing of that name exists (or the path is empty),
// -2 for a folder.
int64_t QueryMenuPathSize(const Text& path);

// Reads the menu file at `path` into `lines` (UTF-8, one entry per line as menu/menu_file.h
// reads them); false, with `lines` empty, when it cannot be opened or read.
bool LoadMenuFile(const Text& path, MenuLineList& lines);

// --- the menu -----------------------------------------------------------------------------------

// Shows `run.Menu` with its top-left corner at `run.AnchorPoint` and waits for the user: the
// chosen item's command identifier, 0 when the menu was dismissed or could not be shown. It
// never leaves a menu open when it returns.
int PresentMenu(const AppContext& run);

// Brings `target` to the front again, as it was before the menu took the foreground; no effect
// on a window that is gone.
void ReturnFrontTo(WindowHandle target);

// --- what a chosen entry does -------------------------------------------------------------------

// Types the keystroke script into `target`, then releases Alt, Ctrl and Shift. False, with
// nothing typed, when `target` is gone or would drop the keys.
bool SendKeysTo(WindowHandle target, const Text& script);

// Starts `file` with `parameters` ("" for none), or opens it as a document, never waiting for
// what it started. False when nothing could be started.
bool StartProgram(const Text& file, const Text& parameters);

// Opens the menu file for editing, as `edit` (a MenuActionKind::Edit) says: its parameters are
// the menu file's path, its file the editor the Windows edition starts. False when nothing could
// be started.
bool OpenMenuFileForEditing(const MenuAction& edit);

// Shows a message with one OK button and returns once the user has closed it (at once when it
// cannot be shown).  ("Error", "No Keystroke Sent!!!")
void TellUser(const Text& caption, const Text& text);

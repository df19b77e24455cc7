// What the launch sequence (launcher/run.cpp) and the chosen action (launcher/run_menu_action.cpp)
// ask of the desktop they run on: one Desktop object, which the entry point opens for the
// session it finds (Windows: launcher/desktop_win32.h; Linux: one of the desktops compiled into
// the program, launcher/linux_desktops.h) and closes after the last run. Everything a desktop
// holds (a connection, the single-instance claim) lives in its object, so the sequence can run
// many times in one process. Nothing here decides anything the desktops share: that stays in
// the pure callers. None of these functions throws; each says what it gives when the desktop
// refuses.
#pragma once

#include <cstdint>
#include <vector>

#include "actions/menu_action.h"
#include "launcher/app_context.h"
#include "menu/menu_file.h"
#include "text/text.h"

class Desktop {
  public:
    virtual ~Desktop() = default;

    // --- the single instance --------------------------------------------------------------------

    // Takes the claim that only one run at a time may hold, named `name`. False when another run
    // holds it (this run is to end at once); true otherwise: this run holds it now, or the desktop
    // could not make a claim at all and nothing stands in the way. The claim lasts until
    // ReleaseSingleInstance, or until the desktop is closed.
    //   nothing else running -> true; a menu of an earlier start still open -> false
    virtual bool ClaimSingleInstance(const Text& name) = 0;

    // Gives up the claim that ClaimSingleInstance took, so that a new start may run at once; no
    // effect when this run holds none.
    virtual void ReleaseSingleInstance() = 0;

    // --- what is on the screen at start ----------------------------------------------------------

    // The pointer's position now; false, with `where` untouched, when it cannot be read.
    virtual bool ReadPointerPosition(ScreenPoint& where) = 0;

    // The window the user works in now (the foreground or active window); 0 when there is none.
    virtual WindowHandle WindowInFront() = 0;

    // --- the owner of the menu -------------------------------------------------------------------

    // Opens the program's own never-shown window titled `title`, which the menu belongs to; 0 when
    // it cannot be made (the run then ends without a menu).
    virtual WindowHandle OpenMenuOwner(const Text& title) = 0;

    // Closes what OpenMenuOwner opened.
    virtual void CloseMenuOwner(WindowHandle owner) = 0;

    // --- the menu file ---------------------------------------------------------------------------

    // The folder the menu files lie in, with its trailing separator; `owner` is the program's own
    // window. Windows: the folder of quickpick.exe, lowercased ("c:\tools\").
    virtual Text MenuFolder(WindowHandle owner) = 0;

    // The names whose menu files may serve the application of `target`, best first; the sequence
    // takes the first whose file exists, and the last whatever its state (menu/menu_choice.h).
    // Windows: {application name, "default"}.
    virtual std::vector<Text> MenuNameCandidates(WindowHandle target) = 0;

    // The size of the file at `path`; -1 when nothing of that name exists (or the path is empty),
    // -2 for a folder.
    virtual int64_t QueryMenuPathSize(const Text& path) = 0;

    // Reads the menu file at `path` into `lines` (UTF-8, one entry per line as menu/menu_file.h
    // reads them); false, with `lines` empty, when it cannot be opened or read.
    virtual bool LoadMenuFile(const Text& path, MenuLineList& lines) = 0;

    // --- the menu --------------------------------------------------------------------------------

    // Shows `run.Menu` with its top-left corner at `run.AnchorPoint` and waits for the user: the
    // chosen item's command identifier, 0 when the menu was dismissed or could not be shown. It
    // never leaves a menu open when it returns.
    virtual int PresentMenu(const AppContext& run) = 0;

    // Brings `target` to the front again, as it was before the menu took the foreground; no effect
    // on a window that is gone.
    virtual void ReturnFrontTo(WindowHandle target) = 0;

    // --- what a chosen entry does ----------------------------------------------------------------

    // Types the keystroke script into `target`, then releases Alt, Ctrl and Shift. False, with
    // nothing typed, when `target` is gone or would drop the keys; false too when typing
    // stopped part-way because the keys would have gone to another window (the user clicked
    // elsewhere): the script did not arrive as written, and the user is told alike.
    virtual bool SendKeysTo(WindowHandle target, const Text& script) = 0;

    // Starts `file` with `parameters` ("" for none), or opens it as a document, never waiting for
    // what it started. False when nothing could be started.
    virtual bool StartProgram(const Text& file, const Text& parameters) = 0;

    // Opens the menu file for editing, as `edit` (a MenuActionKind::Edit) says: its parameters are
    // the menu file's path, its file the editor the Windows edition starts. False when nothing
    // could be started.
    virtual bool OpenMenuFileForEditing(const MenuAction& edit) = 0;

    // Shows a message with one OK button and returns once the user has closed it (at once when it
    // cannot be shown).  ("Error", "No Keystroke Sent!!!")
    virtual void TellUser(const Text& caption, const Text& text) = 0;
};

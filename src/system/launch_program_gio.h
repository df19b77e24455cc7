// Starting programs and documents on the Linux desktop.
#pragma once

#include <vector>

#include "system/launch_report.h"
#include "text/text.h"

// Starts `words` (the program first) in a session of its own, with its standard streams on
// /dev/null and every signal at its default, never waiting for it: 0 once it runs, else the
// error (an errno value) that kept it from starting.
int SpawnDetached(const std::vector<Text>& words);

// Opens `target` (a path, a folder or a URL) with the desktop's default application for it, as
// GIO decides. When GIO knows none (a system without mime data), as xdg-open goes on: with an
// application whose desktop file lists the target's type (system/opener_choice.h), and a web
// address with a web browser ($BROWSER, x-www-browser, a few by name). Started, or
// NothingOpens with what was looked for.
LaunchReport OpenDocument(const Text& target);

// A launch text by the Linux rule: its words (system/launch_words.h); when the first is a
// startable program (system/startable_program.h), that program with the other words as its
// arguments (ProgramFailed when it would not start), else the whole text as a document, folder
// or URL (OpenDocument; NothingToStart for a blank text).
LaunchReport LaunchText(const Text& launchText);

// Opens the menu file `path` for editing: the default application for plain text, else an
// application whose desktop file lists text/plain, else the editor named by $VISUAL or $EDITOR,
// else sensible-editor, each inside x-terminal-emulator. Started, or NothingOpens.
LaunchReport OpenTextFileForEditing(const Text& path);

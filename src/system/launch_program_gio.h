// Starting programs and documents on the Linux desktop.
#pragma once

#include <vector>

#include "text/text.h"

// Starts `words` (the program first) in a session of its own, with its standard streams on
// /dev/null and every signal at its default, never waiting for it; false when it could not be
// started.
bool SpawnDetached(const std::vector<Text>& words);

// Opens `target` (a path, a folder or a URL) with the desktop's default application for it, as
// GIO decides; false when there is none or it could not be started.
bool OpenWithDefaultApplication(const Text& target);

// A launch text by the Linux rule: its words (system/launch_words.h); when the first is a
// startable program (system/startable_program.h), that program with the other words as its
// arguments, else the whole text as a document, folder or URL. False when nothing could be started.
bool LaunchText(const Text& launchText);

// Opens the menu file `path` for editing: the default application for plain text, else the
// editor named by $VISUAL or $EDITOR inside x-terminal-emulator.
bool OpenTextFileForEditing(const Text& path);

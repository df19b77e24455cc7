// What became of a launch on the Linux desktop, and what the user is told when nothing started.
#pragma once

#include "text/text.h"

enum class LaunchResult {
    Started,         // a program was started, or an application took the document
    NothingToStart,  // the launch text was blank
    ProgramFailed,   // the first word names a program, and it could not be started
    NothingOpens,    // no application, browser or editor could take the document
};

struct LaunchReport {
    LaunchResult Result = LaunchResult::Started;
    // ProgramFailed: the program; NothingOpens: the document, folder, address or menu file.
    Text Target;
    // The system's word on why, when it gave one: "No such file or directory".
    Text Reason;
    // NothingOpens: the content type no application was found for ("" when not known).
    Text ContentType;
    bool BrowsersTried = false;  // NothingOpens: web browsers were looked for as well
    bool EditorsTried = false;   // NothingOpens: editors in a terminal were looked for as well
};

// A message with one OK button: its caption, its text and its secondary text ("" for none).
struct LaunchMessage {
    Text Caption;
    Text Body;
    Text Details;
};

// The message for a launch that started nothing; an empty caption for one that did.
// {ProgramFailed, "/opt/run", "Permission denied"}
//   -> {"Error", "Cannot start “/opt/run”", "Permission denied."}
// {NothingOpens, "https://debian.org/", "", "x-scheme-handler/https", browsers tried}
//   -> {"Error", "Nothing can open “https://debian.org/”",
//       "No application is set up for x-scheme-handler/https, and no web browser was found."}
LaunchMessage MessageOfLaunch(const LaunchReport& report);

/*
 * Pins the text shown to the user after a launch. MessageOfLaunch turns a LaunchReport into a
 * caption, a body that names the target and details that say why. The Report helper builds the
 * input of each row, and the test compares all three parts, which are empty when the launch
 * started.
 */
#include "system/launch_report.h"

#include <gtest/gtest.h>

namespace {

// The defaults stand for "nothing known", so a row gives only the facts it is about. The arguments
// go by position: a row about browsers must still pass an empty reason and content type before the
// flag.
LaunchReport Report(LaunchResult result, const Text& target, const Text& reason = Text(),
                    const Text& contentType = Text(), bool browsersTried = false,
                    bool editorsTried = false) {
    LaunchReport report;
    report.Result = result;
    report.Target = target;
    report.Reason = reason;
    report.ContentType = contentType;
    report.BrowsersTried = browsersTried;
    report.EditorsTried = editorsTried;
    return report;
}

// A reason from the system wins over the handlers: gone.txt has both a reason and the type
// text/plain, yet its details are only the reason with a full stop added. Without a reason, the
// content type and what was tried form one sentence; with browsers tried but no type, that part
// stands alone with a capital letter.
TEST(MessageOfLaunch, SaysWhatCouldNotBeStartedOrOpenedAndWhy) {
    const Text url = "https://www.debian.org/";
    const Text menu = "/home/sam/.config/quickpick/default.pop";
    const struct {
        const char* label;
        LaunchReport report;
        // The escapes are the UTF-8 bytes of the curly quotes. A hex escape in C++ takes in every
        // hex digit after it, so a target that begins with a digit or a letter from a to f needs
        // its literal split after \x9C.
        LaunchMessage expected;
    } rows[] = {
        {"a program that would not start, with the system's reason",
         Report(LaunchResult::ProgramFailed, "/opt/run", "Permission denied"),
         {"Error", "Cannot start \xE2\x80\x9C/opt/run\xE2\x80\x9D", "Permission denied."}},
        {"a program that would not start, no reason given",
         Report(LaunchResult::ProgramFailed, "run"),
         {"Error", "Cannot start \xE2\x80\x9Crun\xE2\x80\x9D", ""}},
        {"a document that is missing: the reason, not the handlers",
         Report(LaunchResult::NothingOpens, "/home/sam/gone.txt", "No such file or directory",
                "text/plain"),
         {"Error", "Nothing can open \xE2\x80\x9C/home/sam/gone.txt\xE2\x80\x9D",
          "No such file or directory."}},
        {"a document no application takes",
         Report(LaunchResult::NothingOpens, "/home/sam/a.png", "", "image/png"),
         {"Error", "Nothing can open \xE2\x80\x9C/home/sam/a.png\xE2\x80\x9D",
          "No application is set up for image/png."}},
        {"a web address no application and no browser takes",
         Report(LaunchResult::NothingOpens, url, "", "x-scheme-handler/https", true),
         {"Error", "Nothing can open \xE2\x80\x9Chttps://www.debian.org/\xE2\x80\x9D",
          "No application is set up for x-scheme-handler/https, and no web browser was "
          "found."}},
        {"the menu file with no editor",
         Report(LaunchResult::NothingOpens, menu, "", "text/plain", false, true),
         {"Error", "Nothing can open \xE2\x80\x9C" + menu + "\xE2\x80\x9D",
          "No application is set up for text/plain, and no editor could be started in "
          "x-terminal-emulator."}},
        {"browsers alone",
         Report(LaunchResult::NothingOpens, url, "", "", true),
         {"Error", "Nothing can open \xE2\x80\x9Chttps://www.debian.org/\xE2\x80\x9D",
          "No web browser was found."}},
        {"nothing known of why",
         Report(LaunchResult::NothingOpens, "x"),
         {"Error", "Nothing can open \xE2\x80\x9Cx\xE2\x80\x9D", ""}},
        {"a blank launch text",
         Report(LaunchResult::NothingToStart, ""),
         {"Error", "Nothing to start", ""}},
        {"a launch that started: no message", Report(LaunchResult::Started, "sh"), {"", "", ""}},
    };
    for (const auto& row : rows) {
        const LaunchMessage message = MessageOfLaunch(row.report);
        EXPECT_EQ(message.Caption, row.expected.Caption) << row.label;
        EXPECT_EQ(message.Body, row.expected.Body) << row.label;
        EXPECT_EQ(message.Details, row.expected.Details) << row.label;
    }
}

}  // namespace

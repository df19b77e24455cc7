#include "launcher/desktop_linux.h"

#include <unistd.h>

#include <cstdlib>

#include "menu/menu_file_io.h"
#include "system/desktop_paths.h"
#include "system/launch_program_gio.h"
#include "system/message_box_gtk.h"

Text EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? Text() : Text(value);
}

bool LinuxDesktop::ClaimSingleInstance(const Text&) {
    const uint32_t user = static_cast<uint32_t>(getuid());
    return lock_.Claim(LockPlaceOf(EnvironmentValue("XDG_RUNTIME_DIR"), EnvironmentValue("TMPDIR"),
                                   user, display_),
                       user);
}

void LinuxDesktop::ReleaseSingleInstance() {
    lock_.Release();
}

Text LinuxDesktop::MenuFolder(WindowHandle) {
    return MenuFolderOf(EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME"));
}

int64_t LinuxDesktop::QueryMenuPathSize(const Text& path) {
    return QueryPathSize(path);
}

bool LinuxDesktop::LoadMenuFile(const Text& path, MenuLineList& lines) {
    return LoadMenuLines(path, lines);
}

// The launch text is the program and its parameters joined again, as the menu line held them.
// A launch that starts nothing says so, as the Windows shell does with a box of its own.
bool LinuxDesktop::StartProgram(const Text& file, const Text& parameters) {
    return ShowUnlessStarted(LaunchText(file + parameters), UserTime());
}

// Nothing to edit the menu file with is said as a failed launch is.
bool LinuxDesktop::OpenMenuFileForEditing(const MenuAction& edit) {
    return ShowUnlessStarted(OpenTextFileForEditing(edit.Parameters), UserTime());
}

void LinuxDesktop::TellUser(const Text& caption, const Text& text) {
    ShowGtkMessage(caption, text, UserTime());
}

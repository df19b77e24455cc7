#include "system/launch_program_gio.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <spawn.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "system/launch_words.h"
#include "system/startable_program.h"

extern char** environ;

namespace {

Text EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? Text() : Text(value);
}

// A URI for GIO: a text with a scheme ("https://...", "mailto:...") as it is, anything else
// as a path, relative to the current folder.
Text UriOfTarget(const Text& target) {
    char* scheme = g_uri_parse_scheme(target.c_str());
    if (scheme != nullptr) {
        g_free(scheme);
        return target;
    }
    GFile* file = g_file_new_for_commandline_arg(target.c_str());
    char* uri = g_file_get_uri(file);
    Text result = uri == nullptr ? Text() : Text(uri);
    g_free(uri);
    g_object_unref(file);
    return result;
}

}  // namespace

bool SpawnDetached(const std::vector<Text>& words) {
    if (words.empty()) {
        return false;
    }
    std::vector<char*> arguments;
    for (const Text& word : words) {
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream = 0; stream <= 2; ++stream) {
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null",
                                         stream == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // The child is never waited for: with SIGCHLD ignored the system reaps it as soon as it
    // ends, so no zombie is left while this process still runs. The child itself starts with
    // every signal at its default.
    std::signal(SIGCHLD, SIG_IGN);
    pid_t child = 0;
    const int failed =
        posix_spawnp(&child, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0;
}

bool OpenWithDefaultApplication(const Text& target) {
    const Text uri = UriOfTarget(target);
    if (uri.empty()) {
        return false;
    }
    GError* error = nullptr;
    const gboolean opened = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    return opened != FALSE;
}

bool LaunchText(const Text& launchText) {
    const LinuxLaunch launch = DecideLinuxLaunch(launchText, IsStartableProgram);
    if (launch.StartsProgram) {
        return SpawnDetached(launch.Words);
    }
    return !launch.Document.empty() && OpenWithDefaultApplication(launch.Document);
}

bool OpenTextFileForEditing(const Text& path) {
    GAppInfo* editor = g_app_info_get_default_for_type("text/plain", FALSE);
    if (editor != nullptr) {
        GFile* file = g_file_new_for_path(path.c_str());
        GList* files = g_list_append(nullptr, file);
        GError* error = nullptr;
        const gboolean opened = g_app_info_launch(editor, files, nullptr, &error);
        if (error != nullptr) {
            g_error_free(error);
        }
        g_list_free(files);
        g_object_unref(file);
        g_object_unref(editor);
        if (opened) {
            return true;
        }
    }
    Text command = EnvironmentValue("VISUAL");
    if (TextTrim(command).empty()) {
        command = EnvironmentValue("EDITOR");
    }
    std::vector<Text> words = SplitLaunchWords(command);
    if (words.empty()) {
        return false;
    }
    words.insert(words.begin(), {"x-terminal-emulator", "-e"});
    words.push_back(path);
    return SpawnDetached(words);
}

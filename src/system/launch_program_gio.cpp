#include "system/launch_program_gio.h"

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "system/launch_words.h"
#include "system/opener_choice.h"
#include "system/startable_program.h"

extern char** environ;

namespace {

Text EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? Text() : Text(value);
}

// The URI of `file`, which it takes over.
Text UriOfFile(GFile* file) {
    char* uri = g_file_get_uri(file);
    Text result = uri == nullptr ? Text() : Text(uri);
    g_free(uri);
    g_object_unref(file);
    return result;
}

// A URI for GIO: a text with a scheme ("https://...", "mailto:...") as it is, anything else
// as a path, relative to the current folder.
Text UriOfTarget(const Text& target) {
    char* scheme = g_uri_parse_scheme(target.c_str());
    if (scheme != nullptr) {
        g_free(scheme);
        return target;
    }
    return UriOfFile(g_file_new_for_commandline_arg(target.c_str()));
}

// Hands `uri` to `application`; true when it was started.
bool LaunchApplication(GAppInfo* application, const Text& uri) {
    GList* uris = g_list_append(nullptr, const_cast<char*>(uri.c_str()));
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_uris(application, uris, nullptr, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    g_list_free(uris);
    return launched != FALSE;
}

bool OpenWithDefaultApplication(const Text& uri) {
    GError* error = nullptr;
    const gboolean opened = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    return opened != FALSE;
}

// The data folders GIO reads desktop files from, in its order: the user's, then the system's.
std::vector<Text> DataFolders() {
    std::vector<Text> folders = {g_get_user_data_dir()};
    for (const gchar* const* folder = g_get_system_data_dirs(); *folder != nullptr; ++folder) {
        folders.emplace_back(*folder);
    }
    return folders;
}

bool IsContentTypeOf(const Text& type, const Text& supertype) {
    return g_content_type_is_a(type.c_str(), supertype.c_str()) != FALSE;
}

// Opens `uri` with the first application that starts of those whose desktop files list
// `contentType` or a type it belongs to, in the order HandlersOfType gives; false when none
// does. GIO reads the desktop files, the first of each id; their MimeType= lists are what
// mimeinfo.cache would have held.
bool OpenWithApplicationListing(const Text& contentType, const Text& uri) {
    GList* all = g_app_info_get_all();
    std::vector<InstalledApplication> applications;
    std::vector<GAppInfo*> infos;
    for (GList* item = all; item != nullptr; item = item->next) {
        if (!G_IS_DESKTOP_APP_INFO(item->data)) {
            continue;
        }
        GAppInfo* info = G_APP_INFO(item->data);
        const char* id = g_app_info_get_id(info);
        const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info));
        InstalledApplication application;
        application.DesktopId = id == nullptr ? Text() : Text(id);
        application.DesktopFile = file == nullptr ? Text() : Text(file);
        const char** types = g_app_info_get_supported_types(info);
        for (size_t i = 0; types != nullptr && types[i] != nullptr; ++i) {
            application.Types.emplace_back(types[i]);
        }
        applications.push_back(application);
        infos.push_back(info);
    }
    bool opened = false;
    for (const Text& handler :
         HandlersOfType(contentType, applications, DataFolders(), IsContentTypeOf)) {
        for (size_t i = 0; i < applications.size() && !opened; ++i) {
            if (applications[i].DesktopId == handler) {
                opened = LaunchApplication(infos[i], uri);
            }
        }
        if (opened) {
            break;
        }
    }
    g_list_free_full(all, g_object_unref);
    return opened;
}

// Starts the first of `commands` whose programs can all be started; false when none started.
bool StartFirstCommand(const std::vector<FallbackCommand>& commands) {
    for (const FallbackCommand& command : commands) {
        if (std::all_of(command.Programs.begin(), command.Programs.end(), IsStartableProgram) &&
            SpawnDetached(command.Words) == 0) {
            return true;
        }
    }
    return false;
}

// What the fallbacks go by for `uri`: the content type of a local file as GIO guesses it (from
// its name and its first bytes), or the scheme handler's type of any other address. A local
// file that cannot be looked at gives the system's reason instead.
void DescribeTarget(const Text& uri, LaunchReport& report) {
    GFile* file = g_file_new_for_uri(uri.c_str());
    if (g_file_is_native(file)) {
        char* path = g_file_get_path(file);
        struct stat facts {};
        if (path != nullptr && stat(path, &facts) != 0) {
            report.Reason = g_strerror(errno);
        } else {
            GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
            const char* type = info == nullptr ? nullptr : g_file_info_get_content_type(info);
            report.ContentType = type == nullptr ? Text() : Text(type);
            if (info != nullptr) {
                g_object_unref(info);
            }
        }
        g_free(path);
    } else {
        report.ContentType = SchemeHandlerType(uri);
    }
    g_object_unref(file);
}

}  // namespace

int SpawnDetached(const std::vector<Text>& words) {
    if (words.empty()) {
        return ENOENT;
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
    return failed;
}

LaunchReport OpenDocument(const Text& target) {
    LaunchReport report;
    const Text uri = UriOfTarget(target);
    if (!uri.empty() && OpenWithDefaultApplication(uri)) {
        return report;
    }
    report.Result = LaunchResult::NothingOpens;
    report.Target = target;
    if (uri.empty()) {
        return report;
    }
    DescribeTarget(uri, report);
    if (!report.Reason.empty()) {
        return report;
    }
    if (!report.ContentType.empty() && OpenWithApplicationListing(report.ContentType, uri)) {
        return LaunchReport();
    }
    const std::vector<FallbackCommand> browsers = BrowserCommands(EnvironmentValue("BROWSER"), uri);
    report.BrowsersTried = !browsers.empty();
    if (StartFirstCommand(browsers)) {
        return LaunchReport();
    }
    return report;
}

LaunchReport LaunchText(const Text& launchText) {
    const LinuxLaunch launch = DecideLinuxLaunch(launchText, IsStartableProgram);
    if (launch.StartsProgram) {
        LaunchReport report;
        const int error = SpawnDetached(launch.Words);
        if (error != 0) {
            report.Result = LaunchResult::ProgramFailed;
            report.Target = launch.Words[0];
            report.Reason = g_strerror(error);
        }
        return report;
    }
    if (launch.Document.empty()) {
        LaunchReport report;
        report.Result = LaunchResult::NothingToStart;
        return report;
    }
    return OpenDocument(launch.Document);
}

LaunchReport OpenTextFileForEditing(const Text& path) {
    const Text uri = UriOfFile(g_file_new_for_path(path.c_str()));
    GAppInfo* editor = g_app_info_get_default_for_type("text/plain", FALSE);
    if (editor != nullptr) {
        const bool opened = LaunchApplication(editor, uri);
        g_object_unref(editor);
        if (opened) {
            return LaunchReport();
        }
    }
    if (OpenWithApplicationListing("text/plain", uri) ||
        StartFirstCommand(
            EditorCommands(EnvironmentValue("VISUAL"), EnvironmentValue("EDITOR"), path))) {
        return LaunchReport();
    }
    LaunchReport report;
    report.Result = LaunchResult::NothingOpens;
    report.Target = path;
    report.ContentType = "text/plain";
    report.EditorsTried = true;
    return report;
}

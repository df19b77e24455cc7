#include "system/opener_choice.h"

#include <algorithm>
#include <tuple>

#include "system/launch_words.h"

namespace {

const char kAnyFile[] = "application/octet-stream";

// Content types and schemes are compared without regard to ASCII case.
Text AsciiLower(const Text& text) {
    Text lower = text;
    for (char& byte : lower) {
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return lower;
}

bool StartsWith(const Text& text, const Text& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The place of `desktopFile` among `dataFolders`: the index of the first whose "applications"
// folder holds it (in a subfolder too), dataFolders.size() when none does.
// "/usr/share/applications/a.desktop", {"/home/s/.local/share", "/usr/share/"} -> 1
size_t FolderRankOf(const Text& desktopFile, const std::vector<Text>& dataFolders) {
    for (size_t rank = 0; rank < dataFolders.size(); ++rank) {
        Text folder = dataFolders[rank];
        while (!folder.empty() && folder.back() == '/') {
            folder.pop_back();
        }
        if (!dataFolders[rank].empty() && StartsWith(desktopFile, folder + "/applications/")) {
            return rank;
        }
    }
    return dataFolders.size();
}

// The browsers tried after $BROWSER and x-www-browser: the free ones Debian packages, then the
// names other distributions give them, then the one most often installed from its maker.
const char* const kWellKnownBrowsers[] = {"firefox-esr", "firefox", "chromium", "chromium-browser",
                                          "google-chrome"};

// One word of a $BROWSER entry with "%s" made `address` and "%%" made '%'; `used` becomes true
// when it held "%s".
Text FillBrowserWord(const Text& word, const Text& address, bool& used) {
    Text filled;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == 's') {
            filled += address;
            used = true;
            ++i;
        } else if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') {
            filled += '%';
            ++i;
        } else {
            filled += word[i];
        }
    }
    return filled;
}

}  // namespace

std::vector<Text> HandlersOfType(const Text& contentType,
                                 const std::vector<InstalledApplication>& applications,
                                 const std::vector<Text>& dataFolders, const IsContentTypeA& isA) {
    const Text wanted = AsciiLower(contentType);
    if (wanted.empty()) {
        return {};
    }
    // The listed types that the content belongs to, other than its own.
    std::vector<Text> supertypes;
    for (const InstalledApplication& application : applications) {
        for (const Text& listed : application.Types) {
            const Text type = AsciiLower(listed);
            if (type != wanted && type != kAnyFile && isA(wanted, type) &&
                std::find(supertypes.begin(), supertypes.end(), type) == supertypes.end()) {
                supertypes.push_back(type);
            }
        }
    }
    // How near a listed type is: 0 for the content's own, else 1 and one more for each other
    // supertype that lies between (that belongs to it in turn); none for a type not wanted.
    const auto nearness = [&](const Text& type, size_t& rank) {
        if (type == wanted) {
            rank = 0;
            return true;
        }
        if (std::find(supertypes.begin(), supertypes.end(), type) == supertypes.end()) {
            return false;
        }
        rank = 1;
        for (const Text& other : supertypes) {
            if (other != type && isA(other, type)) {
                ++rank;
            }
        }
        return true;
    };

    struct Candidate {
        size_t Nearness;
        size_t Folder;
        Text DesktopId;
    };
    std::vector<Candidate> candidates;
    for (const InstalledApplication& application : applications) {
        bool listed = false;
        size_t best = 0;
        for (const Text& type : application.Types) {
            size_t rank = 0;
            if (nearness(AsciiLower(type), rank) && (!listed || rank < best)) {
                best = rank;
                listed = true;
            }
        }
        if (listed) {
            candidates.push_back(
                {best, FolderRankOf(application.DesktopFile, dataFolders), application.DesktopId});
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.Nearness, a.Folder, a.DesktopId) <
               std::tie(b.Nearness, b.Folder, b.DesktopId);
    });
    std::vector<Text> handlers;
    for (const Candidate& candidate : candidates) {
        handlers.push_back(candidate.DesktopId);
    }
    return handlers;
}

Text SchemeHandlerType(const Text& address) {
    // RFC 3986: a letter, then letters, digits, '+', '-' and '.', up to the ':'.
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    size_t end = 0;
    while (end < address.size() &&
           (isLetter(address[end]) ||
            (end > 0 && ((address[end] >= '0' && address[end] <= '9') || address[end] == '+' ||
                         address[end] == '-' || address[end] == '.')))) {
        ++end;
    }
    if (end == 0 || end >= address.size() || address[end] != ':') {
        return Text();
    }
    return "x-scheme-handler/" + AsciiLower(address.substr(0, end));
}

std::vector<FallbackCommand> BrowserCommands(const Text& browserVariable, const Text& address) {
    const Text type = SchemeHandlerType(address);
    if (type != "x-scheme-handler/http" && type != "x-scheme-handler/https") {
        return {};
    }
    std::vector<FallbackCommand> commands;
    size_t start = 0;
    while (start <= browserVariable.size()) {
        size_t end = browserVariable.find(':', start);
        if (end == Text::npos) {
            end = browserVariable.size();
        }
        const std::vector<Text> words =
            SplitLaunchWords(browserVariable.substr(start, end - start));
        if (!words.empty()) {
            FallbackCommand command;
            bool used = false;
            for (const Text& word : words) {
                command.Words.push_back(FillBrowserWord(word, address, used));
            }
            if (!used) {
                command.Words.push_back(address);
            }
            command.Programs = {command.Words[0]};
            commands.push_back(command);
        }
        start = end + 1;
    }
    commands.push_back({{"x-www-browser", address}, {"x-www-browser"}});
    for (const char* browser : kWellKnownBrowsers) {
        commands.push_back({{browser, address}, {browser}});
    }
    return commands;
}

std::vector<FallbackCommand> EditorCommands(const Text& visual, const Text& editor,
                                            const Text& path) {
    std::vector<FallbackCommand> commands;
    const std::vector<Text> words = SplitLaunchWords(TextTrim(visual).empty() ? editor : visual);
    if (!words.empty()) {
        FallbackCommand command;
        command.Words = {"x-terminal-emulator", "-e"};
        command.Words.insert(command.Words.end(), words.begin(), words.end());
        command.Words.push_back(path);
        command.Programs = {"x-terminal-emulator", words[0]};
        commands.push_back(command);
    }
    commands.push_back({{"x-terminal-emulator", "-e", "sensible-editor", path},
                        {"x-terminal-emulator", "sensible-editor"}});
    return commands;
}

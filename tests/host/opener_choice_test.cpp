/*
 * Checks how a program is picked to open a file or an address: which applications handle a content
 * type and in what order, which scheme type an address has, and which browser or editor commands
 * to fall back on. The type database is played by a small function passed in as an argument. A
 * scheme type is itself a content type that the handler search accepts. Fallback commands are
 * lists of words with the address or path already filled in, next to the programs named in them.
 */
#include "system/opener_choice.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<Text>;

// The content types of a made-up system: C headers are C sources, which are plain text, as is
// Markdown; "text/*" takes every text; application/octet-stream takes everything.
bool IsMadeUpTypeA(const Text& type, const Text& supertype) {
    // Each row links a type to one parent, and the loop below follows the links: text/x-chdr to
    // text/x-csrc to text/plain.
    const struct {
        const char* Type;
        const char* Parent;
    } parents[] = {
        {"text/x-chdr", "text/x-csrc"},
        {"text/x-csrc", "text/plain"},
        {"text/markdown", "text/plain"},
    };
    if (type == supertype || supertype == "application/octet-stream" ||
        (supertype == "text/*" && type.compare(0, 5, "text/") == 0)) {
        return true;
    }
    for (const auto& link : parents) {
        if (type == link.Type) {
            // The recursion ends because the links form no circle; a row that closed one would
            // keep it from returning when the supertype is not on the way.
            return IsMadeUpTypeA(link.Parent, supertype);
        }
    }
    return false;
}

// In order of preference, the user's own folder first. That one has no slash at the end and the
// others do, so both spellings have to match.
const std::vector<Text> kDataFolders = {"/home/sam/.local/share", "/usr/local/share/",
                                        "/usr/share/"};

// `folder` must end in '/', as the id is put straight after it to make the path of the desktop
// file.
InstalledApplication App(const Text& id, const Text& folder, const Words& types) {
    return {id, folder + id, types};
}

const Text kUser = "/home/sam/.local/share/applications/";
const Text kLocal = "/usr/local/share/applications/";
const Text kSystem = "/usr/share/applications/";

// Nearness of type outweighs the folder, and the folder outweighs the id. So z-cview in the system
// folder comes before a-editor in the user's, because z-cview lists text/x-csrc itself.
TEST(HandlersOfType, ItsOwnTypeFirstThenTheNearestTypeItBelongsToThenByFolderThenById) {
    const struct {
        const char* label;
        Text contentType;
        std::vector<InstalledApplication> applications;
        Words expected;
    } rows[] = {
        {"only applications that list the type or one it belongs to",
         "text/plain",
         {App("viewer.desktop", kSystem, {"image/png"}),
          App("mousepad.desktop", kSystem, {"text/plain"}),
          App("firefox.desktop", kSystem, {"text/html", "x-scheme-handler/https"})},
         {"mousepad.desktop"}},
        {"its own type before a type it belongs to, whatever the folder or id",
         "text/x-csrc",
         {App("a-editor.desktop", kUser, {"text/plain"}),
          App("z-cview.desktop", kSystem, {"text/x-csrc"})},
         {"z-cview.desktop", "a-editor.desktop"}},
        {"the nearer type it belongs to first, then the farther, then text/*",
         "text/x-chdr",
         {App("any-text.desktop", kSystem, {"text/*"}),
          App("a-plain.desktop", kSystem, {"text/plain"}),
          App("b-csrc.desktop", kSystem, {"text/x-csrc"})},
         {"b-csrc.desktop", "a-plain.desktop", "any-text.desktop"}},
        {"an application counts once, by the nearest type it lists",
         "text/x-csrc",
         {App("b-both.desktop", kSystem, {"text/plain", "text/x-csrc"}),
          App("a-plain.desktop", kSystem, {"text/plain"})},
         {"b-both.desktop", "a-plain.desktop"}},
        {"application/octet-stream takes no file of another type",
         "image/png",
         {App("hexed.desktop", kSystem, {"application/octet-stream"}),
          App("mousepad.desktop", kSystem, {"text/plain"})},
         {}},
        {"application/octet-stream takes a file of that type",
         "application/octet-stream",
         {App("hexed.desktop", kSystem, {"application/octet-stream"})},
         {"hexed.desktop"}},
        {"the user's folder, then the system's folders in their order",
         "text/plain",
         {App("a-sys.desktop", kSystem, {"text/plain"}),
          App("b-local.desktop", kLocal, {"text/plain"}),
          App("c-user.desktop", kUser, {"text/plain"})},
         {"c-user.desktop", "b-local.desktop", "a-sys.desktop"}},
        {"a subfolder of applications/ is the folder's",
         "text/plain",
         {App("b-sys.desktop", kSystem, {"text/plain"}),
          App("kde-a.desktop", kLocal + "kde/", {"text/plain"})},
         {"kde-a.desktop", "b-sys.desktop"}},
        {"a desktop file outside every data folder comes last",
         "text/plain",
         {App("a-elsewhere.desktop", "/opt/share/applications/", {"text/plain"}),
          App("b-lookalike.desktop", "/usr/share-extra/applications/", {"text/plain"}),
          App("c-sys.desktop", kSystem, {"text/plain"})},
         {"c-sys.desktop", "a-elsewhere.desktop", "b-lookalike.desktop"}},
        {"in one folder by id",
         "text/plain",
         {App("mousepad.desktop", kSystem, {"text/plain"}),
          App("gedit.desktop", kSystem, {"text/plain"})},
         {"gedit.desktop", "mousepad.desktop"}},
        {"types are compared without regard to case",
         "Text/Plain",
         {App("mousepad.desktop", kSystem, {"TEXT/PLAIN"})},
         {"mousepad.desktop"}},
        {"a scheme handler",
         "x-scheme-handler/https",
         {App("firefox.desktop", kSystem, {"text/html", "x-scheme-handler/https"}),
          App("mousepad.desktop", kSystem, {"text/plain"})},
         {"firefox.desktop"}},
        {"no type, no handler", "", {App("any.desktop", kSystem, {"text/*", ""})}, {}},
    };
    for (const auto& row : rows) {
        // IsMadeUpTypeA answers only yes or no, so nearness has to come from how the listed types
        // relate: text/x-csrc is a text/plain and not the other way round, which puts it nearer to
        // text/x-chdr. It also says yes to application/octet-stream for image/png, yet that row
        // expects no handler, so the search has to pass over that supertype unless it is the type
        // asked for.
        EXPECT_EQ(HandlersOfType(row.contentType, row.applications, kDataFolders, IsMadeUpTypeA),
                  row.expected)
            << row.label;
    }
}

TEST(SchemeHandlerType, IsTheLowercaseSchemeOfATextThatBeginsWithOne) {
    const struct {
        Text address;
        Text expected;
    } rows[] = {
        {"https://www.debian.org/", "x-scheme-handler/https"},
        {"HTTP://www.debian.org/", "x-scheme-handler/http"},
        {"mailto:sam@example.org", "x-scheme-handler/mailto"},
        {"svn+ssh://host/repo", "x-scheme-handler/svn+ssh"},
        {"/home/sam/a:b.txt", ""},
        {"notes.txt", ""},
        {"www.debian.org/about", ""},
        {"my notes: monday", ""},
        {"1http://x", ""},
        {":x", ""},
        {"https", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SchemeHandlerType(row.address), row.expected) << row.address;
    }
}

// The browsers tried after $BROWSER's, each with the address.
std::vector<Words> BrowsersAfterTheVariable(const Text& address) {
    std::vector<Words> commands;
    for (const char* browser : {"x-www-browser", "firefox-esr", "firefox", "chromium",
                                "chromium-browser", "google-chrome"}) {
        commands.push_back({browser, address});
    }
    return commands;
}

// The variable is split at colons into entries and each entry into words. An entry without %s gets
// the address as its last word, so "links -g" becomes links, -g, address; one with %s gets it only
// there. "%d" is no placeholder, so "b %d" still has the address added.
TEST(BrowserCommands, TheVariablesEntriesThenXWwwBrowserThenBrowsersByName) {
    const Text url = "https://www.debian.org/";
    const struct {
        const char* label;
        Text browserVariable;
        Text address;
        std::vector<Words> fromTheVariable;
    } rows[] = {
        {"no variable", "", url, {}},
        {"each entry, the address last", "w3m:links -g", url, {{"w3m", url}, {"links", "-g", url}}},
        {"%s stands for the address, in a word too",
         "b --url=%s --new",
         url,
         {{"b", "--url=" + url, "--new"}}},
        {"%% is a percent sign", "b --title=100%% %s", url, {{"b", "--title=100%", url}}},
        {"every %s", "b %s %s", url, {{"b", url, url}}},
        {"a % before anything else stays", "b %d", url, {{"b", "%d", url}}},
        {"a %s in the address is not filled again",
         "b %s",
         "http://x.org/?q=%s",
         {{"b", "http://x.org/?q=%s"}}},
        {"blank entries are passed over", ": :firefox::", url, {{"firefox", url}}},
        {"a quoted word keeps its blanks",
         "\"/opt/my browser/run\" --new",
         url,
         {{"/opt/my browser/run", "--new", url}}},
        {"http as well, in any case", "b", "HTTP://x.org/", {{"b", "HTTP://x.org/"}}},
    };
    for (const auto& row : rows) {
        // The fixed browsers follow in every row, even where the variable names one, so a row
        // lists only what the variable adds.
        std::vector<Words> expected = row.fromTheVariable;
        for (const Words& command : BrowsersAfterTheVariable(row.address)) {
            expected.push_back(command);
        }
        const std::vector<FallbackCommand> commands =
            BrowserCommands(row.browserVariable, row.address);
        std::vector<Words> words;
        for (const FallbackCommand& command : commands) {
            words.push_back(command.Words);
            // Programs holds just the first word here, as a browser is run directly; the editor
            // commands name a terminal as well.
            EXPECT_EQ(command.Programs, Words{command.Words[0]}) << row.label;
        }
        EXPECT_EQ(words, expected) << row.label;
    }
}

TEST(BrowserCommands, NoneForAnythingButAWebAddress) {
    for (const Text address : {"mailto:sam@example.org", "file:///home/sam/page.html",
                               "/home/sam/page.html", "www.debian.org", ""}) {
        EXPECT_TRUE(BrowserCommands("firefox", address).empty()) << address;
    }
}

// The editor runs inside a terminal, so Programs lists two names, the terminal and the editor,
// while options such as -w go into Words alone. A variable that holds only blanks counts as unset,
// which is how "nano -w" is reached past a VISUAL of two spaces.
TEST(EditorCommands, VisualOrElseEditorThenSensibleEditorEachInATerminal) {
    const Text path = "/home/sam/.config/quickpick/default.pop";
    // Closes the list in each row, also when VISUAL or EDITOR has given an editor.
    const FallbackCommand sensible = {{"x-terminal-emulator", "-e", "sensible-editor", path},
                                      {"x-terminal-emulator", "sensible-editor"}};
    const struct {
        const char* label;
        Text visual;
        Text editor;
        std::vector<FallbackCommand> expected;
    } rows[] = {
        {"VISUAL before EDITOR",
         "vim",
         "nano",
         {{{"x-terminal-emulator", "-e", "vim", path}, {"x-terminal-emulator", "vim"}}, sensible}},
        {"EDITOR when VISUAL is blank, with its words",
         "  ",
         "nano -w",
         {{{"x-terminal-emulator", "-e", "nano", "-w", path}, {"x-terminal-emulator", "nano"}},
          sensible}},
        {"a quoted editor path",
         "\"/opt/my ed/ed\" -x",
         "",
         {{{"x-terminal-emulator", "-e", "/opt/my ed/ed", "-x", path},
           {"x-terminal-emulator", "/opt/my ed/ed"}},
          sensible}},
        {"neither: sensible-editor alone", "", " ", {sensible}},
    };
    for (const auto& row : rows) {
        const std::vector<FallbackCommand> commands = EditorCommands(row.visual, row.editor, path);
        // Stops the test on a wrong count, since the loop below uses one index for both lists.
        ASSERT_EQ(commands.size(), row.expected.size()) << row.label;
        for (size_t i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i].Words, row.expected[i].Words) << row.label;
            EXPECT_EQ(commands[i].Programs, row.expected[i].Programs) << row.label;
        }
    }
}

}  // namespace

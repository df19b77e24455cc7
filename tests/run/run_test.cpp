// The launch sequence over a desktop made up for the test: every desktop function of
// launcher/desktop.h is defined here, answers from the row's script and notes the call, so that
// each row compares the whole conversation of one run with the desktop.
#include "launcher/run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "launcher/desktop.h"

namespace {

const WindowHandle kTarget = 16;
const WindowHandle kOwner = 32;

// What the made-up desktop answers, and the calls it was asked, one line each.
struct FakeDesktop {
    bool claimed = true;
    bool pointerRead = true;
    ScreenPoint pointer{5, 7};
    WindowHandle front = kTarget;
    WindowHandle owner = kOwner;
    Text folder = "c:\\q\\";
    std::vector<Text> names{"notepad", "default"};
    std::map<Text, int64_t> sizes;       // a path missing here does not exist
    std::map<Text, MenuLineList> files;  // the paths that can be read, and their lines
    int chosen = 0;
    bool keysTaken = true;
    std::vector<std::string> calls;
};

FakeDesktop Desk;

void Note(const std::string& call) {
    Desk.calls.push_back(call);
}

}  // namespace

bool ClaimSingleInstance(const Text& name) {
    Note("claim " + name);
    return Desk.claimed;
}

void ReleaseSingleInstance() {
    Note("release");
}

bool ReadPointerPosition(ScreenPoint& where) {
    Note("pointer");
    if (Desk.pointerRead) {
        where = Desk.pointer;
    }
    return Desk.pointerRead;
}

WindowHandle WindowInFront() {
    Note("front");
    return Desk.front;
}

WindowHandle OpenMenuOwner(const Text& title) {
    Note("open owner " + title);
    return Desk.owner;
}

void CloseMenuOwner(WindowHandle owner) {
    Note("close owner " + std::to_string(owner));
}

Text MenuFolder(WindowHandle owner) {
    Note("folder of " + std::to_string(owner));
    return Desk.folder;
}

std::vector<Text> MenuNameCandidates(WindowHandle target) {
    Note("names for " + std::to_string(target));
    return Desk.names;
}

int64_t QueryMenuPathSize(const Text& path) {
    Note("size " + path);
    const auto found = Desk.sizes.find(path);
    return found == Desk.sizes.end() ? -1 : found->second;
}

bool LoadMenuFile(const Text& path, MenuLineList& lines) {
    Note("read " + path);
    const auto found = Desk.files.find(path);
    if (found == Desk.files.end()) {
        lines.clear();
        return false;
    }
    lines = found->second;
    return true;
}

int PresentMenu(const AppContext& run) {
    Note("menu of " + std::to_string(run.Menu.size()) + " at " + std::to_string(run.AnchorPoint.X) +
         "," + std::to_string(run.AnchorPoint.Y) + " from " + std::to_string(run.TargetWindow) +
         " to " + std::to_string(run.OwnerWindow));
    return Desk.chosen;
}

void ReturnFrontTo(WindowHandle target) {
    Note("front back to " + std::to_string(target));
}

bool SendKeysTo(WindowHandle target, const Text& script) {
    Note("keys " + script + " to " + std::to_string(target));
    return Desk.keysTaken;
}

bool StartProgram(const Text& file, const Text& parameters) {
    Note("start " + file + "|" + parameters);
    return true;
}

bool OpenMenuFileForEditing(const MenuAction& edit) {
    Note("edit " + edit.Parameters + " with " + edit.File);
    return true;
}

void TellUser(const Text& caption, const Text& text) {
    Note("tell " + caption + ": " + text);
}

namespace {

const char kApp[] = "c:\\q\\notepad.pop";
const char kDefault[] = "c:\\q\\default.pop";

// The calls every run makes that gets as far as reading a menu file.
std::vector<std::string> UpToTheRead(std::vector<std::string> rest) {
    std::vector<std::string> calls = {"claim Quickpick",      "pointer",      "front",
                                      "open owner Quickpick", "names for 16", "folder of 32"};
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
}

// The desktop of a run over notepad with notepad.pop holding `lines`, the item at `chosen`
// picked.
FakeDesktop OverNotepad(MenuLineList lines, int chosen) {
    FakeDesktop desk;
    desk.sizes[kApp] = 100;
    desk.files[kApp] = lines;
    desk.chosen = chosen;
    return desk;
}

struct RunRow {
    const char* what;
    FakeDesktop desk;
    std::vector<std::string> calls;
};

std::vector<RunRow> RunRows() {
    std::vector<RunRow> rows;
    {
        FakeDesktop desk;
        desk.claimed = false;
        rows.push_back({"another run holds the claim", desk, {"claim Quickpick"}});
    }
    {
        FakeDesktop desk;
        desk.owner = 0;
        rows.push_back({"no owner window",
                        desk,
                        {"claim Quickpick", "pointer", "front", "open owner Quickpick"}});
    }
    {
        FakeDesktop desk;
        desk.files[kDefault] = {"A=a", "B=b"};
        rows.push_back({"no menu of its own: the default one, dismissed", desk,
                        UpToTheRead({std::string("size ") + kApp, std::string("read ") + kDefault,
                                     "menu of 2 at 5,7 from 16 to 32", "front back to 16",
                                     "close owner 32"})});
    }
    {
        FakeDesktop desk;
        desk.sizes[kApp] = -2;
        desk.files[kDefault] = {"A=a"};
        rows.push_back({"a folder of the app's name: not read, and no fallback", desk,
                        UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                                     "tell Information: File Not Found Error", "close owner 32"})});
    }
    {
        FakeDesktop desk;
        rows.push_back({"no menu file at all", desk,
                        UpToTheRead({std::string("size ") + kApp, std::string("read ") + kDefault,
                                     "tell Information: File Not Found Error", "close owner 32"})});
    }
    rows.push_back({"keys picked", OverNotepad({"---", "Hi=hello"}, 2),
                    UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                                 "menu of 2 at 5,7 from 16 to 32", "keys hello to 16", "release",
                                 "close owner 32"})});
    {
        FakeDesktop desk = OverNotepad({"Hi=hello"}, 1);
        desk.keysTaken = false;
        rows.push_back(
            {"keys refused", desk,
             UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                          "menu of 1 at 5,7 from 16 to 32", "keys hello to 16", "release",
                          "tell Error: No Keystroke Sent!!!", "close owner 32"})});
    }
    rows.push_back({"a program picked", OverNotepad({"Run=\"c:\\a.exe -x\""}, 1),
                    UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                                 "menu of 1 at 5,7 from 16 to 32", "release", "start c:\\a.exe| -x",
                                 "close owner 32"})});
    rows.push_back(
        {"pop-edit picked", OverNotepad({"pop-edit"}, 1),
         UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                      "menu of 1 at 5,7 from 16 to 32", "release",
                      std::string("edit ") + kApp + " with notepad.exe", "close owner 32"})});
    {
        FakeDesktop desk = OverNotepad({"Hi=hello"}, 1);
        desk.pointerRead = false;
        desk.front = 0;
        rows.push_back(
            {"no pointer and no window in front: at (0, 0), keys to no window",
             desk,
             {"claim Quickpick", "pointer", "front", "open owner Quickpick", "names for 0",
              "folder of 32", std::string("size ") + kApp, std::string("read ") + kApp,
              "menu of 1 at 0,0 from 0 to 32", "keys hello to 0", "release", "close owner 32"}});
    }
    {
        FakeDesktop desk = OverNotepad({"Hi=hello"}, 0);
        desk.front = 0;
        rows.push_back(
            {"dismissed with no window in front: nothing to give the front back to",
             desk,
             {"claim Quickpick", "pointer", "front", "open owner Quickpick", "names for 0",
              "folder of 32", std::string("size ") + kApp, std::string("read ") + kApp,
              "menu of 1 at 5,7 from 0 to 32", "close owner 32"}});
    }
    return rows;
}

TEST(RunQuickpick, AsksTheDesktopInOneOrderForEveryWayThroughARun) {
    for (const RunRow& row : RunRows()) {
        SCOPED_TRACE(row.what);
        Desk = row.desk;
        App = AppContext();
        RunQuickpick();
        const std::vector<std::string>& calls = Desk.calls;
        for (size_t i = 0; i < calls.size() || i < row.calls.size(); ++i) {
            EXPECT_EQ(i < calls.size() ? calls[i] : "(none)",
                      i < row.calls.size() ? row.calls[i] : "(none)")
                << "call " << i + 1;
        }
    }
}

// What the record holds once the run is over: the choice of menu file and the chosen line.
TEST(RunQuickpick, RecordsTheMenuFileChosenAndTheItemPicked) {
    const struct {
        const char* what;
        FakeDesktop desk;
        Text appName;
        Text path;
        size_t lines;
        int commandId;
    } rows[] = {
        {"its own menu", OverNotepad({"A=a", "B=b"}, 2), "notepad", kApp, 2, 2},
        {"the default menu",
         [] {
             FakeDesktop desk;
             desk.files[kDefault] = {"A=a"};
             return desk;
         }(),
         "default", kDefault, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Desk = row.desk;
        App = AppContext();
        RunQuickpick();
        EXPECT_EQ(App.AppName, row.appName);
        EXPECT_EQ(App.MenuFilePath, row.path);
        EXPECT_EQ(App.ProgramDir, "c:\\q\\");
        EXPECT_EQ(App.MenuLines.size(), row.lines);
        EXPECT_EQ(App.Menu.size(), row.lines);
        EXPECT_EQ(App.CommandId, row.commandId);
        EXPECT_EQ(App.TargetWindow, kTarget);
        EXPECT_EQ(App.OwnerWindow, kOwner);
    }
}

}  // namespace

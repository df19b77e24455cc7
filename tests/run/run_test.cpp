// The launch sequence over a desktop made up for the test: one more Desktop (launcher/desktop.h)
// that answers from the row's script and notes every call.
#include "launcher/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "launcher/desktop.h"
#include "launcher/menu_keeping_desktop.h"
#include "launcher/run_menu_action.h"

namespace {

// Two different handles, neither of them 0, so that the notes tell the target (16) from the owner
// (32). In the rows below 0 stands for no window.
const WindowHandle kTarget = 16;
const WindowHandle kOwner = 32;

// A desktop that answers from its script and notes every call it is asked, one line each, so
// that each row compares the whole conversation of one run with the desktop. Its claim behaves
// like a real one: taken once, refused while held, free again once released.
struct DeskScript {
    // Refuses the claim as if another process held it, while Held stays false.
    bool claimedElsewhere = false;
    bool pointerRead = true;
    ScreenPoint pointer{5, 7};
    WindowHandle front = kTarget;
    WindowHandle owner = kOwner;
    Text folder = "c:\\q\\";
    // Candidates in the order they are tried. The rows expect a size query for the first and a
    // plain read for the last.
    std::vector<Text> names{"notepad", "default"};
    std::map<Text, int64_t> sizes;       // a path missing here does not exist
    // Kept apart from the sizes, so a path can exist and still fail to read, or be readable with
    // no size given.
    std::map<Text, MenuLineList> files;  // the paths that can be read, and their lines
    // Counts from 1 over the menu's items, separators included; 0 is a menu dismissed without a
    // pick.
    int chosen = 0;
    bool keysTaken = true;
};

// Each override notes its call before it answers, so refused and failed calls are in the
// transcript too. Script and Calls are public because tests change the answers and clear the notes
// between two runs on one desktop.
class FakeDesktop final : public Desktop {
  public:
    explicit FakeDesktop(DeskScript script) : Script(std::move(script)) {}

    DeskScript Script;
    bool Held = false;
    std::vector<std::string> Calls;

    bool ClaimSingleInstance(const Text& name) override {
        Note("claim " + name);
        if (Held || Script.claimedElsewhere) {
            return false;
        }
        Held = true;
        return true;
    }
    // A second release changes nothing but the notes. Rows where an item is picked expect two: one
    // beside the action, one at the end of the run.
    void ReleaseSingleInstance() override {
        Note("release");
        Held = false;
    }
    // A failed read leaves the position untouched, so the menu opens at whatever position the run
    // started with.
    bool ReadPointerPosition(ScreenPoint& where) override {
        Note("pointer");
        if (Script.pointerRead) {
            where = Script.pointer;
        }
        return Script.pointerRead;
    }
    WindowHandle WindowInFront() override {
        Note("front");
        return Script.front;
    }
    WindowHandle OpenMenuOwner(const Text& title) override {
        Note("open owner " + title);
        return Script.owner;
    }
    void CloseMenuOwner(WindowHandle owner) override {
        Note("close owner " + std::to_string(owner));
    }
    Text MenuFolder(WindowHandle owner) override {
        Note("folder of " + std::to_string(owner));
        return Script.folder;
    }
    std::vector<Text> MenuNameCandidates(WindowHandle target) override {
        Note("names for " + std::to_string(target));
        return Script.names;
    }
    // A path without a scripted size answers -1, which sends the run on to the next candidate.
    int64_t QueryMenuPathSize(const Text& path) override {
        Note("size " + path);
        const auto found = Script.sizes.find(path);
        return found == Script.sizes.end() ? -1 : found->second;
    }
    // On failure the list is emptied, so no lines from before the call are left in it.
    bool LoadMenuFile(const Text& path, MenuLineList& lines) override {
        Note("read " + path);
        const auto found = Script.files.find(path);
        if (found == Script.files.end()) {
            lines.clear();
            return false;
        }
        lines = found->second;
        return true;
    }
    // Writes down what the run has put in its record by the time the menu opens, so a wrong item
    // count, position or handle shows up as a wrong line in the row.
    int PresentMenu(const AppContext& run) override {
        Note("menu of " + std::to_string(run.Menu.size()) + " at " +
             std::to_string(run.AnchorPoint.X) + "," + std::to_string(run.AnchorPoint.Y) +
             " from " + std::to_string(run.TargetWindow) + " to " +
             std::to_string(run.OwnerWindow));
        return Script.chosen;
    }
    void ReturnFrontTo(WindowHandle target) override {
        Note("front back to " + std::to_string(target));
    }
    bool SendKeysTo(WindowHandle target, const Text& script) override {
        Note("keys " + script + " to " + std::to_string(target));
        return Script.keysTaken;
    }
    // The bar marks where the command was split: "c:\a.exe -x" is expected as the file "c:\a.exe"
    // and the parameters " -x", with the leading space kept.
    bool StartProgram(const Text& file, const Text& parameters) override {
        Note("start " + file + "|" + parameters);
        return true;
    }
    bool OpenMenuFileForEditing(const MenuAction& edit) override {
        Note("edit " + edit.Parameters + " with " + edit.File);
        return true;
    }
    void TellUser(const Text& caption, const Text& text) override {
        Note("tell " + caption + ": " + text);
    }

  private:
    void Note(const std::string& call) { Calls.push_back(call); }
};

// Menu folder, candidate name and ".pop" joined, as the run is expected to build them from the
// script's default folder and names.
const char kApp[] = "c:\\q\\notepad.pop";
const char kDefault[] = "c:\\q\\default.pop";

// The calls every run makes that gets as far as reading a menu file.
std::vector<std::string> UpToTheRead(std::vector<std::string> rest) {
    // Fits only scripts with the default handles, 16 in front and 32 as owner. Rows without one of
    // these windows write their lists out in full.
    std::vector<std::string> calls = {"claim Quickpick",      "pointer",      "front",
                                      "open owner Quickpick", "names for 16", "folder of 32"};
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
}

// The desktop of a run over notepad with notepad.pop holding `lines`, the item at `chosen`
// picked.
DeskScript OverNotepad(MenuLineList lines, int chosen) {
    DeskScript desk;
    // The number only says that the path exists; nothing ties it to the lines.
    desk.sizes[kApp] = 100;
    desk.files[kApp] = lines;
    desk.chosen = chosen;
    return desk;
}

// The calls are the full list and not a selection, so a call too many fails a row just as a
// missing one does.
struct RunRow {
    const char* what;
    DeskScript desk;
    std::vector<std::string> calls;
};

std::vector<RunRow> RunRows() {
    std::vector<RunRow> rows;
    {
        // Refused at its first call, the run holds nothing to give back, so not even a release is
        // expected.
        DeskScript desk;
        desk.claimedElsewhere = true;
        rows.push_back({"another run holds the claim", desk, {"claim Quickpick"}});
    }
    {
        // The claim is held by now and has to be released, but there is no owner window to close.
        DeskScript desk;
        desk.owner = 0;
        rows.push_back(
            {"no owner window",
             desk,
             {"claim Quickpick", "pointer", "front", "open owner Quickpick", "release"}});
    }
    {
        // With no size scripted for notepad.pop the query answers -1, and the run moves on to
        // default.pop, which it reads without asking for its size. The pick is 0, so the front
        // goes back to window 16.
        DeskScript desk;
        desk.files[kDefault] = {"A=a", "B=b"};
        rows.push_back({"no menu of its own: the default one, dismissed", desk,
                        UpToTheRead({std::string("size ") + kApp, std::string("read ") + kDefault,
                                     "menu of 2 at 5,7 from 16 to 32", "front back to 16",
                                     "close owner 32", "release"})});
    }
    {
        // -2 is not the -1 that moves the run on. It settles on notepad.pop, whose read then
        // fails, and default.pop stays unread although it could be read.
        DeskScript desk;
        desk.sizes[kApp] = -2;
        desk.files[kDefault] = {"A=a"};
        rows.push_back(
            {"a folder of the app's name: not read, and no fallback", desk,
             UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                          "tell Information: File Not Found Error", "close owner 32", "release"})});
    }
    {
        // The last candidate is read even though it does not exist, so the failed read is what
        // leads to the message. The owner window and the claim are given back all the same.
        DeskScript desk;
        rows.push_back(
            {"no menu file at all", desk,
             UpToTheRead({std::string("size ") + kApp, std::string("read ") + kDefault,
                          "tell Information: File Not Found Error", "close owner 32", "release"})});
    }
    // The separator is item 1, so 2 picks "Hi=hello" and the text after the equals sign is typed.
    // The claim is let go once the keys are sent, and again when the run ends.
    rows.push_back({"keys picked", OverNotepad({"---", "Hi=hello"}, 2),
                    UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                                 "menu of 2 at 5,7 from 16 to 32", "keys hello to 16", "release",
                                 "close owner 32", "release"})});
    {
        // The user is told after the first release, so the claim is already free by then, and
        // before the owner window closes.
        DeskScript desk = OverNotepad({"Hi=hello"}, 1);
        desk.keysTaken = false;
        rows.push_back(
            {"keys refused", desk,
             UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                          "menu of 1 at 5,7 from 16 to 32", "keys hello to 16", "release",
                          "tell Error: No Keystroke Sent!!!", "close owner 32", "release"})});
    }
    // Here the release comes before the action, where keys go out ahead of it, so the claim is
    // free by the time the program starts.
    rows.push_back({"a program picked", OverNotepad({"Run=\"c:\\a.exe -x\""}, 1),
                    UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                                 "menu of 1 at 5,7 from 16 to 32", "release", "start c:\\a.exe| -x",
                                 "close owner 32", "release"})});
    // A line without an equals sign. The file handed to the editor is the one this menu was read
    // from.
    rows.push_back({"pop-edit picked", OverNotepad({"pop-edit"}, 1),
                    UpToTheRead({std::string("size ") + kApp, std::string("read ") + kApp,
                                 "menu of 1 at 5,7 from 16 to 32", "release",
                                 std::string("edit ") + kApp + " with notepad.exe",
                                 "close owner 32", "release"})});
    {
        // The scripted 5,7 is not handed over when the read fails, so the expected 0,0 comes from
        // the run's own record. A target of 0 does not end the run: names are still asked for and
        // the keys still sent.
        DeskScript desk = OverNotepad({"Hi=hello"}, 1);
        desk.pointerRead = false;
        desk.front = 0;
        rows.push_back({"no pointer and no window in front: at (0, 0), keys to no window",
                        desk,
                        {"claim Quickpick", "pointer", "front", "open owner Quickpick",
                         "names for 0", "folder of 32", std::string("size ") + kApp,
                         std::string("read ") + kApp, "menu of 1 at 0,0 from 0 to 32",
                         "keys hello to 0", "release", "close owner 32", "release"}});
    }
    {
        // Compare the dismissed default menu above, which expects "front back to 16". With a
        // target of 0 that call must be left out, and the run goes straight to closing the owner.
        DeskScript desk = OverNotepad({"Hi=hello"}, 0);
        desk.front = 0;
        rows.push_back(
            {"dismissed with no window in front: nothing to give the front back to",
             desk,
             {"claim Quickpick", "pointer", "front", "open owner Quickpick", "names for 0",
              "folder of 32", std::string("size ") + kApp, std::string("read ") + kApp,
              "menu of 1 at 5,7 from 0 to 32", "close owner 32", "release"}});
    }
    return rows;
}

TEST(RunQuickpick, AsksTheDesktopInOneOrderForEveryWayThroughARun) {
    for (const RunRow& row : RunRows()) {
        SCOPED_TRACE(row.what);
        FakeDesktop desktop(row.desk);
        AppContext run;
        RunQuickpick(desktop, run);
        const std::vector<std::string>& calls = desktop.Calls;
        // Goes to the end of the longer list and puts "(none)" on the side that has run out. With
        // 6 calls made and 8 expected, calls 7 and 8 each fail under their own number.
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
        DeskScript desk;
        // The candidate whose menu was taken, so "default" when notepad has no menu of its own.
        Text appName;
        Text path;
        // Checked against both the lines read and the items built from them, since each line in
        // these rows makes one item.
        size_t lines;
        int commandId;
    } rows[] = {
        {"its own menu", OverNotepad({"A=a", "B=b"}, 2), "notepad", kApp, 2, 2},
        {"the default menu",
         [] {
             // No size is set for notepad.pop, so it is passed over, and the pick stays 0, which
             // is the command id the row expects.
             DeskScript desk;
             desk.files[kDefault] = {"A=a"};
             return desk;
         }(),
         "default", kDefault, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FakeDesktop desktop(row.desk);
        AppContext run;
        RunQuickpick(desktop, run);
        EXPECT_EQ(run.AppName, row.appName);
        EXPECT_EQ(run.MenuFilePath, row.path);
        EXPECT_EQ(run.ProgramDir, "c:\\q\\");
        EXPECT_EQ(run.MenuLines.size(), row.lines);
        EXPECT_EQ(run.Menu.size(), row.lines);
        EXPECT_EQ(run.CommandId, row.commandId);
        EXPECT_EQ(run.TargetWindow, kTarget);
        EXPECT_EQ(run.OwnerWindow, kOwner);
    }
}

// A process that stays up runs the sequence again and again on one desktop: each run takes the
// claim afresh and gives it back, and nothing of one run's record reaches the next.
TEST(RunQuickpick, RunsAgainOnTheSameDesktopWithAFreshRecord) {
    // Both menus can be read from the start, so the first run gets notepad.pop by the order of the
    // candidates and not for want of another.
    DeskScript script = OverNotepad({"A=a", "B=b"}, 2);
    script.files[kDefault] = {"D=d"};
    FakeDesktop desktop(script);

    AppContext first;
    RunQuickpick(desktop, first);
    EXPECT_FALSE(desktop.Held) << "the claim outlived the first run";
    EXPECT_EQ(first.CommandId, 2);

    // The application's menu is gone by the second shortcut; the default one serves.
    desktop.Script.sizes.erase(kApp);
    // The missing size is what sends the run to the default menu. With the lines gone too, a
    // mistaken read of notepad.pop could not succeed.
    desktop.Script.files.erase(kApp);
    // The default menu has a single item, so the first run's pick of 2 would lie past its end.
    desktop.Script.chosen = 1;
    // Without this the checks on the first call and on the typed keys would also look at the first
    // run's notes.
    desktop.Calls.clear();
    AppContext second;
    RunQuickpick(desktop, second);
    EXPECT_EQ(second.MenuFilePath, kDefault);
    EXPECT_EQ(second.MenuLines, MenuLineList{"D=d"});
    EXPECT_EQ(second.CommandId, 1);
    EXPECT_EQ(desktop.Calls.front(), "claim Quickpick");
    EXPECT_EQ(desktop.Calls.back(), "release");
    EXPECT_NE(std::find(desktop.Calls.begin(), desktop.Calls.end(), "keys d to 16"),
              desktop.Calls.end())
        << "the second run typed its own pick";
    EXPECT_FALSE(desktop.Held);
}

// While a run holds the claim, a second start on the same desktop ends at once without asking
// anything else (a second shortcut while the menu is open).
TEST(RunQuickpick, ASecondStartWhileTheClaimIsHeldDoesNothing) {
    FakeDesktop desktop(OverNotepad({"A=a"}, 1));
    // The test plays the run that came first by taking the claim itself. Its note is cleared next,
    // so only the second start's calls are compared.
    ASSERT_TRUE(desktop.ClaimSingleInstance(kProgramName));
    desktop.Calls.clear();
    AppContext run;
    RunQuickpick(desktop, run);
    EXPECT_EQ(desktop.Calls, std::vector<std::string>{"claim Quickpick"});
    EXPECT_TRUE(desktop.Held) << "the holder's claim was taken from it";
}

// A resident's runs over the desktop that keeps read menus: the file is read again only when
// its stamp changed, and a file that could not be read is never kept.
TEST(RunQuickpick, OverTheKeepingDesktopReadsAMenuFileAgainOnlyWhenItChanged) {
    // A pick of 0 dismisses every menu, so no keys or programs come into these runs.
    FakeDesktop inner(OverNotepad({"A=a"}, 0));
    // Stands in for the file system's stamps. It is declared before the desktop because the lambda
    // below holds a reference to it.
    std::map<Text, FileStamp> stamps;
    // Indexing creates the entry, so the first lookup already finds a stamp.
    stamps[kApp].Inode = 1;
    // The stamps are looked up by reference, so a row's change is seen by the next run. The second
    // function returns the same number each time, far above the 5 and 6 the rows use as
    // modification times, so between runs only the stamps and the script differ.
    MenuKeepingDesktop desktop(inner, FileFacts{[&stamps](const Text& path, FileStamp& stamp) {
                                                    const auto found = stamps.find(path);
                                                    if (found == stamps.end()) {
                                                        return false;
                                                    }
                                                    stamp = found->second;
                                                    return true;
                                                },
                                                [] { return int64_t{1} << 62; }});
    // Clearing the notes and starting with a new record ties both results to this run alone.
    const auto run = [&desktop, &inner] {
        inner.Calls.clear();
        AppContext context;
        RunQuickpick(desktop, context);
        // The notes belong to the inner desktop, so a menu served from what the outer one keeps
        // leaves no "read" line here.
        const bool read = std::find(inner.Calls.begin(), inner.Calls.end(),
                                    std::string("read ") + kApp) != inner.Calls.end();
        return std::make_pair(read, context.MenuLines);
    };
    const struct {
        const char* label;
        // A plain function pointer, so the rows' lambdas capture nothing and are handed the script
        // and the stamps to change.
        void (*change)(DeskScript&, std::map<Text, FileStamp>&);
        bool read;
        MenuLineList shown;
    } rows[] = {
        {"first run", [](DeskScript&, std::map<Text, FileStamp>&) {}, true, {"A=a"}},
        {"unchanged", [](DeskScript&, std::map<Text, FileStamp>&) {}, false, {"A=a"}},
        {"rewritten",
         [](DeskScript& d, std::map<Text, FileStamp>& s) {
             // New lines and a new stamp together: the stamp is what causes the second read, the
             // lines prove that the old menu is not shown.
             d.files[kApp] = {"B=b"};
             s[kApp].ModifiedNs = 5;
         },
         true,
         {"B=b"}},
        {"unreadable now",
         [](DeskScript& d, std::map<Text, FileStamp>& s) {
             // The changed stamp forces a read, which fails and shows nothing. The next row leaves
             // the stamp at 6 and still expects a read, so the failure must not have been kept
             // under that stamp.
             d.files.erase(kApp);
             s[kApp].ModifiedNs = 6;
         },
         true,
         {}},
        {"readable again, same stamp",
         [](DeskScript& d, std::map<Text, FileStamp>&) { d.files[kApp] = {"C=c"}; },
         true,
         {"C=c"}},
        {"no stamp to be had",
         [](DeskScript& d, std::map<Text, FileStamp>& s) {
             // With its entry erased the lookup returns false, and the file has to be read since
             // nothing can show that it is unchanged.
             d.files[kApp] = {"D=d"};
             s.erase(kApp);
         },
         true,
         {"D=d"}},
    };
    // The rows share one desktop and build on each other, so their order matters: "unchanged"
    // needs the menu kept by "first run", and "readable again" needs the failure just before it.
    for (const auto& row : rows) {
        row.change(inner.Script, stamps);
        const auto [read, shown] = run();
        EXPECT_EQ(read, row.read) << row.label;
        EXPECT_EQ(shown, row.shown) << row.label;
    }
}

}  // namespace

// A desktop that keeps the menu files it has read, for a resident Quickpick: the same desktop
// as the one it wraps, except that LoadMenuFile gives the kept lines of a file that has not
// changed since they were read (menu/menu_cache.h) and reads it only otherwise.
#pragma once

#include <functional>

#include "launcher/desktop.h"
#include "menu/menu_cache.h"

// How the wrapper sees the file system: a file's stamp (false when there is none) and now on
// the clock of the stamps' times.
struct FileFacts {
    std::function<bool(const Text& path, FileStamp& stamp)> ReadStamp;
    std::function<int64_t()> NowNs;
};

class MenuKeepingDesktop final : public Desktop {
  public:
    MenuKeepingDesktop(Desktop& inner, FileFacts files) : inner_(inner), files_(std::move(files)) {}

    // Reads the file at `path` again now if it is kept (it changed on disk), so that the next
    // run finds its new lines ready; forgets it when it cannot be read any more.
    void Refresh(const Text& path);

    // Only menu-file reading differs; everything else is the wrapped desktop's.
    bool LoadMenuFile(const Text& path, MenuLineList& lines) override;

    bool ClaimSingleInstance(const Text& name) override { return inner_.ClaimSingleInstance(name); }
    void ReleaseSingleInstance() override { inner_.ReleaseSingleInstance(); }
    bool ReadPointerPosition(ScreenPoint& where) override {
        return inner_.ReadPointerPosition(where);
    }
    WindowHandle WindowInFront() override { return inner_.WindowInFront(); }
    WindowHandle OpenMenuOwner(const Text& title) override { return inner_.OpenMenuOwner(title); }
    void CloseMenuOwner(WindowHandle owner) override { inner_.CloseMenuOwner(owner); }
    Text MenuFolder(WindowHandle owner) override { return inner_.MenuFolder(owner); }
    std::vector<Text> MenuNameCandidates(WindowHandle target) override {
        return inner_.MenuNameCandidates(target);
    }
    int64_t QueryMenuPathSize(const Text& path) override { return inner_.QueryMenuPathSize(path); }
    int PresentMenu(const AppContext& run) override { return inner_.PresentMenu(run); }
    void ReturnFrontTo(WindowHandle target) override { inner_.ReturnFrontTo(target); }
    bool SendKeysTo(WindowHandle target, const Text& script) override {
        return inner_.SendKeysTo(target, script);
    }
    bool StartProgram(const Text& file, const Text& parameters) override {
        return inner_.StartProgram(file, parameters);
    }
    bool OpenMenuFileForEditing(const MenuAction& edit) override {
        return inner_.OpenMenuFileForEditing(edit);
    }
    void TellUser(const Text& caption, const Text& text) override {
        inner_.TellUser(caption, text);
    }

  private:
    Desktop& inner_;
    FileFacts files_;
    MenuCache cache_;
};

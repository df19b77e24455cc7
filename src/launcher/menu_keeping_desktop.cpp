#include "launcher/menu_keeping_desktop.h"

// The stamp is taken before the file is read: a change while it is read leaves lines newer
// than the stamp, which the next run's stamp no longer matches, so it reads the file again.
bool MenuKeepingDesktop::LoadMenuFile(const Text& path, MenuLineList& lines) {
    FileStamp stamp;
    if (!files_.ReadStamp || !files_.ReadStamp(path, stamp)) {
        cache_.Forget(path);
        return inner_.LoadMenuFile(path, lines);
    }
    if (cache_.Find(path, stamp, lines)) {
        return true;
    }
    const int64_t readNs = files_.NowNs ? files_.NowNs() : 0;
    if (!inner_.LoadMenuFile(path, lines)) {
        cache_.Forget(path);
        return false;
    }
    cache_.Keep(path, stamp, readNs, lines);
    return true;
}

void MenuKeepingDesktop::Refresh(const Text& path) {
    MenuLineList lines;
    if (cache_.Has(path)) {
        LoadMenuFile(path, lines);
    }
}

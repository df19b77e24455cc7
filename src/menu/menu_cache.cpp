/*
 * Remembers the lines of menu files by path and hands them back only while the file's stamp is
 * unchanged. Keep stores an entry and judges once whether its stamp can be relied on; Find checks
 * that verdict and the stamp. Both advance one shared use counter, which decides the entry that
 * leaves when the cache is full.
 */
#include "menu/menu_cache.h"

bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
           a.ModifiedNs == b.ModifiedNs && a.ChangedNs == b.ChangedNs;
}

bool MenuCache::Find(const Text& path, const FileStamp& stamp, MenuLineList& lines) const {
    const auto found = entries_.find(path);
    if (found == entries_.end() || !found->second.Settled || !(found->second.Stamp == stamp)) {
        return false;
    }
    found->second.LastUse = ++uses_;
    lines = found->second.Lines;
    return true;
}

void MenuCache::Keep(const Text& path, const FileStamp& stamp, int64_t readNs,
                     const MenuLineList& lines) {
    if (entries_.find(path) == entries_.end() && entries_.size() >= kMaxFiles) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.LastUse < oldest->second.LastUse) {
                oldest = it;
            }
        }
        entries_.erase(oldest);
    }
    Entry& entry = entries_[path];
    entry.Stamp = stamp;
    const int64_t lastChange =
        stamp.ModifiedNs > stamp.ChangedNs ? stamp.ModifiedNs : stamp.ChangedNs;
    // A change at 5.0 s read at 5.4 s stays unsettled, so Find refuses it until a later Keep.
    entry.Settled = readNs - lastChange >= kSettleNs;
    entry.Lines = lines;
    entry.LastUse = ++uses_;
}

void MenuCache::Forget(const Text& path) {
    entries_.erase(path);
}

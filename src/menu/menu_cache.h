// The menus a resident Quickpick keeps read: each menu file's lines with the stamp the file had
// when they were read. A stamp that differs in anything means the file changed, so a menu is
// never shown from lines older than its file.
#pragma once

#include <cstdint>
#include <map>

#include "menu/menu_file.h"
#include "text/text.h"

// What the file system says of a file, enough to see that it was written, replaced or renamed
// over: its device and inode, size, and the times of its last change of content and status in
// nanoseconds.
struct FileStamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;
};

bool operator==(const FileStamp& a, const FileStamp& b);

class MenuCache {
  public:
    // The lines kept for `path` when they were read from a file with exactly `stamp`: true and
    // `lines` set; false, `lines` untouched, when none are kept or the file has changed since.
    // Lines read within kSettleNs of the file's last change are not trusted: the file system's
    // clock is coarse, so a second write of the same size in the same tick would leave the
    // stamp as it was.
    bool Find(const Text& path, const FileStamp& stamp, MenuLineList& lines) const;

    // Keeps `lines` as what the file at `path` with `stamp` holds, read at `readNs` (the same
    // clock as the stamp's times), in place of anything kept for it before. At most kMaxFiles files
    // are kept: a new one beyond that replaces the one used longest ago, so a folder of thousands
    // of menu files cannot grow the process without bound.
    void Keep(const Text& path, const FileStamp& stamp, int64_t readNs, const MenuLineList& lines);

    // Forgets what is kept for `path` (the file changed or went away).
    void Forget(const Text& path);

    // True when lines are kept for `path`, whatever the file's state now.
    bool Has(const Text& path) const { return entries_.count(path) != 0; }

    size_t Size() const { return entries_.size(); }

    static constexpr size_t kMaxFiles = 64;
    static constexpr int64_t kSettleNs = 1000000000;

  private:
    struct Entry {
        FileStamp Stamp;
        bool Settled = false;  // read long enough after the file's last change
        MenuLineList Lines;
        mutable uint64_t LastUse = 0;
    };
    std::map<Text, Entry> entries_;
    mutable uint64_t uses_ = 0;  // counts uses, for the one used longest ago
};

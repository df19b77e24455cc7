// Menu files on disk, the Linux form: POSIX calls over UTF-8 paths, as the system takes them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "menu/menu_file_io.h"

namespace {

// The descriptor travels in the reader's source pointer, one above its value so that
// descriptor 0 is not a null pointer.
void* SourceOfDescriptor(int descriptor) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(descriptor) + 1);
}

int DescriptorOfSource(void* source) {
    return static_cast<int>(reinterpret_cast<intptr_t>(source)) - 1;
}

int FileRefill(void* source, char* block, int capacity) {
    const int descriptor = DescriptorOfSource(source);
    for (;;) {
        const ssize_t got = read(descriptor, block, static_cast<size_t>(capacity));
        if (got >= 0) {
            return static_cast<int>(got);
        }
        if (errno != EINTR) {
            return 0;  // a failed read ends the file: the lines read so far stand
        }
    }
}

}  // namespace

// "/home/a/.config/quickpick/a.pop" -> its size; a folder -> -2; "" -> -1. A link counts as
// what it points to. A name that names no file is -1, so the next candidate is asked: nothing
// there, a path through a file ("a.pop/x"), a name too long for the file system, a loop of
// links, a folder on the way that may not be searched. Any other failure leaves a file that
// exists but cannot be read (0), which ends the search in "File Not Found Error".
int64_t QueryPathSize(const Text& path) {
    if (path.empty()) {
        return -1;
    }
    struct stat facts {};
    if (stat(path.c_str(), &facts) != 0) {
        const bool namesNoFile = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ||
                                 errno == ELOOP || errno == EACCES;
        return namesNoFile ? -1 : 0;
    }
    if (S_ISDIR(facts.st_mode)) {
        return -2;
    }
    return static_cast<int64_t>(facts.st_size);
}

// Only a regular file opens: a FIFO would wait for a writer and a device would never end,
// so both count as a file that cannot be read. The open does not wait either way.
bool LineReaderOpen(const Text& path, LineReader& reader) {
    if (path.empty()) {
        return false;
    }
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        return false;
    }
    struct stat facts {};
    if (fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        close(descriptor);
        return false;
    }
    LineReaderStart(reader, FileRefill, SourceOfDescriptor(descriptor));
    return true;
}

void LineReaderClose(LineReader& reader) {
    // Only a reader that LineReaderOpen started holds a descriptor.
    if (reader.Refill == FileRefill && reader.Source != nullptr) {
        close(DescriptorOfSource(reader.Source));
    }
    reader = LineReader();  // frees the block
}

// The size comes from the open descriptor, so that it is the size of the file that is read.
bool LoadMenuLines(const Text& path, MenuLineList& lines, MenuEncoding* encoding) {
    LineReader reader;
    if (!LineReaderOpen(path, reader)) {
        return false;
    }
    struct stat facts {};
    if (fstat(DescriptorOfSource(reader.Source), &facts) != 0) {
        facts.st_size = 0;  // unknown: the byte limit still holds while it is read
    }
    const bool read =
        ReadMenuLinesWithinLimit(reader, static_cast<uint64_t>(facts.st_size), lines, encoding);
    LineReaderClose(reader);
    return read;
}

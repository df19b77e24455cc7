// Line splitting over a read-ahead block.
//
// Bytes come from a block source one block of up to kLineReaderBlockSize bytes at a time:
// a file (menu/file_win32.cpp) or a buffer in memory, through the same code. A line ends
// at CR LF, a lone LF, a lone CR, a NUL byte or the end of the data; the terminator is not
// part of the line, and a line may be of any length. A reader hands out at most `byteLimit`
// bytes of its source; a source that holds more sets `overLimit`.
#pragma once

#include <cstddef>
#include <vector>

#include "text/text.h"

constexpr int kLineReaderBlockSize = 4096;

// The largest menu file the program reads: 16 MiB. A file beyond it is too large to be a
// menu; reading it whole would only end in an allocation failure of a 32-bit process.
constexpr size_t kMenuFileSizeLimit = static_cast<size_t>(16) << 20;

// Puts up to `capacity` bytes into `block` and returns how many; 0 means the end of the
// data (or a failed read, which counts as the end).
using LineBlockSource = int (*)(void* source, char* block, int capacity);

struct LineReader {
    LineBlockSource refill = nullptr;
    void* source = nullptr;   // what `refill` reads from: a file handle, or a MemoryBlocks
    std::vector<char> block;  // the read-ahead block
    int filled = 0;           // bytes the last refill put into the block
    int unconsumed = 0;       // of those, the ones not yet handed out
    size_t byteLimit = kMenuFileSizeLimit;  // bytes handed out at most
    size_t taken = 0;                       // bytes the refills have brought so far
    bool overLimit = false;  // the source had a byte beyond `byteLimit`; it was not read
};

// A buffer in memory handed out in blocks as a file would be.
struct MemoryBlocks {
    const char* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
};

// A reader over `memory`, which must outlive it.
LineReader LineReaderOverMemory(MemoryBlocks& memory);

// Makes `reader` read through `refill` from `source`, with an empty block and nothing taken
// (the byte limit stays as it was).
void LineReaderStart(LineReader& reader, LineBlockSource refill, void* source);

// The next line without its terminator (possibly empty).
Text LineReaderNext(LineReader& reader);

// True when no byte remains.
bool LineReaderAtEnd(LineReader& reader);

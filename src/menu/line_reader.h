// Line splitting over a read-ahead block.
//
// Bytes come from a block source one block of up to kLineReaderBlockSize bytes at a time:
// a file (menu/file_win32.cpp) or a buffer in memory, through the same code. A line ends
// at CR LF, a lone LF, a lone CR, a NUL byte or the end of the data; the terminator is not
// part of the line, and a line may be of any length.
#pragma once

#include <cstddef>
#include <vector>

#include "text/text.h"

constexpr int kLineReaderBlockSize = 4096;

// Puts up to `capacity` bytes into `block` and returns how many; 0 means the end of the
// data (or a failed read, which counts as the end).
using LineBlockSource = int (*)(void* source, char* block, int capacity);

struct LineReader {
    LineBlockSource refill = nullptr;
    void* source = nullptr;   // what `refill` reads from: a file handle, or a MemoryBlocks
    std::vector<char> block;  // the read-ahead block
    int filled = 0;           // bytes the last refill put into the block
    int unconsumed = 0;       // of those, the ones not yet handed out
};

// A buffer in memory handed out in blocks as a file would be.
struct MemoryBlocks {
    const char* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
};

// A reader over `memory`, which must outlive it.
LineReader LineReaderOverMemory(MemoryBlocks& memory);

// Makes `reader` read through `refill` from `source`, with an empty block.
void LineReaderStart(LineReader& reader, LineBlockSource refill, void* source);

// The next line without its terminator (possibly empty).
Text LineReaderNext(LineReader& reader);

// True when no byte remains.
bool LineReaderAtEnd(LineReader& reader);

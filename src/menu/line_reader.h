// Line splitting over a read-ahead block.
//
// Bytes come from a block source one block of up to kLineReaderBlockSize bytes at a time:
// a file (menu/file_win32.cpp) or a buffer in memory, through the same code. A line ends
// at CR LF, a lone LF, a lone CR, a NUL byte or the end of the data; the terminator is not
// part of the line, and a line may be of any length. A reader hands out at most `ByteLimit`
// bytes of its source; a source that holds more sets `OverLimit`.
#pragma once

#include <cstddef>
#include <cstdint>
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
    LineBlockSource Refill = nullptr;
    void* Source = nullptr;   // what `Refill` reads from: a file handle, or a MemoryBlocks
    std::vector<char> Block;  // the read-ahead block
    int Filled = 0;           // bytes the last refill put into the block
    int Unconsumed = 0;       // of those, the ones not yet handed out
    size_t ByteLimit = kMenuFileSizeLimit;  // bytes handed out at most
    size_t Taken = 0;                       // bytes the refills have brought so far
    bool OverLimit = false;  // the source had a byte beyond `ByteLimit`; it was not read
    // The bytes the source says it holds (a file's size), 0 when it cannot say: a line that
    // outgrows the block reserves room for what is left of them at once.
    size_t ExpectedSize = 0;
};

// How a line ended.
enum class LineTerminator : uint8_t { CrLf, Lf, LoneCr, Nul, EndOfData };

// The bytes a terminator takes in the file: CrLf 2, EndOfData 0, the others 1.
size_t LineTerminatorSize(LineTerminator terminator);

// A buffer in memory handed out in blocks as a file would be.
struct MemoryBlocks {
    const char* Data = nullptr;
    size_t Size = 0;
    size_t Offset = 0;
};

// A reader over `memory`, which must outlive it; it expects the buffer's size.
LineReader LineReaderOverMemory(MemoryBlocks& memory);

// Makes `reader` read through `refill` from `source`, with an empty block and nothing taken
// (the byte limit stays as it was, the expected size is cleared).
void LineReaderStart(LineReader& reader, LineBlockSource refill, void* source);

// Replaces `line` with the next line's bytes (possibly none) and says how the line ended.
// `line` keeps its capacity, so a caller that passes the same buffer for every line
// allocates only when a line is longer than any before it: a line that fits the block
// reuses the buffer, a longer one grows it at most once when the source's size is known
// (see ExpectedSize), and by doubling otherwise.
// "a\r\nb" -> "a" CrLf, then "b" EndOfData; "a\rb" -> "a" LoneCr; "a\0b" -> "a" Nul;
// "" -> "" EndOfData
LineTerminator LineReaderNext(LineReader& reader, Text& line);

// The next line without its terminator, in a string of its own.
Text LineReaderNext(LineReader& reader);

// The offset in the source of the next byte to be handed out: where the next line starts.
size_t LineReaderOffset(const LineReader& reader);

// True when no byte remains.
bool LineReaderAtEnd(LineReader& reader);

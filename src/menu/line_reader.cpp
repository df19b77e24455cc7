#include "menu/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const char kNul = '\0';
const char kLineFeed = '\n';
const char kCarriageReturn = '\r';

bool IsTerminator(char byte) {
    return byte == kLineFeed || byte == kCarriageReturn || byte == kNul;
}

// True when one of the eight bytes of `word` is below 0x0E, the first byte above CR (0x0D):
// the borrow of the subtraction reaches the top bit of exactly such a byte first.
bool HasByteUpToCarriageReturn(uint64_t word) {
    const uint64_t ones = 0x0101010101010101ULL;
    const uint64_t highBits = 0x8080808080808080ULL;
    return ((word - ones * 0x0E) & ~word & highBits) != 0;
}

// The first terminator in [begin, end), or `end`. Eight bytes at a time go by when none of
// them is at or below CR; only the groups that hold a control byte are looked at one by one.
const char* FindTerminator(const char* begin, const char* end) {
    const char* at = begin;
    while (at != end) {
        if (end - at >= 8) {
            uint64_t word = 0;
            std::memcpy(&word, at, sizeof word);
            if (!HasByteUpToCarriageReturn(word)) {
                at += 8;
                continue;
            }
        }
        const char* groupEnd = end - at >= 8 ? at + 8 : end;
        for (; at != groupEnd; ++at) {
            if (IsTerminator(*at)) {
                return at;
            }
        }
    }
    return end;
}

// Fills the block afresh once every byte of it has been handed out. False when the source
// gives nothing more, or the byte limit has been reached; one byte read beyond the limit
// tells a source that ends there from one that holds more (`overLimit`).
bool Refill(LineReader& reader) {
    reader.filled = 0;
    reader.unconsumed = 0;
    if (reader.refill == nullptr || reader.block.empty()) {
        return false;
    }
    if (reader.taken >= reader.byteLimit) {
        if (!reader.overLimit) {
            char probe = kNul;
            reader.overLimit = reader.refill(reader.source, &probe, 1) > 0;
        }
        return false;
    }
    const int capacity = static_cast<int>(
        std::min(static_cast<size_t>(kLineReaderBlockSize), reader.byteLimit - reader.taken));
    const int got = reader.refill(reader.source, reader.block.data(), capacity);
    // A source may report less than asked, never more; anything else counts as the end.
    reader.filled = std::min(std::max(got, 0), capacity);
    reader.unconsumed = reader.filled;
    reader.taken += static_cast<size_t>(reader.filled);
    return reader.filled > 0;
}

const char* Unconsumed(const LineReader& reader) {
    return reader.block.data() + (reader.filled - reader.unconsumed);
}

int MemoryRefill(void* source, char* block, int capacity) {
    MemoryBlocks& memory = *static_cast<MemoryBlocks*>(source);
    const size_t left = memory.size - std::min(memory.offset, memory.size);
    const size_t count = std::min(left, static_cast<size_t>(capacity));
    if (count > 0) {
        std::memcpy(block, memory.data + memory.offset, count);
    }
    memory.offset += count;
    return static_cast<int>(count);
}

}  // namespace

LineReader LineReaderOverMemory(MemoryBlocks& memory) {
    LineReader reader;
    LineReaderStart(reader, MemoryRefill, &memory);
    return reader;
}

void LineReaderStart(LineReader& reader, LineBlockSource refill, void* source) {
    reader.refill = refill;
    reader.source = source;
    reader.block.assign(static_cast<size_t>(kLineReaderBlockSize), kNul);
    reader.filled = 0;
    reader.unconsumed = 0;
    reader.taken = 0;
    reader.overLimit = false;
}

// Appends the run of bytes up to the next terminator in the block, refilling it as often as
// the line goes on; the terminator is consumed and not kept. CR LF is one terminator even
// when the LF only arrives with the next block. A line costs one pass over its bytes and,
// beyond the string's own growth, no copy.
// "a\r\nb" -> "a" then "b"; "a\rb" -> "a" then "b"; "a\0b" -> "a" then "b"; "" -> ""
Text LineReaderNext(LineReader& reader) {
    Text line;
    for (;;) {
        if (reader.unconsumed == 0 && !Refill(reader)) {
            return line;
        }
        const char* begin = Unconsumed(reader);
        const char* end = begin + reader.unconsumed;
        const char* stop = FindTerminator(begin, end);
        line.append(begin, stop);
        reader.unconsumed -= static_cast<int>(stop - begin);
        if (stop == end) {
            continue;
        }
        --reader.unconsumed;
        if (*stop == kCarriageReturn && (reader.unconsumed > 0 || Refill(reader)) &&
            *Unconsumed(reader) == kLineFeed) {
            --reader.unconsumed;
        }
        return line;
    }
}

bool LineReaderAtEnd(LineReader& reader) {
    return reader.unconsumed == 0 && !Refill(reader);
}

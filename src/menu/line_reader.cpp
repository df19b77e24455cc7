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
// tells a source that ends there from one that holds more (`OverLimit`).
bool Refill(LineReader& reader) {
    reader.Filled = 0;
    reader.Unconsumed = 0;
    if (reader.Refill == nullptr || reader.Block.empty()) {
        return false;
    }
    if (reader.Taken >= reader.ByteLimit) {
        if (!reader.OverLimit) {
            char probe = kNul;
            reader.OverLimit = reader.Refill(reader.Source, &probe, 1) > 0;
        }
        return false;
    }
    const int capacity = static_cast<int>(
        std::min(static_cast<size_t>(kLineReaderBlockSize), reader.ByteLimit - reader.Taken));
    const int got = reader.Refill(reader.Source, reader.Block.data(), capacity);
    // A source may report less than asked, never more; anything else counts as the end.
    reader.Filled = std::min(std::max(got, 0), capacity);
    reader.Unconsumed = reader.Filled;
    reader.Taken += static_cast<size_t>(reader.Filled);
    return reader.Filled > 0;
}

const char* Unconsumed(const LineReader& reader) {
    return reader.Block.data() + (reader.Filled - reader.Unconsumed);
}

// Makes room in `line` for `more` bytes. A line buffer grows to a whole block first; a line
// longer than a block gets room for the rest of the source at once when the source's size
// is known and holds it, and twice its room otherwise (so a line costs a number of
// allocations that grows with the logarithm of its length, never with the length itself).
// capacity 15, 20 more -> 4096; 4096 full, 4096 more, 10^6 bytes expected -> the rest of them
void MakeRoom(const LineReader& reader, Text& line, size_t lineStart, size_t more) {
    const size_t wanted = line.size() + more;
    if (wanted <= line.capacity()) {
        return;
    }
    const size_t block = static_cast<size_t>(kLineReaderBlockSize);
    size_t room = std::max(wanted, block);
    if (wanted > block) {
        const size_t end = std::min(reader.ExpectedSize, reader.ByteLimit);
        const size_t rest = end > lineStart ? end - lineStart : 0;
        room = rest >= wanted ? rest : std::max(wanted, 2 * line.capacity());
    }
    line.reserve(room);
}

int MemoryRefill(void* source, char* block, int capacity) {
    MemoryBlocks& memory = *static_cast<MemoryBlocks*>(source);
    const size_t left = memory.Size - std::min(memory.Offset, memory.Size);
    const size_t count = std::min(left, static_cast<size_t>(capacity));
    if (count > 0) {
        std::memcpy(block, memory.Data + memory.Offset, count);
    }
    memory.Offset += count;
    return static_cast<int>(count);
}

}  // namespace

size_t LineTerminatorSize(LineTerminator terminator) {
    switch (terminator) {
        case LineTerminator::CrLf:
            return 2;
        case LineTerminator::EndOfData:
            return 0;
        case LineTerminator::Lf:
        case LineTerminator::LoneCr:
        case LineTerminator::Nul:
            break;
    }
    return 1;
}

LineReader LineReaderOverMemory(MemoryBlocks& memory) {
    LineReader reader;
    LineReaderStart(reader, MemoryRefill, &memory);
    reader.ExpectedSize = memory.Size - std::min(memory.Offset, memory.Size);
    return reader;
}

void LineReaderStart(LineReader& reader, LineBlockSource refill, void* source) {
    reader.Refill = refill;
    reader.Source = source;
    reader.Block.assign(static_cast<size_t>(kLineReaderBlockSize), kNul);
    reader.Filled = 0;
    reader.Unconsumed = 0;
    reader.Taken = 0;
    reader.OverLimit = false;
    reader.ExpectedSize = 0;
}

// Appends the run of bytes up to the next terminator in the block, refilling it as often as
// the line goes on; the terminator is consumed and not kept. CR LF is one terminator even
// when the LF only arrives with the next block. A line costs one pass over its bytes and
// one copy of them into `line`.
// "a\r\nb" -> "a" CrLf then "b" EndOfData; "a\rb" -> "a" LoneCr; "a\0b" -> "a" Nul
LineTerminator LineReaderNext(LineReader& reader, Text& line) {
    line.clear();
    const size_t lineStart = LineReaderOffset(reader);
    for (;;) {
        if (reader.Unconsumed == 0 && !Refill(reader)) {
            return LineTerminator::EndOfData;
        }
        const char* begin = Unconsumed(reader);
        const char* end = begin + reader.Unconsumed;
        const char* stop = FindTerminator(begin, end);
        const size_t size = static_cast<size_t>(stop - begin);
        if (size > 0) {
            MakeRoom(reader, line, lineStart, size);
            line.append(begin, size);
            reader.Unconsumed -= static_cast<int>(size);
        }
        if (stop == end) {
            continue;
        }
        --reader.Unconsumed;
        if (*stop == kNul) {
            return LineTerminator::Nul;
        }
        if (*stop == kLineFeed) {
            return LineTerminator::Lf;
        }
        if ((reader.Unconsumed > 0 || Refill(reader)) && *Unconsumed(reader) == kLineFeed) {
            --reader.Unconsumed;
            return LineTerminator::CrLf;
        }
        return LineTerminator::LoneCr;
    }
}

Text LineReaderNext(LineReader& reader) {
    Text line;
    LineReaderNext(reader, line);
    return line;
}

size_t LineReaderOffset(const LineReader& reader) {
    return reader.Taken - static_cast<size_t>(reader.Unconsumed);
}

bool LineReaderAtEnd(LineReader& reader) {
    return reader.Unconsumed == 0 && !Refill(reader);
}

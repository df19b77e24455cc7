#include "menu/line_reader.h"

#include <algorithm>
#include <cstring>

namespace {

const char kNul = '\0';
const char kLineFeed = '\n';
const char kCarriageReturn = '\r';

// Hands out the next byte: the first unconsumed one of the block, or, when the block is used
// up, the first of a fresh refill. False when the source gives nothing more.
bool ReadByte(LineReader& reader, char& byte) {
    if (reader.unconsumed == 0) {
        if (reader.refill == nullptr || reader.block.empty()) {
            return false;
        }
        const int got = reader.refill(reader.source, reader.block.data(), kLineReaderBlockSize);
        // A source may report less than a block, never more; anything else counts as the end.
        reader.filled = std::min(std::max(got, 0), kLineReaderBlockSize);
        reader.unconsumed = reader.filled;
        if (reader.filled == 0) {
            return false;
        }
    }
    byte = reader.block[static_cast<size_t>(reader.filled - reader.unconsumed)];
    --reader.unconsumed;
    return true;
}

// Makes the byte just handed out unconsumed again. Only called right after a successful
// ReadByte, so that byte is still in the block, even when its read refilled the block.
void UnreadByte(LineReader& reader) {
    ++reader.unconsumed;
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
}

// Collects bytes up to the next terminator, which is consumed and not kept. CR LF is one
// terminator even when the LF only arrives with the next block.
// "a\r\nb" -> "a" then "b"; "a\rb" -> "a" then "b"; "a\0b" -> "a" then "b"; "" -> ""
Text LineReaderNext(LineReader& reader) {
    Text line;
    char byte = kNul;
    while (ReadByte(reader, byte)) {
        if (byte == kNul || byte == kLineFeed) {
            break;
        }
        if (byte == kCarriageReturn) {
            char next = kNul;
            if (ReadByte(reader, next) && next != kLineFeed) {
                UnreadByte(reader);
            }
            break;
        }
        line.push_back(byte);
    }
    return line;
}

bool LineReaderAtEnd(LineReader& reader) {
    char byte = kNul;
    if (ReadByte(reader, byte)) {
        UnreadByte(reader);
        return false;
    }
    return true;
}

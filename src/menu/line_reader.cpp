// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "menu/line_reader.h"
LineReader LineReaderOverMemory(MemoryBlocks&) { return LineReader(); }
void LineReaderStart(LineReader&, LineBlockSource, void*) {}
Text LineReaderNext(LineReader&) { return Text(); }
bool LineReaderAtEnd(LineReader&) { return true; }

// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "menu/file_win32.h"
int64_t QueryPathSize(const Text&) { return 0; }
bool LineReaderOpen(const Text&, LineReader&) { return false; }
void LineReaderClose(LineReader&) {}
bool LoadMenuLines(const Text&, MenuLineList&) { return true; }

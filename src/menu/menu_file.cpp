// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "menu/menu_file.h"
MenuLineParts ClassifyMenuLine(const Text&) { return MenuLineParts(); }
void ReadMenuLines(LineReader&, MenuLineList&) {}

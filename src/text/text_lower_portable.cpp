// Lowercasing where CharLowerA is not available: the Windows-1252 table.
#include "text/text.h"

Text TextLower(const Text& text) { return TextLowerWindows1252(text); }

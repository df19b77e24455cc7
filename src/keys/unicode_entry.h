// Characters typed by their code point where the keyboard cannot carry them: KWin's fake
// input only presses the keys of the user's active layout, so a character no key has is
// entered the way GTK (and IBus) take any code point: Ctrl+Shift+U, the code point in hex,
// then a space. Applications that know no such entry get the hex digits and the space as
// text.
#pragma once

#include <vector>

#include "keys/key_script.h"

// `events` (a translation over `layout`, keys/key_script.h) with each character event
// replaced by the key events of its Unicode entry on `layout`: Ctrl and Shift down, U down
// and up, Shift and Ctrl up, each hex digit of the code point (lowercase, no leading zeros)
// with the modifiers its key needs, then Space. Shift, Ctrl and Alt that the events hold down
// at that point are released before the entry and pressed again after it, so the digits come
// out as digits. A character whose entry needs a key the layout lacks is left out.
// US, "é" (one character event, press and release) ->
//   Ctrl↓ Shift↓ U↓ U↑ Shift↑ Ctrl↑ E↓ E↑ 9↓ 9↑ Space↓ Space↑
std::vector<KeyEvent> WithUnicodeEntries(const std::vector<KeyEvent>& events,
                                         const KeyLayout& layout);

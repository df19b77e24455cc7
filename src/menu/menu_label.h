// What a menu label shows and which character is its access key.
#pragma once

#include <cstddef>

#include "text/text.h"

// A label as the menu shows it: "&&" is one '&'; '&' before a character makes that
// character the access key (the first such character only; a later one is shown plain); a
// '&' that ends the label is not shown. `AccessKey` is the byte index of the access key's
// first byte in `Shown` and `AccessKeySize` its length in bytes (a whole UTF-8 character);
// AccessKeySize 0: none. `AccessKeyInLabel` is the byte index of the same character in the
// label itself; `EndsInLoneMark` says the label ends in a '&' that marks nothing.
// "&File" -> ("File", 0, 1, in label 1); "Salt && &pepper" -> ("Salt & pepper", 7, 1, in
// label 9); "Tail&" -> ("Tail", ends in a lone mark)
struct LabelParts {
    Text Shown;
    size_t AccessKey = 0;
    size_t AccessKeySize = 0;
    size_t AccessKeyInLabel = 0;
    bool EndsInLoneMark = false;
};
LabelParts ParseMenuLabel(const Text& label);

// True when the access key of `parts` is an underscore: GTK reads "_" as the mark of an access
// key, so an underscore cannot be one in a GTK menu.  "&_x" -> true; "&x" -> false
bool AccessKeyIsUnderscore(const LabelParts& parts);

// The label in GTK's mnemonic form: the shown text with every '_' doubled, so that it stays
// visible, and one '_' before the access key. An underscore asked for as the access key is
// shown but gives the item no access key at all (the letter after it does not become one).
// "&File" -> "_File"; "Salt && pepper" -> "Salt & pepper"; "snake_case &x" -> "snake__case _x";
// "&_x" -> "__x"; "Save &_" -> "Save __"
Text GtkMnemonicOfLabel(const Text& label);

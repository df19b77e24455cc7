// Keyboard layouts built into the checker, for a dry run away from Windows: US, German,
// French and Russian, as the lookups the key translation asks (VkKeyScanExW's format,
// MapVirtualKeyExW's scan codes). Dead keys are left out: a character only a dead key gives has no
// key here.
#pragma once

#include "keys/key_script.h"
#include "text/text.h"

// "us", "de", "fr", "ru" -> true and the layout; anything else -> false.
bool BuiltInKeyLayout(const Text& name, KeyLayout& layout);

// The names BuiltInKeyLayout knows, for messages: "us, de, fr, ru".
Text BuiltInKeyLayoutNames();

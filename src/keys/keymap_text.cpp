/*
 * Splices one line per added key into a copy of an xkb keymap text, just before the brace that
 * ends its first symbols section.
 */
#include "keys/keymap_text.h"

Text KeymapTextWithKeys(const Text& keymap, const std::vector<AddedKey>& keys) {
    if (keys.empty()) {
        return keymap;
    }
    const size_t section = keymap.find("xkb_symbols");
    const size_t open = section == Text::npos ? Text::npos : keymap.find('{', section);
    if (open == Text::npos) {
        return Text();
    }
    // The brace that closes the section: braces inside quoted names do not count.
    int depth = 0;
    bool quoted = false;
    for (size_t at = open; at < keymap.size(); ++at) {
        const char c = keymap[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '{') {
            // The section's own brace makes the depth 1, so a key's inner pair goes to 2 and back,
            // and only the section's end reaches 0.
            ++depth;
        } else if (!quoted && c == '}' && --depth == 0) {
            Text added;
            for (const AddedKey& key : keys) {
                added += "\tkey <" + key.KeyName + "> { [ " + key.KeysymName + " ] };\n";
            }
            return keymap.substr(0, at) + added + keymap.substr(at);
        }
    }
    return Text();
}

/*
 * Splits a label into its shown text and access key in one pass, then rebuilds it from those parts
 * with GTK's underscore marks.
 */
#include "menu/menu_label.h"

#include "text/utf8.h"

LabelParts ParseMenuLabel(const Text& label) {
    LabelParts parts;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&') {
            if (i + 1 == label.size()) {
                parts.EndsInLoneMark = true;  // a lone '&' at the end is not shown
                break;
            }
            ++i;
            if (label[i] != '&' && parts.AccessKeySize == 0) {
                char32_t ignored = 0;
                // Taken before the character is appended, so this is the index its first byte will
                // have in the shown text.
                parts.AccessKey = parts.Shown.size();
                parts.AccessKeyInLabel = i;
                parts.AccessKeySize = static_cast<size_t>(DecodeUtf8(label, i, ignored));
            }
        }
        parts.Shown += label[i];
    }
    return parts;
}

bool AccessKeyIsUnderscore(const LabelParts& parts) {
    // The size test comes first because without an access key the shown text may be empty.
    return parts.AccessKeySize == 1 && parts.Shown[parts.AccessKey] == '_';
}

Text GtkMnemonicOfLabel(const Text& label) {
    const LabelParts parts = ParseMenuLabel(label);
    const bool hasKey = parts.AccessKeySize != 0 && !AccessKeyIsUnderscore(parts);
    Text mnemonic;
    for (size_t i = 0; i < parts.Shown.size(); ++i) {
        // The mark goes in before the key's first byte: "a_b &c" is shown as "a_b c" with the key
        // at 4 and becomes "a__b _c".
        if (hasKey && i == parts.AccessKey) {
            mnemonic += '_';
        }
        if (parts.Shown[i] == '_') {
            mnemonic += '_';
        }
        mnemonic += parts.Shown[i];
    }
    return mnemonic;
}

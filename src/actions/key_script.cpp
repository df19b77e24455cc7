// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "actions/key_script.h"
std::vector<KeyEvent> TranslateKeyScript(const Text&, const LayoutKeyLookup&) { return {}; }

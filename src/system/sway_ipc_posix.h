// sway's IPC socket (SWAYSOCK): one request and its answer.
#pragma once

#include "text/text.h"

// sway's answer to GET_TREE on the socket at `socketPath` (JSON, system/sway_tree.h reads
// it); "" when there is no such socket or it does not answer within a second.
Text SwayTreeAt(const Text& socketPath);

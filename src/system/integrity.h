// Mandatory integrity levels, the last sub-authority of a token's integrity SID: what a process
// runs at (system/integrity_win32.h reads them) and what the keystroke delivery compares
// (keys/key_delivery.h).
#pragma once

#include <cstdint>

const uint32_t kIntegrityLow = 0x1000;
const uint32_t kIntegrityMedium = 0x2000;      // an ordinary start
const uint32_t kIntegrityMediumPlus = 0x2100;  // a UI-access application
const uint32_t kIntegrityHigh = 0x3000;        // an elevated start ("run as administrator")
const uint32_t kIntegritySystem = 0x4000;

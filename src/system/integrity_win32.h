// The mandatory integrity level a process runs at (system/integrity.h: kIntegrityMedium for an
// ordinary start, kIntegrityHigh for an elevated one).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "system/integrity.h"

// The level of the process that owns `window`; nullopt when the window is gone or the process
// or its token refuses the query.
std::optional<uint32_t> IntegrityLevelOfWindow(HWND window);

// The level this process runs at; nullopt when its token cannot be read.
std::optional<uint32_t> OwnIntegrityLevel();

#include "system/integrity_win32.h"

#include <vector>

#include "system/process_info_win32.h"

namespace {

// The last sub-authority of the integrity SID in `process`'s token, which is the level:
// S-1-16-12288 -> 0x3000.
std::optional<uint32_t> IntegrityLevelOfProcess(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return std::nullopt;
    }
    std::optional<uint32_t> level;
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    // DWORD-aligned room for the label and the SID that follows it.
    std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    if (size >= sizeof(TOKEN_MANDATORY_LABEL) &&
        GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
        const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
        PSID sid = label->Label.Sid;
        if (sid != nullptr && IsValidSid(sid)) {
            const UCHAR count = *GetSidSubAuthorityCount(sid);
            if (count > 0) {
                level = static_cast<uint32_t>(*GetSidSubAuthority(sid, count - 1u));
            }
        }
    }
    CloseHandle(token);
    return level;
}

}  // namespace

// The query is granted even for a process of higher integrity, which is the case that matters
// (system/process_info_win32.h).
std::optional<uint32_t> IntegrityLevelOfWindow(HWND window) {
    DWORD processId = 0;
    if (GetWindowThreadProcessId(window, &processId) == 0 || processId == 0) {
        return std::nullopt;
    }
    HANDLE process = OpenProcessForQuery(processId);
    if (process == nullptr) {
        return std::nullopt;
    }
    const std::optional<uint32_t> level = IntegrityLevelOfProcess(process);
    CloseHandle(process);
    return level;
}

std::optional<uint32_t> OwnIntegrityLevel() {
    return IntegrityLevelOfProcess(GetCurrentProcess());
}

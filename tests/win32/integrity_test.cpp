// The integrity levels read from process tokens. Wine runs every process at one level, so a
// target above us cannot be made here; the refusal itself is a host test of
// TargetRefusesOurKeys.
#include <gtest/gtest.h>

#include "keys/key_delivery.h"
#include "support/win32_test_support.h"
#include "system/integrity_win32.h"

namespace {

TEST(IntegrityLevel, OurWindowsHaveOurOwnLevelAndWindowsThatAreGoneHaveNone) {
    const std::optional<uint32_t> own = OwnIntegrityLevel();
    ASSERT_TRUE(own.has_value());
    EXPECT_GE(*own, kIntegrityLow);
    EXPECT_LE(*own, kIntegritySystem);

    RegisterTestClass("QpIntegrityWindow", DefWindowProcA);
    HWND window =
        CreateTestWindow("QpIntegrityWindow", "QP integrity", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(IntegrityLevelOfWindow(window), own);
    DestroyWindow(window);

    struct Case {
        const char* what;
        HWND window;
    } const cases[] = {
        {"a closed window", window},
        {"no window", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IntegrityLevelOfWindow(c.window), std::nullopt);
    }
}

}  // namespace

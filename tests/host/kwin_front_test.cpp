/*
 * Pins the reading of a window report and the comparison of two such windows. ReadKWinFrontReport
 * takes five lines (class, desktop file name, pid, pointer x, pointer y) into a KWinFront, and
 * SameKWinWindow compares two of these without regard to the pointer. A wrong number of lines
 * refuses the report, while an unreadable number costs only the pid or the pointer.
 */
#include "system/kwin_front.h"

#include <gtest/gtest.h>

TEST(ReadKWinFrontReport, ReadsTheFiveLinesOfTheScript) {
    const struct {
        const char* label;
        // Newlines separate the lines and do not end them: five lines have four newlines, so a
        // fifth newline after the last number makes a sixth, empty line and the report is refused.
        Text report;
        bool read;
        KWinFront expected;
    } rows[] = {
        {"a window and the pointer",
         "sink\norg.example.Sink\n42\n400\n300",
         true,
         {"sink", "org.example.Sink", 42, true, 400, 300}},
        {"no window active", "\n\n0\n-5\n7", true, {"", "", 0, true, -5, 7}},
        {"names with spaces", "a b\n\n7\n0\n0", true, {"a b", "", 7, true, 0, 0}},
        {"a pid that is no number", "c\nd\nx1\n1\n2", true, {"c", "d", 0, true, 1, 2}},
        {"a negative pid", "c\nd\n-3\n1\n2", true, {"c", "d", 0, true, 1, 2}},
        {"a pointer that is no number", "c\nd\n9\n1.5\n2", true, {"c", "d", 9, false, 0, 0}},
        {"a pointer far away", "c\nd\n9\n1\n99999999", true, {"c", "d", 9, false, 0, 0}},
        {"an empty coordinate", "c\nd\n9\n\n2", true, {"c", "d", 9, false, 0, 0}},
        {"too few lines", "a\nb\n1\n2", false, {"old", "", 1, false, 0, 0}},
        {"too many lines", "a\nb\n1\n2\n3\n", false, {"old", "", 1, false, 0, 0}},
        {"nothing", "", false, {"old", "", 1, false, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // No accepted row expects the class "old" or the pid 1, so these values show that a
        // refused report leaves front as it was and that an accepted one overwrites both.
        KWinFront front{"old", "", 1, false, 0, 0};
        EXPECT_EQ(ReadKWinFrontReport(row.report, front), row.read);
        EXPECT_EQ(front.ResourceClass, row.expected.ResourceClass);
        EXPECT_EQ(front.DesktopFileName, row.expected.DesktopFileName);
        EXPECT_EQ(front.Pid, row.expected.Pid);
        // One bad coordinate drops the whole pointer: "1.5" and "2" give no pointer and 0, 0, not
        // a lone y of 2.
        EXPECT_EQ(front.HasPointer, row.expected.HasPointer);
        EXPECT_EQ(front.PointerX, row.expected.PointerX);
        EXPECT_EQ(front.PointerY, row.expected.PointerY);
    }
}

TEST(SameKWinWindow, NeedsTheSamePidClassAndDesktopFileOfAWindow) {
    const KWinFront sink{"sink", "org.example.Sink", 42, true, 400, 300};
    const struct {
        const char* label;
        KWinFront other;
        bool same;
    } rows[] = {
        {"the same window, the pointer elsewhere",
         {"sink", "org.example.Sink", 42, false, 0, 0},
         true},
        {"another process of the same program",
         {"sink", "org.example.Sink", 43, true, 0, 0},
         false},
        {"another class", {"source", "org.example.Sink", 42, true, 0, 0}, false},
        {"another desktop file", {"sink", "", 42, true, 0, 0}, false},
        {"no window active", {"", "", 0, true, 0, 0}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(SameKWinWindow(sink, row.other), row.same);
        // Asked both ways round, since the answer must not depend on which window comes first.
        EXPECT_EQ(SameKWinWindow(row.other, sink), row.same);
    }
    // Every field is equal here, so a plain comparison of the fields would wrongly answer true.
    const KWinFront none{"", "", 0, false, 0, 0};
    EXPECT_FALSE(SameKWinWindow(none, none)) << "no window is no window in front";
}

// The plan handed to Quickpick's GNOME Shell extension, over keymaps compiled from layout
// names by libxkbcommon: keys by evdev code, characters no key types as text, the paste
// shortcut.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <vector>

#include "keys/fake_input_typing_xkb.h"

namespace {

using Kind = ShellStepKind;

// Evdev codes of the pc105 keyboard.
const uint32_t kA = 30, kB = 48, kC = 46, kQ = 16, kV = 47, kLeftShift = 42, kLeftCtrl = 29,
               kLeftAlt = 56, kCapsLock = 58;
// The key that the keymaps give ISO_Level3_Shift alone (<LVL3>, xkb keycode 92).
const uint32_t kLevel3 = 84;

// The keymap text of `layout`, as a compositor hands it to its clients.
Text KeymapOf(const char* layout) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    xkb_rule_names names{};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = layout;
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    Text result(text);
    free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return result;
}

ShellTypingStep Down(uint32_t key) {
    return {Kind::KeyDown, key, Text()};
}
ShellTypingStep Up(uint32_t key) {
    return {Kind::KeyUp, key, Text()};
}
ShellTypingStep Chars(const char* text) {
    return {Kind::Characters, 0, text};
}

// Every script ends by letting go of Alt, Ctrl and Shift.
std::vector<ShellTypingStep> WithFinalReleases(std::vector<ShellTypingStep> steps) {
    for (const uint32_t key : {kLeftAlt, kLeftCtrl, kLeftShift}) {
        steps.push_back(Up(key));
    }
    return steps;
}

TEST(PlanShellTyping, KeysOfTheLayoutAndTextForTheRest) {
    const struct {
        const char* label;
        const char* layout;
        uint32_t active;
        const char* script;
        bool capsLock;
        std::vector<ShellTypingStep> steps;
    } rows[] = {
        {"characters without a key become one run of text",
         "us",
         0,
         "a€😀b",
         false,
         {Down(kA), Up(kA), Chars("€😀"), Down(kB), Up(kB)}},
        {"a capital with Shift",
         "us",
         0,
         "A",
         false,
         {Down(kLeftShift), Down(kA), Up(kA), Up(kLeftShift)}},
        // The shell hands the window the modifier state apart from the keys: a Shift let go
        // after a run of keys overtook them, so each key gets its own.
        {"capitals in a row: Shift down and up around each",
         "us",
         0,
         "ABc",
         false,
         {Down(kLeftShift), Down(kA), Up(kA), Up(kLeftShift), Down(kLeftShift), Down(kB), Up(kB),
          Up(kLeftShift), Down(kC), Up(kC)}},
        {"a token's Shift held across keys: around each too",
         "us",
         0,
         "{Shift}ab{SHIFTUP}c",
         false,
         {Down(kLeftShift), Down(kA), Up(kA), Up(kLeftShift), Down(kLeftShift), Down(kB), Up(kB),
          Up(kLeftShift), Down(kC), Up(kC)}},
        {"two modifiers held: both, in the order they went down",
         "us",
         0,
         "{Ctrl}{Shift}ab{SHIFTUP}{CONTROLUP}",
         false,
         {Down(kLeftCtrl), Down(kLeftShift), Down(kA), Up(kA), Up(kLeftShift), Up(kLeftCtrl),
          Down(kLeftCtrl), Down(kLeftShift), Down(kB), Up(kB), Up(kLeftShift), Up(kLeftCtrl)}},
        {"Caps Lock on: framed so the case is the script's",
         "us",
         0,
         "a",
         true,
         {Down(kCapsLock), Up(kCapsLock), Down(kA), Up(kA), Down(kCapsLock), Up(kCapsLock)}},
        {"AltGr on a German layout",
         "de",
         0,
         "@",
         false,
         {Down(kLevel3), Down(kQ), Up(kQ), Up(kLevel3)}},
        // Russian users have a Latin layout beside; the shortcut takes its letter's key.
        {"a shortcut on a Cyrillic layout takes the Latin key",
         "ru,us",
         0,
         "{Ctrl}c{CONTROLUP}",
         false,
         {Down(kLeftCtrl), Down(kC), Up(kC), Up(kLeftCtrl)}},
        {"Cyrillic text on a Cyrillic layout is keys", "ru,us", 0, "ф", false, {Down(kA), Up(kA)}},
        {"Cyrillic text on a US layout is text",
         "us",
         0,
         "Жa",
         false,
         {Chars("Ж"), Down(kA), Up(kA)}},
        {"the active layout decides: ru,us with us active",
         "ru,us",
         1,
         "фa",
         false,
         {Chars("ф"), Down(kA), Up(kA)}},
        {"a layout the keymap lacks reads as its first", "us", 3, "a", false, {Down(kA), Up(kA)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ShellTypingPlan plan;
        ASSERT_TRUE(PlanShellTyping(KeymapOf(row.layout), row.active, row.script, row.capsLock,
                                    false, plan));
        EXPECT_EQ(plan.Steps, WithFinalReleases(row.steps));
    }
}

TEST(PlanShellTyping, PasteIsCtrlVOrCtrlShiftVForTerminals) {
    const Text us = KeymapOf("us");
    ShellTypingPlan plan;
    ASSERT_TRUE(PlanShellTyping(us, 0, "€", false, false, plan));
    const std::vector<FakeKeyEvent> ctrlV = {
        {kLeftCtrl, true}, {kV, true}, {kV, false}, {kLeftCtrl, false}};
    ASSERT_EQ(plan.Paste.size(), ctrlV.size());
    for (size_t i = 0; i < ctrlV.size(); ++i) {
        EXPECT_EQ(plan.Paste[i].Key, ctrlV[i].Key) << i;
        EXPECT_EQ(plan.Paste[i].Press, ctrlV[i].Press) << i;
    }
    ASSERT_TRUE(PlanShellTyping(us, 0, "€", false, true, plan));
    const std::vector<uint32_t> keys = {kLeftCtrl, kLeftShift, kV, kV, kLeftShift, kLeftCtrl};
    ASSERT_EQ(plan.Paste.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(plan.Paste[i].Key, keys[i]) << i;
        EXPECT_EQ(plan.Paste[i].Press, i < 3) << i;
    }
}

TEST(PlanShellTyping, AKeymapThatDoesNotCompilePlansNothing) {
    ShellTypingPlan plan;
    plan.Steps.push_back(Down(kA));
    EXPECT_FALSE(PlanShellTyping("xkb_keymap { nonsense", 0, "a", false, false, plan));
    EXPECT_TRUE(plan.Steps.empty());
    EXPECT_TRUE(plan.Paste.empty());
}

}  // namespace

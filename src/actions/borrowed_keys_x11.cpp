#include "actions/borrowed_keys_x11.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

#include "actions/typing_exits_x11.h"

namespace {

// `desc`'s keysyms as CoreKeyMap lays them out.
void CoreMapOf(XkbDescPtr desc, CoreKeyMap& map) {
    int widest = 1;
    for (int code = desc->min_key_code; code <= desc->max_key_code; ++code) {
        widest = std::max(widest, static_cast<int>(XkbKeyNumSyms(desc, code)));
    }
    map.MinKeycode = desc->min_key_code;
    map.KeysymsPerKeycode = widest;
    map.Keysyms.assign(static_cast<size_t>(desc->max_key_code - desc->min_key_code + 1) *
                           static_cast<size_t>(widest),
                       0);
    for (int code = desc->min_key_code; code <= desc->max_key_code; ++code) {
        const KeySym* syms = XkbKeySymsPtr(desc, code);
        for (int i = 0; i < XkbKeyNumSyms(desc, code); ++i) {
            map.Keysyms[static_cast<size_t>((code - desc->min_key_code) * widest + i)] =
                static_cast<uint32_t>(syms[i]);
        }
    }
}

}  // namespace

PressedKeys::PressedKeys(Display* display) : display_(display) {
    WatchPressedKeys(this);
}

PressedKeys::~PressedKeys() {
    ReleaseAll();
    XSync(display_, False);
    WatchPressedKeys(nullptr);
}

void PressedKeys::Send(uint8_t code, bool press) {
    if (code == 0 || down_[code] == press) {
        return;
    }
    if (press && TypingStopRequested()) {
        throw TypingStopped();
    }
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
    down_[code] = press;
}

void PressedKeys::ReleaseAll() {
    for (int code = 0; code < 256; ++code) {
        Send(static_cast<uint8_t>(code), false);
    }
}

void PressedKeys::ReleaseAllThrough(Display* other) const {
    for (int code = 0; code < 256; ++code) {
        if (down_[static_cast<size_t>(code)]) {
            XTestFakeKeyEvent(other, static_cast<unsigned int>(code), False, CurrentTime);
        }
    }
    XSync(other, False);
}

namespace {

// Binds or empties each of `keys` in `desc`: the first level of one group with the keysym, and
// with a Shifted keysym the Shift level too (the two-level type), or none.
bool SetKeys(XkbDescPtr desc, const std::vector<KeyBinding>& keys) {
    for (const KeyBinding& key : keys) {
        if (key.Keysym == 0 && key.Shifted == 0) {
            XkbChangeTypesOfKey(desc, key.Keycode, 0, XkbGroup1Mask, nullptr, nullptr);
            continue;
        }
        const int width = key.Shifted != 0 ? 2 : 1;
        int type[XkbNumKbdGroups] = {width == 2 ? XkbTwoLevelIndex : XkbOneLevelIndex};
        if (XkbChangeTypesOfKey(desc, key.Keycode, width, XkbGroup1Mask, type, nullptr) !=
            Success) {
            return false;
        }
        KeySym* syms = XkbResizeKeySyms(desc, key.Keycode, width);
        if (syms == nullptr) {
            return false;
        }
        syms[0] = key.Keysym;
        if (width == 2) {
            syms[1] = key.Shifted;
        }
    }
    return true;
}

// Under one grab of the server: reads `device`'s keymap as the server holds it now, plans the
// write from it (`plan`), and sends it in one request over its span, the keys between as just
// read. `held` then says what the run holds. False when the keymap cannot be read or a binding
// of the plan's was not made.
template <typename Plan>
bool WriteHeldKeycodes(Display* display, int device, HeldKeycodes& held, const Plan& plan) {
    XGrabServer(display);
    // With the actions: Xlib looks at a key's actions when it changes the key's width (a
    // keycode going from two levels to one), and would read them from a map it never fetched.
    XkbDescPtr desc = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask,
                                static_cast<unsigned int>(device));
    bool fine = desc != nullptr;
    if (desc != nullptr) {
        CoreKeyMap now;
        CoreMapOf(desc, now);
        const KeymapWrite write = plan(now);
        fine = SetKeys(desc, write.Keys) && write.AllBound;
        if (write.Span.First != 0) {
            XkbMapChangesRec changes{};
            changes.changed = XkbKeySymsMask;
            changes.first_key_sym = write.Span.First;
            changes.num_key_syms =
                static_cast<unsigned char>(write.Span.Last - write.Span.First + 1);
            XkbChangeMap(display, desc, &changes);
        }
        TakeWrite(held, write);
        XkbFreeKeyboard(desc, 0, True);
    }
    XUngrabServer(display);
    XSync(display, False);
    return fine;
}

}  // namespace

BorrowedKeycodes::BorrowedKeycodes(Display* display, int device, const SpareKeymapChanges& changes,
                                   PressedKeys& pressed)
    : display_(display), device_(device), changes_(changes), pressed_(pressed) {
    WatchBorrowedKeycodes(this);
}

BorrowedKeycodes::~BorrowedKeycodes() {
    GiveBack();
    WatchBorrowedKeycodes(nullptr);
}

bool BorrowedKeycodes::Make(const ChunkKeymapChange& change) {
    if (change.Bind.empty() && change.Unbind.empty()) {
        return false;
    }
    const bool bound = WriteHeldKeycodes(display_, device_, held_, [&](const CoreKeyMap& now) {
        return PlanChunkWrite(change, held_, now);
    });
    return bound && !change.Bind.empty();
}

void BorrowedKeycodes::GiveBack() {
    for (const uint8_t keycode : changes_.Borrowed) {
        pressed_.Send(keycode, false);
    }
    GiveBackThrough(display_);
}

void BorrowedKeycodes::GiveBackThrough(Display* other) {
    if (std::any_of(held_.begin(), held_.end(),
                    [](const KeyBinding& key) { return key.Keysym != 0 || key.Shifted != 0; })) {
        WriteHeldKeycodes(other, device_, held_,
                          [&](const CoreKeyMap& now) { return PlanGiveBack(held_, now); });
    }
}

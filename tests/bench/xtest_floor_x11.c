// qp_xtest_floor: the floor of the X11 typing benchmark. It sends the key events that type a
// text of characters on the keymap (ASCII), with nothing around them: it reads the core
// keyboard mapping once, finds each character's keycode and whether it needs Shift, sends the
// presses and releases in one loop of XTestFakeKeyEvent, a Shift kept down across the
// characters in a row that need it (as quickpick's translation does), and waits until the
// server has them all. No wait before, no keymap change, no check of where the keys go.
//
//   qp_xtest_floor FILE         types the text in FILE (UTF-8; exit code 1 when a character
//                               has no key on level 1 or 2 of the keymap, nothing sent then)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: qp_xtest_floor FILE\n");
        return 2;
    }
    FILE* file = fopen(argv[1], "rb");
    if (file == NULL) {
        return 1;
    }
    static unsigned char text[1 << 20];
    const size_t length = fread(text, 1, sizeof text, file);
    fclose(file);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        return 1;
    }
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    KeySym* map = XGetKeyboardMapping(display, (KeyCode)minCode, maxCode - minCode + 1, &perCode);
    // The keycode and Shift of each ASCII character: without Shift where a key has it so,
    // the lowest keycode among equals (as quickpick chooses).
    static unsigned char codeOf[128], shiftOf[128];
    for (int level = 1; level >= 0; --level) {
        for (int code = maxCode; code >= minCode; --code) {
            const KeySym sym = perCode > level ? map[(code - minCode) * perCode + level] : 0;
            if (sym >= 0x20 && sym < 0x7F) {
                codeOf[sym] = (unsigned char)code;
                shiftOf[sym] = (unsigned char)level;
            }
        }
    }
    XFree(map);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] >= 0x80 || codeOf[text[i]] == 0) {
            fprintf(stderr, "qp_xtest_floor: no key for byte %zu\n", i);
            return 1;
        }
    }
    int shifted = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (shiftOf[c] != shifted) {
            XTestFakeKeyEvent(display, shift, shiftOf[c] ? True : False, CurrentTime);
            shifted = shiftOf[c];
        }
        XTestFakeKeyEvent(display, codeOf[c], True, CurrentTime);
        XTestFakeKeyEvent(display, codeOf[c], False, CurrentTime);
    }
    if (shifted) {
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

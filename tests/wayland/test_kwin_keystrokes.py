"""Typing on KWin: fake input presses the keys of KWin's layout for the scripts of the X11
tests, their tokens and Ctrl+A as a shortcut, and enters the characters no key has by their
code point (Ctrl+Shift+U), which a GTK window takes exactly; no key stays down
(keystroke_cases.py)."""
from keystroke_cases import KeystrokeCases
from kwine2e import KWinScenario


class KWinKeystrokes(KeystrokeCases, KWinScenario):
    pass

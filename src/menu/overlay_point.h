// Where the menu opens on Wayland: the overlays (one over each output) a client learns the
// pointer from only when it enters one of them, the guess of a compositor that tells where the
// pointer is (KWin's scripts), and the output's centre when neither says anything.
#pragma once

#include <cstddef>
#include <vector>

// Where the pointer is thought to be when it never enters an overlay, in the layout's
// coordinates (all outputs together); unknown: an output's centre is taken.
struct PointerGuess {
    bool Known = false;
    int X = 0;
    int Y = 0;
};

// One overlay as the run saw it: the output it covers (its place in the layout and its size),
// whether the pointer entered it and where (in the overlay's own coordinates), and whether it
// holds the keyboard (the compositor's choice of output).
struct OverlaySeen {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Entered = false;
    int X = 0;
    int Y = 0;
    bool Focused = false;
};

// The overlay the menu opens on and the menu's top-left corner in its coordinates.
struct OverlayPoint {
    size_t Overlay = 0;
    int X = 0;
    int Y = 0;
};

// The first overlay the pointer entered, where it entered; else the overlay whose output holds
// the guess, at the guess; else the centre of the overlay that holds the keyboard, or of the
// first. `overlays` is not empty.
//   [{0,0,1280,1024}, {1280,0,1920,1080 entered at 300,200}] -> {1, 300, 200}
//   the same, nothing entered, guess (1500, 40)             -> {1, 220, 40}
//   nothing entered, no guess, none focused                 -> {0, 640, 512}
OverlayPoint ChooseOverlayPoint(const std::vector<OverlaySeen>& overlays,
                                const PointerGuess& guess);

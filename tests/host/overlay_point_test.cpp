/*
 * Hands the chooser a list of overlays, one per output, and a guess at the pointer, and checks
 * which overlay it picks and the point on it. Outputs and the guess share one coordinate space,
 * while the answer is counted from the picked overlay's own corner.
 */
#include "menu/overlay_point.h"

#include <gtest/gtest.h>

namespace {

OverlaySeen Output(int left, int top, int width, int height) {
    OverlaySeen seen;
    seen.Left = left;
    seen.Top = top;
    seen.Width = width;
    seen.Height = height;
    return seen;
}

PointerGuess Guess(int x, int y) {
    PointerGuess guess;
    guess.Known = true;
    guess.X = x;
    guess.Y = y;
    return guess;
}

struct Case {
    const char* Name;
    std::vector<OverlaySeen> Overlays;
    PointerGuess Guess;
    size_t Overlay;
    int X;
    int Y;
};

TEST(ChooseOverlayPoint, TakesTheEnteredOverlayThenTheGuessThenTheCentre) {
    const OverlaySeen left = Output(0, 0, 1280, 1024);
    const OverlaySeen right = Output(1280, 0, 1920, 1080);
    OverlaySeen rightEntered = right;
    rightEntered.Entered = true;
    rightEntered.X = 300;
    rightEntered.Y = 200;
    OverlaySeen leftEntered = left;
    leftEntered.Entered = true;
    leftEntered.X = 5;
    leftEntered.Y = 6;
    // Focus is tried where there is neither an enter nor a guess: it moves the choice from the
    // first output to this one.
    OverlaySeen rightFocused = right;
    rightFocused.Focused = true;
    // The guess 1500, 40 lies on the right output, whose left edge is 1280, so the point is 1500 -
    // 1280 = 220, 40. A centre is half the size: 1280 x 1024 gives 640, 512 and 1920 x 1080 gives
    // 960, 540.
    const std::vector<Case> cases = {
        {"the overlay entered, where it was entered", {left, rightEntered}, {}, 1, 300, 200},
        {"an enter counts before the guess", {leftEntered, right}, Guess(1500, 40), 0, 5, 6},
        {"the guess, on the output that holds it", {left, right}, Guess(1500, 40), 1, 220, 40},
        {"the guess on the first output", {left, right}, Guess(10, 1000), 0, 10, 1000},
        // Below both outputs: on neither.
        {"a guess on no output: the centre", {left, right}, Guess(1500, 1100), 0, 640, 512},
        {"nothing seen: the first output's centre", {left, right}, {}, 0, 640, 512},
        {"nothing seen: the focused output's centre", {left, rightFocused}, {}, 1, 960, 540},
        {"one overlay, nothing seen", {left}, {}, 0, 640, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const OverlayPoint point = ChooseOverlayPoint(c.Overlays, c.Guess);
        EXPECT_EQ(point.Overlay, c.Overlay);
        EXPECT_EQ(point.X, c.X);
        EXPECT_EQ(point.Y, c.Y);
    }
}

}  // namespace

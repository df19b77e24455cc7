/*
 * Tries entry, guess and keyboard focus in that order, returning an index into the caller's
 * vector.
 */
#include "menu/overlay_point.h"

OverlayPoint ChooseOverlayPoint(const std::vector<OverlaySeen>& overlays,
                                const PointerGuess& guess) {
    for (size_t i = 0; i < overlays.size(); ++i) {
        if (overlays[i].Entered) {
            return {i, overlays[i].X, overlays[i].Y};
        }
    }
    if (guess.Known) {
        for (size_t i = 0; i < overlays.size(); ++i) {
            const OverlaySeen& seen = overlays[i];
            // Right and bottom edges are excluded: with 1280-wide output at 0 beside one at 1280,
            // x = 1280 belongs to the second.
            if (guess.X >= seen.Left && guess.X < seen.Left + seen.Width && guess.Y >= seen.Top &&
                guess.Y < seen.Top + seen.Height) {
                return {i, guess.X - seen.Left, guess.Y - seen.Top};
            }
        }
    }
    size_t chosen = 0;
    for (size_t i = 0; i < overlays.size(); ++i) {
        if (overlays[i].Focused) {
            chosen = i;
            break;
        }
    }
    // A guess outside every overlay also ends here; chosen stays 0 when none is focused.
    return {chosen, overlays[chosen].Width / 2, overlays[chosen].Height / 2};
}

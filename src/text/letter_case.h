// The capital of a letter, for the scripts and alphabets a keyboard layout types: what a
// letter sent as a character becomes while Shift is held.
#pragma once

// The capital of `letter` when it is a small letter with a capital of one code point: Basic
// Latin, Latin-1, Latin Extended-A and B's paired letters, Latin Extended Additional, Greek,
// Cyrillic, Armenian and the full-width Latin letters; every
// other code point as it is (ß, whose capital is two letters in ordinary writing, among them).
//   'a' -> 'A'; U+00E9 é -> U+00C9 É; U+0436 ж -> U+0416 Ж; U+03C2 ς -> U+03A3 Σ;
//   U+00DF ß -> U+00DF; 'A' -> 'A'; '1' -> '1'
char32_t CapitalOf(char32_t letter);

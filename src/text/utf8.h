// UTF-8 inside the program: every Text that came from a menu file or the system is UTF-8
// once it has been read. Menu files may be saved as UTF-8 (with or without a byte-order
// mark) or in the ANSI code page; the choice is made once per file from its bytes.
#pragma once

#include <cstddef>
#include <string>

#include "text/text.h"

// The replacement character that stands for a byte that starts no valid sequence.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The three bytes of UTF-8's byte-order mark.
extern const char kUtf8Mark[4];

enum class MenuEncoding {
    Ansi,          // the system's ANSI code page, as Windows' "ANSI" files are
    Utf8,          // valid UTF-8 holding at least one multi-byte sequence, no mark
    Utf8WithMark,  // begins with EF BB BF; the mark is not part of the first line
};

// What one stretch of bytes says about UTF-8: whether every sequence in it is valid
// (shortest form, no surrogates, nothing above U+10FFFF, nothing cut off) and whether it
// holds at least one multi-byte sequence. Stretches combine with Utf8ScanJoin.
struct Utf8Scan {
    bool Valid = true;
    bool HasMultiByte = false;
};

// "abc" -> {valid, no multi-byte}; "Gr\xC3\xBC\xC3\x9F" -> {valid, multi-byte};
// "\xE9t\xE9" (ANSI) -> {invalid}; "\xC0\xAF" (overlong "/") -> {invalid}; "\xE2\x82" -> {invalid}
Utf8Scan ScanUtf8(const char* data, size_t size);
Utf8Scan ScanUtf8(const Text& text);
Utf8Scan Utf8ScanJoin(Utf8Scan a, Utf8Scan b);

// The encoding the program reads a file in, from what the whole file's bytes say:
// a leading mark -> Utf8WithMark; else valid with a multi-byte sequence -> Utf8; else Ansi
// (pure ASCII, too, reads the same either way).
MenuEncoding DecideMenuEncoding(bool startsWithMark, Utf8Scan scan);
MenuEncoding DecideMenuEncoding(const char* data, size_t size);

// True when `text` begins with the byte-order mark.
bool StartsWithUtf8Mark(const Text& text);

// Decodes the code point that starts at byte `index` (0-based) of `text` and returns how many
// bytes it takes (1 to 4). A byte that starts no valid sequence decodes as U+FFFD and takes
// one byte, so a scan over any bytes always moves on. `index` must be below the length.
// ("\xE2\x82\xAC", 0) -> U+20AC, 3; ("\xE9x", 0) -> U+FFFD, 1
int DecodeUtf8(const Text& text, size_t index, char32_t& codePoint);

// The UTF-8 bytes of a code point; a surrogate or a value above U+10FFFF gives U+FFFD's.
// 0x7F -> 7F; 0x80 -> C2 80; 0x7FF -> DF BF; 0x800 -> E0 A0 80; 0xFFFF -> EF BF BF;
// 0x10000 -> F0 90 80 80
Text EncodeUtf8(char32_t codePoint);

// The same bytes written to `bytes` (room for 4), and how many they are.
size_t EncodeUtf8Into(char32_t codePoint, char* bytes);

// The number of code points in `text` (each invalid byte counts as one).
int Utf8CharCount(const Text& text);

// The byte index (0-based) where the code point number `count` (0-based) starts; the length
// of the text when it has fewer code points.  ("\xC3\xA9ab", 1) -> 2
size_t Utf8ByteIndexOfChar(const Text& text, int count);

// What the ANSI conversion reuses from one line to the next: the UTF-16 form the system
// converts through on Windows (nothing elsewhere).
struct AnsiScratch {
    std::wstring Wide;
};

// Appends the `size` bytes at `ansi`, converted from the system's ANSI code page to UTF-8
// (MultiByteToWideChar with CP_ACP on Windows, the Windows-1252 table elsewhere), to `utf8`,
// which grows once, to the exact size. Whole lines at a time, so that the two-byte
// characters of East Asian code pages stay whole. False, with `utf8` as it was, when the
// system cannot convert them.  ("Caf\xE9", 4) -> appends "Caf\xC3\xA9"
bool AppendAnsiAsUtf8(const char* ansi, size_t size, Text& utf8, AnsiScratch& scratch);

// The text converted from the ANSI code page to UTF-8 (AppendAnsiAsUtf8); "" when the
// system cannot convert it.
Text AnsiToUtf8(const Text& ansi);

// Windows-1252 to UTF-8, byte by byte, appended to `utf8` (grown once, to the exact size);
// bytes 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 etc., as
// MultiByteToWideChar does for that code page.
void AppendWindows1252AsUtf8(const char* ansi, size_t size, Text& utf8);
Text Windows1252ToUtf8(const Text& ansi);

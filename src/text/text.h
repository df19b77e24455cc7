// Byte-string helpers with 1-based positions.
//
// A Text is a string of 8-bit bytes, UTF-8 once read (text/utf8.h), and holds no zero byte.
// Positions, counts and indexes are signed 32-bit; every operation accepts any value and
// clamps it as its contract says, so callers may pass a computed position of 0 or below
// (TextFind gives 0 for "not found") without a check of their own. Nothing here fails,
// keeps state or changes its arguments.
#pragma once

#include <string>

using Text = std::string;

// Number of bytes.
int TextLength(const Text& text);

// The first `count` bytes; a count below 0 gives "".  ("abcdef", 3) -> "abc"; ("ab", 5) -> "ab"
Text TextLeft(const Text& text, int count);

// At most `count` bytes from position `start`; a start below 1 counts as 1 and a negative
// count as 0.  ("abc", 2, 5) -> "bc"; ("abc", 0, 2) -> "ab"; ("abc", 4, 1) -> ""
Text TextMid(const Text& text, int start, int count);

// The bytes from position max(start, 1) to the end.  ("abcdef", 3) -> "cdef"; ("abc", 4) -> ""
Text TextMidToEnd(const Text& text, int start);

// Position, counted from the first byte of `text`, of the first `needle` at or after
// `start` (below 1 counts as 1); 0 when there is none or either text is empty.
// ("abcabc", "bc", 3) -> 5; ("abc", "B", 1) -> 0
int TextFind(const Text& text, const Text& needle, int start);

// The index-th field (from 1) of `text` cut at every byte equal to the first byte of
// `delimiter`. Empty fields count; an index out of range gives "". An empty delimiter cuts
// nothing.  ("my.tool.exe", 1, ".") -> "my"; ("a..c", 2, ".") -> ""; ("a.b", 3, ".") -> ""
Text TextField(const Text& text, int index, const Text& delimiter);

// Without leading and trailing spaces (0x20 only; tabs and line ends stay).
Text TextTrim(const Text& text);

// Lowercased UTF-8, character by character: on Windows by the system's own mapping
// (CharLowerBuffW), elsewhere the capitals of the Latin (ASCII, Latin-1, Latin Extended-A),
// Greek, Cyrillic and Armenian alphabets, paired as that mapping pairs them. ASCII text
// keeps its length and only A-Z change; other characters may change their length in bytes.
// A byte that starts no valid sequence stays.  "D:\Apps\<E acute>DITEUR.EXE" -> "d:\apps\<e acute>diteur.exe"
Text TextLower(const Text& text);

// `count` spaces; a count of 0 or below gives "".
Text TextSpaces(int count);

// The first byte as 0..255; "" gives 0.
int TextFirstCode(const Text& text);

// The file part of a path: after the last '/' or '\' anywhere in it, up to the first '"'
// after that; one leading '"' is skipped.
// "\device\harddiskvolume2\windows\explorer.exe" -> "explorer.exe"; "c:\dir\" -> "";
// "\"c:\my dir\app.exe\" -x" -> "app.exe"; "\"c:\my dir\app.exe\" /x" -> "x"
Text PathFilePart(const Text& path);

// The directory part of a path with its trailing separator: up to and including the last
// '/' or '\' before the first '|'; one leading '"' is skipped.
// "c:\program files\tool\app.exe" -> "c:\program files\tool\"; "app.exe" -> "";
// "c:\a\b.exe|c:\d\e.exe" -> "c:\a\"
Text PathDirPart(const Text& path);

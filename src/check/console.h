// What the checker's console program needs from the system it runs on. The Windows forms
// take the command line as UTF-16 and open files with the W functions; the host forms use
// the C library. Text is UTF-8 on both.
#pragma once

#include <cstdint>
#include <vector>

#include "keys/key_script.h"
#include "check/menu_tree.h"
#include "check/which_file.h"
#include "text/text.h"

// Binary standard streams (no CR added before LF), UTF-8 output on a Windows console.
void PrepareConsole();

// Writes UTF-8 text to standard output or standard error: to a Windows console as its
// characters (the console shows them whatever its code page), elsewhere as its bytes.
void WriteOut(const Text& text);
void WriteError(const Text& text);

// The arguments after the program's name, in UTF-8.
std::vector<Text> ConsoleArguments(int argc, char** argv);

// The file at `path` ("-": standard input), as much of it as the program would read and one
// byte more (kMenuFileSizeLimit + 1 bytes at most), so that a larger file is told from one
// at the limit without reading it all; false when it cannot be read.
bool ReadInputFile(const Text& path, Text& bytes);

// The size query the program makes of a menu file path: the size, -1 when nothing of that
// name exists, -2 for a directory.
int64_t MenuPathSize(const Text& path);

// What the program's own reading of a menu file makes of the file at `path`.
MenuFileRead ReadMenuFileAsProgram(const Text& path);

// The directory of the checker's own executable, ending in a separator ("" when unknown);
// quickpick.exe is built beside it.
Text OwnDirectory(const char* argv0);

// The edition whose rules the checker follows unless told otherwise: "windows" or "linux".
Text NativePlatformName();

// The separator this system writes between a directory and a file name.
char DirectorySeparator();

// Whether a program or document to start exists, as far as can be told from here.
ProgramPresence FindProgramFromHere(const Text& program);

// Whether the first word of a launch text is a program by the Linux rule
// (system/startable_program.h), as far as can be told from here: Unknown on Windows.
ProgramPresence FindLinuxProgramFromHere(const Text& word);

// The keyboard layout the keys would be typed with: true with the current layout on
// Windows; false elsewhere.
bool CurrentKeyLayout(KeyLayout& layout);

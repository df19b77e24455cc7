// Helpers the tests of line reading and menu files share: literal bytes with their zero bytes,
// and the names that failure messages give a line's terminator and kind.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "menu/line_reader.h"
#include "menu/menu_file.h"

// The bytes of a literal, zero bytes included.  Bytes("a\0b") -> 3 bytes
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// The name of `value` in a table of {value, name} rows; "?" for a value the table lacks.
template <typename Enum, size_t N>
const char* NameIn(const std::pair<Enum, const char*> (&names)[N], Enum value) {
    for (const auto& row : names) {
        if (row.first == value) {
            return row.second;
        }
    }
    return "?";
}

// LineTerminator::CrLf -> "crlf"
inline const char* TerminatorName(LineTerminator terminator) {
    static const std::pair<LineTerminator, const char*> kNames[] = {
        {LineTerminator::CrLf, "crlf"},     {LineTerminator::Lf, "lf"},
        {LineTerminator::LoneCr, "cr"},     {LineTerminator::Nul, "nul"},
        {LineTerminator::EndOfData, "end"},
    };
    return NameIn(kNames, terminator);
}

// MenuLineKind::SubmenuOpen -> "SubmenuOpen"
inline const char* KindName(MenuLineKind kind) {
    static const std::pair<MenuLineKind, const char*> kNames[] = {
        {MenuLineKind::Separator, "Separator"},
        {MenuLineKind::SubmenuOpen, "SubmenuOpen"},
        {MenuLineKind::SubmenuClose, "SubmenuClose"},
        {MenuLineKind::Item, "Item"},
    };
    return NameIn(kNames, kind);
}

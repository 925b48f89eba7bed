// Builders of Lua table-constructor text (module SLuaStrHelper).
//
// Engine data reaches the interface scripts as the text of Lua table
// constructors: "name=value," pairs and "[i]=value," items counted from 1.
// Each builder appends to S; the caller adds the outer braces where needed.
// Texts marked safe become Lua string literals of their UTF-8 form that
// read back exactly: long brackets of the lowest level that the text cannot
// close early (level 0 only without "[[", which Lua 5.1 refuses nested), a
// leading line break doubled as the lexer drops the first one, and a quoted
// string with escapes for a text holding CR, which long brackets would turn
// into LF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace foundation {

// The UTF-8 text as a Lua string literal, as described above.
std::string LuaLongString(std::string_view utf8);

// Name=Value,  -- with Safe a long-bracket string of the UTF-8 form of
// Value, else Value as it is in the 8-bit code page.
void LUASTR_Add(std::string& S, std::string_view Name, std::u16string_view Value, bool Safe);
void LUASTR_Add(std::string& S, std::string_view Name, std::int32_t Value);
void LUASTR_Add(std::string& S, std::string_view Name, std::int64_t Value);
void LUASTR_Add(std::string& S, std::string_view Name, bool Value);

// Name={Value},
void LUASTR_TABLE_ADD(std::string& S, std::string_view Name, std::string_view Value);

// [Index+1]=Value,  -- Index 0 empties S first.
void LUASTR_ARRAY_ADD(std::string& S, std::int32_t Index, std::string_view Value);

std::string LUASTR_BOOLTOSTR(bool Value);

// {[1]=a,[2]=b,...}; an empty list gives {}.
std::string LUASTR_INTARRAY(std::span<const std::int32_t> Values);
std::string LUASTR_BYTEARRAY(std::span<const std::uint8_t> Values);

}  // namespace foundation

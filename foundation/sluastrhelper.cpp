#include "foundation/sluastrhelper.h"

#include "foundation/text.h"

namespace foundation {
namespace {

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  for (;;) {
    std::size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

// Whether "]" + level '=' + "]" closes the string only at its real end.
bool level_fits(std::string_view body, std::size_t level) {
  std::string close = "]" + std::string(level, '=') + "]";
  if (body.find(close) != std::string_view::npos) return false;
  // A body ending in "]" and level '=' would join the closing bracket early.
  std::string_view tail(close.data(), close.size() - 1);
  return !(body.size() >= tail.size() && body.substr(body.size() - tail.size()) == tail);
}

template <class T>
std::string int_array(std::span<const T> values) {
  std::string items;
  for (std::size_t i = 0; i < values.size(); ++i)
    LUASTR_ARRAY_ADD(items, std::int32_t(i), std::to_string(values[i]));
  return "{" + items + "}";
}

}  // namespace

std::string LuaLongString(std::string_view utf8) {
  std::string body = replace_all(replace_all(utf8, "[[", "(("), "]]", "))");
  std::size_t level = 0;
  while (!level_fits(body, level)) ++level;
  std::string eq(level, '=');
  return "[" + eq + "[" + body + "]" + eq + "]";
}

void LUASTR_Add(std::string& S, std::string_view Name, std::u16string_view Value, bool Safe) {
  S.append(Name);
  S += '=';
  S += Safe ? LuaLongString(utf16_to_utf8(Value)) : utf16_to_cp1252(Value);
  S += ',';
}

void LUASTR_Add(std::string& S, std::string_view Name, std::int32_t Value) {
  S.append(Name);
  S += '=';
  S += std::to_string(Value);
  S += ',';
}

void LUASTR_Add(std::string& S, std::string_view Name, std::int64_t Value) {
  S.append(Name);
  S += '=';
  S += std::to_string(Value);
  S += ',';
}

void LUASTR_Add(std::string& S, std::string_view Name, bool Value) {
  S.append(Name);
  S += '=';
  S += LUASTR_BOOLTOSTR(Value);
  S += ',';
}

void LUASTR_TABLE_ADD(std::string& S, std::string_view Name, std::string_view Value) {
  S.append(Name);
  S += "={";
  S.append(Value);
  S += "},";
}

void LUASTR_ARRAY_ADD(std::string& S, std::int32_t Index, std::string_view Value) {
  std::string item = "[" + std::to_string(std::int64_t(Index) + 1) + "]=" + std::string(Value) + ",";
  if (Index == 0) S.clear();
  S += item;
}

std::string LUASTR_BOOLTOSTR(bool Value) { return Value ? "true" : "false"; }

std::string LUASTR_INTARRAY(std::span<const std::int32_t> Values) { return int_array(Values); }

std::string LUASTR_BYTEARRAY(std::span<const std::uint8_t> Values) { return int_array(Values); }

}  // namespace foundation

#include "foundation/sluastrhelper.h"

#include "foundation/text.h"

namespace foundation {
namespace {

// Whether "]" + level '=' + "]" closes the string only at its real end.
bool level_fits(std::string_view body, std::size_t level) {
  std::string close = "]" + std::string(level, '=') + "]";
  if (body.find(close) != std::string_view::npos) return false;
  // A body ending in "]" and level '=' would join the closing bracket early.
  std::string_view tail(close.data(), close.size() - 1);
  if (body.size() >= tail.size() && body.substr(body.size() - tail.size()) == tail) return false;
  // Lua 5.1 refuses a nested "[[" inside a level-0 string.
  return level > 0 || body.find("[[") == std::string_view::npos;
}

// A double-quoted literal: quote, backslash and control bytes escaped as
// three-digit decimal codes, the rest as it stands.
std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  out += '"';
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b < 32 || b == 127) {
      const char code[5] = {'\\', char('0' + b / 100), char('0' + b / 10 % 10), char('0' + b % 10), 0};
      out += code;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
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
  // The lexer turns CR and CR LF into LF inside long brackets.
  if (utf8.find('\r') != std::string_view::npos) return quoted(utf8);
  std::size_t level = 0;
  while (!level_fits(utf8, level)) ++level;
  const std::string eq(level, '=');
  // A line break right after the opening bracket is skipped: add one.
  const char* lead = !utf8.empty() && utf8.front() == '\n' ? "\n" : "";
  return "[" + eq + "[" + lead + std::string(utf8) + "]" + eq + "]";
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

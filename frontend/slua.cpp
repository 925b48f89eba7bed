#include "frontend/slua.h"

#include "foundation/pdebug.h"
#include "foundation/text.h"

namespace frontend {

TLUA* LUAScript = nullptr;

namespace {

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  for (;;) {
    size_t hit = s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(s, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(s, pos, std::string::npos);
  return out;
}

bool is_blank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

std::string LuaLongBracket(std::string_view text) {
  for (size_t level = 0;; ++level) {
    std::string close(level + 2, '=');
    close.front() = ']';
    close.back() = ']';
    std::string out(close);
    out.front() = out.back() = '[';
    const size_t body_start = out.size();
    out.append(text).append(close);
    if (out.find(close, body_start) == body_start + text.size()) return out;
  }
}

std::string TLUA::SafeAnsiString(std::string_view text) {
  return LuaLongBracket(replace_all(replace_all(std::string(text), "[[", "(("), "]]", "))"));
}

std::string TLUA::SafeString_UTF8(std::u16string_view text) {
  return SafeAnsiString(foundation::utf16_to_utf8(text));
}

void TLUA::ToLua(std::string_view text, std::string_view) {
  if (is_blank(text)) return;
  if (!open_) {
    foundation::DebugLog(foundation::LOG_DX, "ToLua (no Lua state): " + std::string(text));
    return;
  }
}

void TLUA::Close() { open_ = false; }

void SLuaInit() {
  if (!LUAScript) LUAScript = new TLUA;
}

void SLuaDone() {
  delete LUAScript;
  LUAScript = nullptr;
}

}  // namespace frontend

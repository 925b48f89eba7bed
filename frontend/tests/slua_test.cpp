#include "frontend/slua.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace frontend {
namespace {

// The content of the first long-bracket string of a Lua text, read as the
// Lua 5.1 lexer reads it: the level from the opening bracket, the string
// ending at the first closing bracket of that level.  Empty optional when the
// text is not one string.
std::pair<bool, std::string> lua_long_string(const std::string& lua) {
  if (lua.size() < 2 || lua[0] != '[') return {false, {}};
  size_t level = 0;
  while (1 + level < lua.size() && lua[1 + level] == '=') ++level;
  if (1 + level >= lua.size() || lua[1 + level] != '[') return {false, {}};
  const std::string close = "]" + std::string(level, '=') + "]";
  const size_t start = level + 2;
  const size_t end = lua.find(close, start);
  if (end == std::string::npos || end + close.size() != lua.size()) return {false, {}};
  const std::string body = lua.substr(start, end - start);
  if (level == 0 && body.find("[[") != std::string::npos) return {false, {}};  // nesting is refused
  return {true, body};
}

TEST(LuaStrings, LongBracketsHoldEveryText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "[[abc]]"},
      {"", "[[]]"},
      {"a[[b]]c", "[[a((b))c]]"},
      {"[[[", "[[(([]]"},
      {"pass]", "[=[pass]]=]"},
      {"]", "[=[]]=]"},
      {"x]=", "[[x]=]]"},
      {"a]=]", "[==[a]=]]==]"},
      {"]]]", "[=[))]]=]"},
  };
  for (const auto& [text, lua] : cases) {
    const std::string got = TLUA::SafeAnsiString(text);
    EXPECT_EQ(got, lua) << text;
    const auto [ok, body] = lua_long_string(got);
    EXPECT_TRUE(ok) << got;
  }
  // Texts without brackets read back unchanged.
  for (const std::string text : {"pass]", "]", "x]=", "a]=]", "MPJOIN 1-2", "C:\\path\\"}) {
    const auto [ok, body] = lua_long_string(TLUA::SafeAnsiString(text));
    EXPECT_TRUE(ok);
    EXPECT_EQ(body, text);
  }
  EXPECT_EQ(TLUA::SafeString_UTF8(u"\u00e9t\u00e9]"), "[=[\xC3\xA9t\xC3\xA9]]=]");
}

TEST(LuaStrings, ClosedStateRunsNothing) {
  TLUA lua;
  EXPECT_FALSE(lua.IsOpen());
  lua.ToLua("FROMKQ_DOLOGOS()");
  lua.ToLua("   ");
  lua.Close();
  EXPECT_FALSE(lua.IsOpen());
}

}  // namespace
}  // namespace frontend

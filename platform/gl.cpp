/*
 * Defines the OpenGL pointers and fills or empties them, with the header's table driving each of
 * these steps. The pointers are shared by the whole program and stay null until Load, which calls
 * glGetString itself and so needs a current context.
 */
#include "platform/gl.h"

#include <cctype>

namespace platform::gl {

#define ZARN_GL_DEFINE(version, type, glname, member) type member = nullptr;
ZARN_GL_ENTRY_POINTS(ZARN_GL_DEFINE)
#undef ZARN_GL_DEFINE

std::string LoadResult::message() const {
  if (missing.empty()) return {};
  std::string text = "OpenGL entry points missing:";
  for (size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : " ") + missing[i];
  return text;
}

int ParseVersion(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  if (!*p) return 0;
  // The bound in the loop below keeps a long run of digits from overflowing.
  int major = 0;
  while (std::isdigit(static_cast<unsigned char>(*p)) && major < 1000) major = major * 10 + (*p++ - '0');
  int minor = 0;
  if (*p == '.' && std::isdigit(static_cast<unsigned char>(p[1]))) minor = p[1] - '0';
  return major * 10 + minor;
}

LoadResult Load(ProcLookup lookup) {
  // With a null lookup, a GetString left from an earlier Load would otherwise be called below.
  Unload();
  LoadResult result;
  // Bound ahead of the table, whose entries are chosen by the version it reports.
  if (lookup) GetString = reinterpret_cast<decltype(GetString)>(lookup("glGetString"));
  if (GetString) result.version = ParseVersion(reinterpret_cast<const char*>(GetString(GL_VERSION)));
  const int version = result.version;

// With version 21, the entry points of 3.0 become null but are not reported, since 30 is above
// kRequiredVersion.
#define ZARN_GL_BIND(ver, type, glname, member)                                 \
  if (ver <= version && lookup) member = reinterpret_cast<type>(lookup(#glname)); \
  else member = nullptr;                                                       \
  if (!member && ver <= kRequiredVersion) result.missing.push_back(#glname);
  ZARN_GL_ENTRY_POINTS(ZARN_GL_BIND)
#undef ZARN_GL_BIND

  // glGetString itself was answered even when the version text was not.
  if (!GetString && lookup) GetString = reinterpret_cast<decltype(GetString)>(lookup("glGetString"));
  if (GetString) std::erase(result.missing, std::string("glGetString"));
  return result;
}

void Unload() {
#define ZARN_GL_CLEAR(version, type, glname, member) member = nullptr;
  ZARN_GL_ENTRY_POINTS(ZARN_GL_CLEAR)
#undef ZARN_GL_CLEAR
}

std::vector<std::string> EntryPointNames() {
  std::vector<std::string> names;
#define ZARN_GL_NAME(version, type, glname, member) names.push_back(#glname);
  ZARN_GL_ENTRY_POINTS(ZARN_GL_NAME)
#undef ZARN_GL_NAME
  return names;
}

}  // namespace platform::gl

// utf16text: turns a UTF-8 text source into the game's UTF-16 text file form.
//
//   utf16text SOURCE OUT
//
// The source is UTF-8 (a byte-order mark at its start is skipped) with LF or
// CR LF line ends.  OUT is UTF-16LE after the mark FF FE, every line ended
// by CR alone, as the game's .wri readers expect.  A source that is not
// valid UTF-8 or holds a lone CR is refused with its line number.
#include "foundation/text.h"
#include "platform/config.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool fail(const std::string& text) {
  std::fprintf(stderr, "utf16text: %s\n", text.c_str());
  return false;
}

bool convert(const std::string& source, const std::string& out_path) {
  std::string why;
  std::optional<std::string> bytes = platform::read_host_file(source, &why);
  if (!bytes) return fail(source + ": cannot read (" + why + ")");
  const std::vector<std::string_view> lines = foundation::utf8_lines(*bytes);

  std::u16string text;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    const std::string at = source + ":" + std::to_string(k + 1);
    if (line.find('\r') != std::string_view::npos) return fail(at + ": a CR inside the line");
    const std::optional<std::u16string> wide = foundation::utf8_to_utf16_strict(line);
    if (!wide) return fail(at + ": invalid UTF-8");
    text += *wide;
    text += u'\r';
  }

  std::string out = "\xFF\xFE";
  out.reserve(2 + 2 * text.size());
  for (char16_t c : text) {
    out += char(c & 0xFF);
    out += char(c >> 8);
  }
  if (!platform::write_host_file_atomic(out_path, out))
    return fail(out_path + ": cannot write (" + std::strerror(errno) + ")");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: utf16text SOURCE OUT\n");
    return 2;
  }
  return convert(argv[1], argv[2]) ? 0 : 1;
}

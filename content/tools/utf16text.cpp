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

namespace {

bool fail(const std::string& text) {
  std::fprintf(stderr, "utf16text: %s\n", text.c_str());
  return false;
}

bool convert(const std::string& source, const std::string& out_path) {
  std::string why;
  std::optional<std::string> bytes = platform::read_host_file(source, &why);
  if (!bytes) return fail(source + ": cannot read (" + why + ")");
  std::string_view all = *bytes;
  if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);

  std::u16string text;
  size_t pos = 0;
  for (int line_no = 1; pos < all.size(); ++line_no) {
    size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string at = source + ":" + std::to_string(line_no);
    if (line.find('\r') != std::string_view::npos) return fail(at + ": a CR inside the line");
    std::u16string wide = foundation::utf8_to_utf16(line);
    if (foundation::utf16_to_utf8(wide) != line) return fail(at + ": invalid UTF-8");
    text += wide;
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

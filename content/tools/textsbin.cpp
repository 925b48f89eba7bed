// textsbin: builds the language texts file texts.bin from text sources and
// writes a texts.bin back out as a source.
//
//   textsbin build [--stamp TEXT] -o texts.bin SOURCE...
//   textsbin dump texts.bin [-o SOURCE]
//
// A source is UTF-8 (a byte-order mark at its start is skipped), one text a
// line:
//
//   ; a comment                  lines whose first non-blank is ';'
//   12=Veverovo Mine~Level %d    number '=' text
//
// The number (1 to 999999, blanks around it allowed) is the text's number;
// the text is everything after the first '=', exactly as written, in its
// stored form ('*' shows as '|', '~' as a line break).  Numbers not given are
// empty texts.  Several sources make one file; a number given twice is an
// error.  The stamp is the program's ident-list stamp unless --stamp gives
// another.  dump writes every non-empty text and the last number, so that
// building its output gives the same file again.
#include "foundation/exception.h"
#include "foundation/ident.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "platform/config.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using foundation::Exception;

constexpr uint32_t kMaxNumber = 999999;

int usage() {
  std::fprintf(stderr,
               "usage: textsbin build [--stamp TEXT] -o texts.bin SOURCE...\n"
               "       textsbin dump texts.bin [-o SOURCE]\n");
  return 2;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct Source {
  std::map<uint32_t, std::u16string> texts;
  std::map<uint32_t, std::string> where;  // "file:line" of each number
};

void read_source(const std::string& file, Source& src) {
  std::string why;
  std::optional<std::string> bytes = platform::read_host_file(file, &why);
  if (!bytes) throw Exception(file + ": cannot read (" + why + ")");
  const std::vector<std::string_view> lines = foundation::utf8_lines(*bytes);
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    const std::string at = file + ":" + std::to_string(k + 1);
    std::string_view t = trim_blanks(line);
    if (t.empty() || t.front() == ';') continue;

    const size_t eq = line.find('=');
    std::string_view num = eq == std::string_view::npos ? std::string_view() : trim_blanks(line.substr(0, eq));
    uint64_t n = 0;
    bool ok = !num.empty() && num.size() <= 9;
    for (char c : num) {
      if (c < '0' || c > '9') ok = false;
      n = n * 10 + uint64_t(c - '0');
    }
    if (!ok) throw Exception(at + ": not a \"number=text\" line");
    if (n < 1 || n > kMaxNumber)
      throw Exception(at + ": number " + std::string(num) + " is outside 1 to " + std::to_string(kMaxNumber));
    std::optional<std::u16string> decoded = foundation::utf8_to_utf16_strict(line.substr(eq + 1));
    if (!decoded) throw Exception(at + ": invalid UTF-8");
    std::u16string text = std::move(*decoded);
    if (text.find(u'\r') != std::u16string::npos)
      throw Exception(at + ": a CR inside the text (write a line break as '~')");
    auto [it, fresh] = src.where.emplace(uint32_t(n), at);
    if (!fresh) throw Exception(at + ": text " + std::to_string(n) + " is given again (first at " + it->second + ")");
    src.texts.emplace(uint32_t(n), std::move(text));
  }
}

void write_file(const std::string& file, std::string_view bytes) {
  const size_t slash = file.rfind('/');
  if (slash != std::string::npos && slash > 0) platform::make_host_dirs(file.substr(0, slash));
  if (!platform::write_host_file_atomic(file, bytes))
    throw Exception(file + ": cannot write (" + std::strerror(errno) + ")");
}

int build(const std::vector<std::string>& args) {
  std::string out, stamp(foundation::VersionOfThisFile);
  std::vector<std::string> sources;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == "--stamp" && i + 1 < args.size()) {
      stamp = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      return usage();
    } else {
      sources.push_back(args[i]);
    }
  }
  if (out.empty() || sources.empty()) return usage();
  Source src;
  for (const std::string& s : sources) read_source(s, src);
  const uint32_t last = src.texts.empty() ? 0 : src.texts.rbegin()->first;
  std::vector<std::u16string> texts(last);
  for (auto& [n, t] : src.texts) texts[n - 1] = std::move(t);
  std::vector<uint8_t> bin = foundation::BuildTextsBin(stamp, texts);
  write_file(out, std::string_view(reinterpret_cast<const char*>(bin.data()), bin.size()));
  return 0;
}

int dump(const std::vector<std::string>& args) {
  std::string in, out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size())
      out = args[++i];
    else if (!args[i].empty() && args[i][0] == '-')
      return usage();
    else if (in.empty())
      in = args[i];
    else
      return usage();
  }
  if (in.empty()) return usage();
  std::string why;
  std::optional<std::string> bytes = platform::read_host_file(in, &why);
  if (!bytes) throw Exception(in + ": cannot read (" + why + ")");
  std::optional<foundation::TTextsBin> tb =
      foundation::ReadTextsBin(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  if (!tb) throw Exception(in + ": corrupted texts.bin");

  std::string text = "; texts.bin stamp " + tb->Stamp + "\n";
  const int64_t last = int64_t(tb->NumItems) - 1;
  for (int64_t n = 1; n <= last; ++n) {
    const std::u16string t = *tb->Text(n);
    if (t.empty() && n != last) continue;
    const std::string u8 = foundation::utf16_to_utf8(t);
    if (t.find_first_of(u"\r\n") != std::u16string::npos || foundation::utf8_to_utf16_strict(u8) != t)
      throw Exception(in + ": text " + std::to_string(n) + " cannot be written as a source line");
    text += std::to_string(n) + "=" + u8 + "\n";
  }
  if (out.empty()) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0 ||
        std::ferror(stdout))
      throw Exception("standard output: cannot write (" + std::string(std::strerror(errno ? errno : EIO)) + ")");
    return 0;
  }
  write_file(out, text);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string cmd = args.front();
  args.erase(args.begin());
  try {
    if (cmd == "build") return build(args);
    if (cmd == "dump") return dump(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "textsbin: %s\n", e.what());
    return 1;
  }
  return usage();
}

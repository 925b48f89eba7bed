/*
 * Keeps option trees as text files, one file per tree, and serves reads and writes from a cached
 * model of each file. InitRegTree finds the file and makes sure the tree's key exists in it; only
 * then does RegKey become non-zero, and query and set do nothing without it. The typed readers and
 * writers all end in query and set, which go through load, and each set rewrites the whole file
 * through store. g_lock guards the cache and is taken by InitRegTree, query and set, while load
 * and store expect it to be held.
 */
#include "foundation/pgameopt.h"

#include "foundation/pdebug.h"
#include "foundation/text.h"
#include "platform/config.h"
#include "platform/fs.h"

#include <atomic>
#include <charconv>
#include <map>
#include <mutex>
#include <optional>

namespace foundation {

std::unique_ptr<TRegTree> CommonOpt;

namespace {

constexpr std::u16string_view kKeyRoot = u"Software\\Brenn\\";

using Value = TRegFileValue;
using Key = TRegFileKey;
using Model = TRegFileModel;

// The parsed content of one file, with the stamp the file had when it was read or written. When
// valid is false, the next load reads the disk again whatever the stamp says.
struct Cache {
  platform::FileStamp stamp;
  bool valid = false;
  Model model;
};

std::mutex g_lock;                        // every file of every tree
// Starts at 1 because 0 in RegKey means that the tree is not open.
std::atomic<TRegKey> g_next_key{1};

// By host path.  Made on first use, never destroyed: options may be read
// from other modules' finalisation.
std::map<std::string, Cache>& caches() {
  static auto* c = new std::map<std::string, Cache>;
  return *c;
}

// ---- Text forms ------------------------------------------------------------------

void append_escape(std::string& out, char16_t c) {
  static const char hex[] = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
}

// A quoted text: '\' and '"' escaped, control characters and unpaired
// surrogate halves as \uXXXX, everything else UTF-8.
std::string quote(std::u16string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c == u'\\') {
      out += "\\\\";
    } else if (c == u'"') {
      out += "\\\"";
    } else if (c < 0x20 || c == 0x7F) {
      append_escape(out, c);
    } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
               s[i + 1] < 0xE000) {
      // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600. The extra ++i skips the second half.
      append_utf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      append_escape(out, c);
    } else {
      append_utf8(out, c);
    }
  }
  out += '"';
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads a quoted text at line[i]; i moves past the closing quote.
std::optional<std::u16string> unquote(std::string_view line, size_t& i) {
  if (i >= line.size() || line[i] != '"') return std::nullopt;
  ++i;
  std::u16string out;
  while (i < line.size()) {
    char c = line[i];
    if (c == '"') {
      ++i;
      return out;
    }
    if (c == '\\') {
      if (i + 1 >= line.size()) return std::nullopt;
      char e = line[i + 1];
      if (e == '\\' || e == '"') {
        out += char16_t(e);
        i += 2;
      } else if (e == 'u' && i + 6 <= line.size()) {
        char16_t v = 0;
        for (size_t k = 2; k < 6; ++k) {
          int d = hex_digit(line[i + k]);
          if (d < 0) return std::nullopt;
          v = char16_t((v << 4) | d);
        }
        out += v;
        i += 6;
      } else {
        return std::nullopt;
      }
      continue;
    }
    auto ch = next_utf8_strict(line, i);
    if (!ch) return std::nullopt;
    append_utf16(out, *ch);
  }
  return std::nullopt;
}

// Key paths carry no control characters and no unpaired surrogate halves,
// so the section lines need no escapes.
bool valid_key_path(std::u16string_view path) {
  for (size_t i = 0; i < path.size(); ++i) {
    char16_t c = path[i];
    if (c < 0x20 || c == 0x7F) return false;
    if (c >= 0xD800 && c < 0xDC00) {
      if (i + 1 >= path.size() || path[i + 1] < 0xDC00 || path[i + 1] >= 0xE000) return false;
      ++i;
    } else if (c >= 0xDC00 && c < 0xE000) {
      return false;
    }
  }
  return true;
}

// ---- The file ----------------------------------------------------------------------

}  // namespace

// Damage costs single lines, not the file: a bad line is counted and skipped. Keys and values are
// found by their upper-case names, so repeated sections merge and, for a repeated value, the first
// spelling and the last data are kept. Sections and values must start in the first column; only
// blank and comment lines may be indented.
TRegFileModel ParseRegTreeText(std::string_view text, size_t& damaged) {
  Model model;
  Key* current = nullptr;
  damaged = 0;
  for (const std::string_view line : utf8_lines(text)) {
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == ';' || line[first] == '#') continue;
    if (line[0] == '[') {
      // The last bracket closes the section, so a path may contain ']' itself: "[a]b]" reads as
      // "a]b". "[]" is refused because close must be above 1.
      size_t close = line.rfind(']');
      std::optional<std::u16string> path;
      if (close != std::string_view::npos && close > 1 &&
          line.find_first_not_of(" \t", close + 1) == std::string_view::npos)
        path = utf8_to_utf16_strict(line.substr(1, close - 1));
      if (!path || !valid_key_path(*path)) {
        ++damaged;
        // Without this the following values would land in the previous section; now each of them
        // counts as damaged until a good section line comes.
        current = nullptr;   // its values cannot be placed
        continue;
      }
      Key& key = model[upper(*path)];
      if (key.path.empty()) key.path = *path;
      current = &key;
      continue;
    }
    size_t i = 0;
    auto name = unquote(line, i);
    std::optional<std::u16string> data;
    if (name && i < line.size() && line[i] == '=') {
      ++i;
      data = unquote(line, i);
      // Only blanks may follow the closing quote; other text makes the whole line damaged.
      if (data && line.find_first_not_of(" \t", i) != std::string_view::npos) data.reset();
    }
    if (!data || !current) {
      ++damaged;
      continue;
    }
    Value& v = current->values[upper(*name)];
    if (v.name.empty()) v.name = *name;
    v.data = *data;
  }
  return model;
}

// Must write what ParseRegTreeText reads. Key paths go out unescaped, which works because
// valid_key_path admits neither line breaks nor unpaired surrogates.
std::string RegTreeText(const TRegFileModel& model, std::u16string_view tree) {
  std::string out = "; Options of " + utf16_to_utf8(std::u16string(kKeyRoot) + std::u16string(tree)) +
                    ", written by the program.\n";
  for (const auto& [upper_path, key] : model) {
    std::u16string line = u"[" + key.path + u"]";
    out += "\n";
    out += utf16_to_utf8(line);
    out += "\n";
    for (const auto& [upper_name, value] : key.values) {
      out += quote(value.name);
      out += '=';
      out += quote(value.data);
      out += '\n';
    }
  }
  return out;
}

namespace {

// The file's key tree as it is on disk now.  Called with g_lock held.
Model& load(const std::string& file) {
  Cache& cache = caches()[file];
  // The stamp is taken before the read: if another process writes in between, the stored stamp is
  // the older one and the next load can notice the difference.
  platform::FileStamp stamp = platform::host_file_stamp(file);
  if (cache.valid && stamp == cache.stamp) return cache.model;
  cache.model.clear();
  cache.stamp = stamp;
  cache.valid = true;
  if (!stamp.exists) return cache.model;
  std::string error;
  auto bytes = platform::read_host_file(file, &error);
  if (!bytes) {
    DebugLog(LOG_UsedFiles, "Options file " + file + " cannot be read (" + error + "): defaults used");
    return cache.model;
  }
  size_t damaged = 0;
  cache.model = ParseRegTreeText(*bytes, damaged);
  if (damaged > 0)
    DebugLog(LOG_UsedFiles, "Options file " + file + ": " + std::to_string(damaged) +
                                " damaged line(s) skipped");
  return cache.model;
}

// Writes the model out; the cache follows the disk either way.
bool store(const std::string& file, const Model& model, std::u16string_view tree) {
  Cache& cache = caches()[file];
  size_t slash = file.rfind('/');
  // The folder is made first, as it may not exist before the first option is written.
  bool ok = slash != std::string::npos && platform::make_host_dirs(file.substr(0, slash)) &&
            platform::write_host_file_atomic(file, RegTreeText(model, tree));
  if (ok) {
    if (&cache.model != &model) cache.model = model;
    // Takes the stamp of the file just written, so that the next load does not mistake this write
    // for a foreign change.
    cache.stamp = platform::host_file_stamp(file);
    cache.valid = true;
  } else {
    // The next load then goes back to the disk instead of trusting a model that may not match it.
    cache.valid = false;
  }
  return ok;
}

// The part before the first backslash names the file, so sub-keys share their tree's file. Without
// a backslash, find gives npos and substr takes the whole text.
std::u16string tree_name(std::u16string_view sub_key) {
  size_t cut = sub_key.find(u'\\');
  return std::u16string(sub_key.substr(0, cut));
}

std::optional<std::int32_t> parse_decimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  size_t start = (s[0] == '+') ? 1 : 0;   // a leading '-' is read by from_chars
  // from_chars does not accept '+', so it is skipped here; a lone "+" and "+-5" are refused.
  if (start == 1 && (s.size() == 1 || s[1] == '-')) return std::nullopt;
  std::int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data() + start, s.data() + s.size(), v);
  // The whole text must be used up: "12a" fails, as does a number outside 32 bits.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string RegTreeFile(std::u16string_view sub_key) {
  std::string dir = platform::config_dir();
  if (dir.empty()) return {};
  std::string name;
  for (char16_t c : tree_name(sub_key)) {
    // Other characters become '_', which keeps separators and dots out of the file name: "A/B"
    // gives "A_B.reg".
    bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                 c == u'_' || c == u'-' || c == u' ';
    name += plain ? char(c) : '_';
  }
  if (name.empty() || name[0] == ' ') name.insert(name.begin(), '_');
  // An existing file of another letter case is the same tree.
  return platform::host_path_in(dir, name + ".reg");
}

// Always leaves an object in tree, even when no file can be used; RegKey then stays unset and
// reads through it give their defaults.
void InitRegTree(std::unique_ptr<TRegTree>& tree, std::u16string_view sub_key) {
  auto t = std::make_unique<TRegTree>();
  t->SubKey = std::u16string(sub_key);
  t->LastKey = std::u16string(kKeyRoot) + t->SubKey;
  t->file_ = RegTreeFile(sub_key);
  if (!t->file_.empty() && valid_key_path(t->LastKey)) {
    std::lock_guard lock(g_lock);
    Model& model = load(t->file_);
    std::u16string id = upper(t->LastKey);
    bool open = model.count(id) > 0;
    if (!open) {
      // The new key goes into a copy, so a failed write does not leave it in the cached model as
      // if it were on disk.
      Model next = model;
      next[id].path = t->LastKey;
      open = store(t->file_, next, tree_name(sub_key));
    }
    if (open) t->RegKey = g_next_key.fetch_add(1);
  }
  tree = std::move(t);
}

TRegTree::~TRegTree() = default;

// Looks the key up afresh at each call, so changes made to the file by another process are seen.
// out is left untouched when false is returned.
bool TRegTree::query(std::string_view name, std::u16string& out) const {
  if (RegKey == 0) return false;
  std::lock_guard lock(g_lock);
  Model& model = load(file_);
  auto key = model.find(upper(LastKey));
  if (key == model.end()) return false;
  auto v = key->second.values.find(upper(cp1252_to_utf16(name)));
  if (v == key->second.values.end()) return false;
  out = v->second.data;
  return true;
}

void TRegTree::set(std::string_view name, std::u16string_view value) {
  if (RegKey == 0) return;
  std::lock_guard lock(g_lock);
  // A copy, for the reason given in InitRegTree. Reading the file again first keeps values that
  // others have written since.
  Model next = load(file_);
  Key& key = next[upper(LastKey)];
  if (key.path.empty()) key.path = LastKey;
  std::u16string wname = cp1252_to_utf16(name);
  Value& v = key.values[upper(wname)];
  // An existing value keeps its first spelling; only its data changes.
  if (v.name.empty()) v.name = wname;
  v.data = std::u16string(value);
  store(file_, next, tree_name(SubKey));
}

std::string TRegTree::ReadString(std::string_view name, std::string_view def) const {
  std::u16string data;
  if (!query(name, data)) return std::string(def);
  std::string text = utf16_to_cp1252(data);
  // A text over the limit is not shortened but replaced by the default. The limit is tested before
  // the cut at the first zero character, so what follows the zero counts too.
  if (text.size() > kRegReadLimitBytes) return std::string(def);
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

std::u16string TRegTree::ReadWideString(std::string_view name, std::u16string_view def) const {
  std::u16string data;
  if (!query(name, data)) return std::u16string(def);
  if (data.size() > kRegReadLimitWide) return std::u16string(def);
  size_t zero = data.find(u'\0');
  if (zero != std::u16string::npos) data.resize(zero);
  return data;
}

bool TRegTree::ReadBool(std::string_view name, bool def) const {
  // Any stored text other than "1" reads as false, even "true" with a default of true; the default
  // serves only when ReadString falls back to it.
  return ReadString(name, def ? "1" : "0") == "1";
}

std::int32_t TRegTree::ReadInt(std::string_view name, std::int32_t def) const {
  // The default passes through as text when nothing is stored; value_or covers stored text that is
  // no number.
  return parse_decimal(ReadString(name, std::to_string(def))).value_or(def);
}

void TRegTree::WriteString(std::string_view name, std::string_view value) {
  set(name, cp1252_to_utf16(value));
}

void TRegTree::WriteWideString(std::string_view name, std::u16string_view value) { set(name, value); }

void TRegTree::WriteBool(std::string_view name, bool value) { WriteString(name, value ? "1" : "0"); }

void TRegTree::WriteInt(std::string_view name, std::int32_t value) {
  WriteString(name, std::to_string(value));
}

void PGameOptInit() { InitRegTree(CommonOpt, u"Zarnfall"); }

void PGameOptDone() { CommonOpt.reset(); }

}  // namespace foundation

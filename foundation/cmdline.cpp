/*
 * Turns the program's parameters into settings: the words are taken once from the process, and
 * each pass folds their case, looks them up in its own switch table and runs the matching handler.
 * Handlers write either to globals, which keep their value until something overwrites them, or to
 * the caller's TCommandLine. The number, address and resolution readers below serve those handlers
 * and differ in how they treat bad text: some return a default, others throw or end the program.
 */
#include "foundation/cmdline.h"

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "foundation/ssinglecore.h"
#include "foundation/text.h"
#include "platform/fpu.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdio>

namespace foundation {

namespace {

// The list is built on the first call, from UTF-8 arguments converted to code page 1252, and then
// shared. ParamWords and SetParamWords both go through this one reference, so setting new words
// replaces what earlier ParamWords callers see and invalidates any views into the old words.
std::vector<std::string>& param_words() {
  static std::vector<std::string> words = [] {
    std::vector<std::string> w;
    for (const std::string& a : platform::command_line_args()) w.push_back(utf8_to_cp1252(a));
    return w;
  }();
  return words;
}

// Word i of the pass, or an empty word past the end.
std::string_view word_at(std::span<const std::string> words, size_t i) {
  // The result is a view into `words`, not a copy, so the words must outlive its use.
  return i < words.size() ? std::string_view(words[i]) : std::string_view();
}

// The strict number of a switch's argument: the conversion error names the
// switch.
std::int32_t switch_number(std::string_view sw, std::string_view text) {
  if (auto v = TryStrToInt(text)) return *v;
  throw Exception(std::string(sw) + ": '" + std::string(text) + "' is not a valid integer value");
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const std::vector<std::string>& ParamWords() { return param_words(); }
void SetParamWords(std::vector<std::string> words) { param_words() = std::move(words); }

// Reads in a fixed order: blanks, one sign, an optional hexadecimal prefix, then digits to the
// very end. Blanks are skipped only in front, so " 42" gives 42 while "42 " gives nothing.
std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Rejects text with no digits left: empty, blanks only, a lone sign, or a bare "$" or "0x".
  if (i >= text.size()) return std::nullopt;
  std::uint64_t v = 0;
  for (; i < text.size(); ++i) {
    int d = hex ? hex_digit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (d < 0) return std::nullopt;
    v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
    // Testing after each digit keeps v within 32 bits before the next multiplication, so the
    // 64-bit sum can't wrap however long the text is.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    // A hexadecimal value fills all 32 bits.
    std::uint32_t u = static_cast<std::uint32_t>(v);
    // Unsigned negation wraps as wanted: "$FFFFFFFF" and "-$1" both end up as -1.
    if (negative) u = 0u - u;
    return static_cast<std::int32_t>(u);
  }
  if (negative) {
    // The negative range reaches one further than the positive: "-2147483648" is accepted,
    // "2147483648" is not. Negating in 64 bits avoids overflow at that limit.
    if (v > 2147483648ull) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(v));
  }
  if (v > 2147483647ull) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t def) { return TryStrToInt(text).value_or(def); }

std::int32_t StrToInt(std::string_view text) {
  if (auto v = TryStrToInt(text)) return *v;
  throw Exception("'" + std::string(text) + "' is not a valid integer value");
}

// Signs and separators are dropped too, so "-12 34" becomes "1234"; text without digits gives an
// empty string, which the strict conversions reject.
std::string CleanNumStr(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

// ---- The switch tables ----------------------------------------------------------
//
// Each pass is a table of switches: the word (in the pass's case), the words
// after it that the switch consumes, and its handler.  A pass folds each
// word, looks it up once, runs the handler and skips the consumed words.

namespace {

// What a handler reads: the switch as folded, the next two words (empty past
// the end) and the record.
struct SwitchArgs {
  // The views are valid only while the handler runs, since `word` points to a local of run_pass. A
  // handler that keeps text must copy it.
  std::string_view word;
  std::string_view next;
  std::string_view after_next;
  TCommandLine& line;
};

struct Switch {
  std::string_view word;
  int consumes;
  // A plain function pointer, so handlers can't capture; all they need must come through
  // SwitchArgs or globals.
  void (*handle)(const SwitchArgs&);
};

// Entries must be spelled in lower case, as this pass folds the words that way; any other spelling
// would never match.
constexpr Switch kPass1[] = {
    {"singlecore", 0, [](const SwitchArgs& a) { a.line.multi_core = false; }},
    {"multicore", 0, [](const SwitchArgs& a) { a.line.multi_core = true; }},
    {"core", 1, [](const SwitchArgs& a) { SingleCore_Core = StrToIntDef(a.next, 1); }},
};

// Entries must be in upper case here.
constexpr Switch kPass2[] = {
    {"LOG", 0, [](const SwitchArgs&) { UseLogsInFinal = true; }},
    {"TICKLOG", 0, [](const SwitchArgs&) { UseTickLog = true; }},
    {"SKIP", 0, [](const SwitchArgs&) { SkipLogo = true; }},
    {"WINDOW", 0,
     [](const SwitchArgs&) {
       // WindowBorder is left as it is, so BORDER works both before and after WINDOW.
       VOkne = true;
       WindowFullScreen = false;
     }},
    {"WINDOWFULL", 0,
     [](const SwitchArgs&) {
       VOkne = true;
       WindowFullScreen = true;
     }},
    {"WINDOWEX", 0,
     [](const SwitchArgs&) {
       VOkne = true;
       WindowBorder = true;
       WindowFullScreen = false;
     }},
    {"BORDER", 0, [](const SwitchArgs&) { WindowBorder = true; }},
    {"TIMEDEMO", 0, [](const SwitchArgs&) { Timedemo = true; }},
    {"DEVMODE", 0, [](const SwitchArgs&) { DeveloperMode = true; }},
    {"/H", 0,
     [](const SwitchArgs& a) {
       a.line.do_host = true;
       ExternalHost = true;
     }},
    {"/J", 2,
     [](const SwitchArgs& a) {
       a.line.do_join = true;
       TWinsockAddr addr;
       // The result can be ignored: an empty address leaves addr cleared, and join_address is set
       // all the same. Having a value there therefore doesn't mean an address was given.
       ParseZoneIP(a.after_next, addr);
       a.line.join_address = addr;
     }},
    {"NOLISTING", 0, [](const SwitchArgs&) { MSNoListing = true; }},
    {"KQLINK", 1,
     [](const SwitchArgs& a) {
       // Called only for its exception: GameMSDoJoin must not be set when the argument holds no
       // digits.
       switch_number(a.word, CleanNumStr(a.next));
       GameMSDoJoin = true;
     }},
    {"MPJOIN", 1, [](const SwitchArgs& a) { ProcessMPJoin(a.next, a.line); }},
    {"CBTEST", 0, [](const SwitchArgs&) { CBTESTMODE = true; }},
    {"TXTBINTOTXT", 0, [](const SwitchArgs&) { TXTBINTOWRI = true; }},
    {"CLANBASEURL", 1, [](const SwitchArgs& a) { ClanbaseURL = std::string(a.next); }},
    {"CODEPAGE", 0, [](const SwitchArgs& a) { ForceCodePage = StrToIntDef(a.next, -1); }},
    {"CUSTOMRES", 2,
     [](const SwitchArgs& a) {
       a.line.width = switch_number(a.word, a.next);
       a.line.height = switch_number(a.word, a.after_next);
     }},
    {"MULTISAMPLE", 1,
     [](const SwitchArgs& a) { KQ_MultiSample = static_cast<std::uint8_t>(switch_number(a.word, a.next)); }},
    {"CENTERWINDOW", 0, [](const SwitchArgs&) { CenterWindow = true; }},
    {"LIMITMOUSE2", 0, [](const SwitchArgs&) { LimitMouse2 = true; }},
    {"LIMITMOUSE3", 0,
     [](const SwitchArgs&) {
       LimitMouse2 = true;
       LimitWithClipRect = true;
     }},
    {"MASKEXCEPTIONS", 0, [](const SwitchArgs&) { platform::mask_fpu_exceptions(); }},
    {"CUSTOMBPP", 1, [](const SwitchArgs& a) { switch_number(a.word, a.next); }},
    {"FORCEINSTLANG", 1, [](const SwitchArgs& a) { ForceInstLang = upper(a.next); }},
    {"FORCEDUBBINGLANG", 1, [](const SwitchArgs& a) { ForceDubbingLang = upper(a.next); }},
    {"ENABLEFPSCOUNTER", 0, [](const SwitchArgs&) { EnableFPSCounter = true; }},
    {"DISABLEFPSCOUNTER", 0, [](const SwitchArgs&) { EnableFPSCounter = false; }},
    {"ENABLEVSYNC", 0, [](const SwitchArgs&) { EnableNOVSYNC = false; }},
    {"DISABLEVSYNC", 0, [](const SwitchArgs&) { EnableNOVSYNC = true; }},
    {"GLOBALBCAST", 1, [](const SwitchArgs&) {}},
    {"COMMPANELFORCESHORTCUTS", 0, [](const SwitchArgs& a) { a.line.comm_panel_force_shortcuts = true; }},
};

void run_pass(std::span<const Switch> table, std::string (*fold)(std::string_view),
              std::span<const std::string> words, TCommandLine& line) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string w = fold(words[i]);
    const auto s = std::find_if(table.begin(), table.end(), [&](const Switch& e) { return e.word == w; });
    if (s == table.end()) continue;
    s->handle(SwitchArgs{w, word_at(words, i + 1), word_at(words, i + 2), line});
    // The loop's own step adds one more. With CUSTOMRES at index 0, i becomes 2 and the next word
    // looked up is index 3. Skipping past the end simply ends the loop.
    i += size_t(s->consumes);
  }
}

}  // namespace

void CommandLinePass1(std::span<const std::string> words, TCommandLine& line) {
  run_pass(kPass1, [](std::string_view w) { return lower(w); }, words, line);
}

void CommandLinePass2(std::span<const std::string> words, TCommandLine& line) {
  run_pass(kPass2, [](std::string_view w) { return upper(w); }, words, line);
}

// ---- Helpers ------------------------------------------------------------------------

TZoneIP ReadZoneIP(std::string_view text, TWinsockAddr& addr) {
  addr = TWinsockAddr{};
  if (text.empty()) return TZoneIP::Empty;
  addr.ip_family = 2;
  addr.ip_port = to_network_port(kStandardPort);

  std::string_view rest = text;
  for (int k = 0; k < 3; ++k) {
    const size_t dot = rest.find('.');
    // Without a '.', the part is empty and nothing is removed.
    const std::string_view part = dot == std::string_view::npos ? std::string_view() : rest.substr(0, dot);
    addr.ip_addr[k] = static_cast<std::uint8_t>(StrToIntDef(part, 0));
    if (dot != std::string_view::npos) rest.remove_prefix(dot + 1);
  }
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) {
    addr.ip_addr[3] = static_cast<std::uint8_t>(StrToIntDef(rest, 0));
  } else {
    addr.ip_addr[3] = static_cast<std::uint8_t>(StrToIntDef(rest.substr(0, colon), 0));
    const auto port = static_cast<std::uint16_t>(StrToIntDef(rest.substr(colon + 1), kStandardPort));
    addr.ip_port = to_network_port(port);
  }

  char plain[24], with_port[32];
  std::snprintf(plain, sizeof plain, "%u.%u.%u.%u", addr.ip_addr[0], addr.ip_addr[1], addr.ip_addr[2],
                addr.ip_addr[3]);
  std::snprintf(with_port, sizeof with_port, "%s:%u", plain,
                static_cast<unsigned>(from_network_port(addr.ip_port)));
  return text == plain || text == with_port ? TZoneIP::Valid : TZoneIP::Invalid;
}

bool ParseZoneIP(std::string_view text, TWinsockAddr& addr) {
  switch (ReadZoneIP(text, addr)) {
    case TZoneIP::Empty: return false;
    // Relies on ShowFatalErr not returning; otherwise control would run on into the Valid case and
    // the result would be true.
    case TZoneIP::Invalid: ShowFatalErr(std::string(text) + " is not valid IP address");
    case TZoneIP::Valid: break;
  }
  return true;
}

void ProcessMPJoin(std::string_view text, TCommandLine& line) {
  const size_t dash = text.find('-');
  // An early return leaves both game numbers as they were.
  if (dash == std::string_view::npos || dash == 0) {
    MSMPJOIN = false;
    return;
  }
  line.kqn_game_id = static_cast<std::uint32_t>(StrToIntDef(text.substr(0, dash), 0));
  line.kqs_game_id = static_cast<std::uint32_t>(StrToIntDef(text.substr(dash + 1), 0));
  MSMPJOIN = *line.kqn_game_id > 0 || *line.kqs_game_id > 0;
}

void ExtractKQResolution(std::int32_t& width, std::int32_t& height) {
  width = 1024;
  height = 768;
  // The defaults are already in place for the early return, and each half falls back on its own:
  // "1280 abc" gives 1280 by 768. A second blank between the numbers does no harm, because the
  // conversion skips leading blanks.
  const size_t space = KQResolution.find(' ');
  if (space == std::string::npos) return;
  width = StrToIntDef(std::string_view(KQResolution).substr(0, space), 1024);
  height = StrToIntDef(std::string_view(KQResolution).substr(space + 1), 768);
}

}  // namespace foundation

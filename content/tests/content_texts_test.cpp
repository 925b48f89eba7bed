// The shipped English texts: every number the code asks for has a text, and
// the sources are what the game's readers take them for.
#include "foundation/plang.h"
#include "foundation/text.h"
#include "world/pgameuidef.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ZARN_SOURCE_DIR;
const fs::path kContent = kSource / "content";

// Numbers that reach the language module through a variable or a table, so
// that no literal call shows them: the default profile name, the
// missing-archive question, the answers of the in-game dialogs, the two
// forms of the crystal resource's name, and the campaign screen's run
// captions and questions.
const std::vector<int> kIndirectNumbers = {419, 492, 483, 484, 485, 486, 487, 996, 997,
                                           505, 506, 511, 512, 513, 770, 771, 772};

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

struct Text {
  std::string where;  // file:line
  std::u16string text;
};

// Where a source's texts go: a texts.bin source (for textsbin: ';' comments,
// "number=text" kept exactly) or a Lang<LNG>.wri source (read as the game
// reads the .wri lines).
enum class Kind { TextsBin, Wri };

// Adds the source's texts; a line that is not a text is a failure.
void read_texts(const fs::path& file, Kind kind, std::map<int, Text>& texts) {
  const std::string bytes = read_all(file);
  const std::vector<std::string_view> lines = foundation::utf8_lines(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line(lines[i]);
    const std::string at = fs::relative(file, kSource).string() + ":" + std::to_string(i + 1);
    uint32_t id = 0;
    std::u16string text;
    if (kind == Kind::TextsBin) {
      std::string t = trim(line);
      if (t.empty() || t[0] == ';') continue;
      size_t eq = line.find('=');
      std::string num = eq == std::string::npos ? std::string() : trim(line.substr(0, eq));
      if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos) {
        ADD_FAILURE() << at << ": not a number=text line: " << line;
        continue;
      }
      id = uint32_t(std::stoul(num));
      text = foundation::utf8_to_utf16(line.substr(eq + 1));
    } else {
      if (trim(line).empty()) continue;
      if (!foundation::ParseLangLine(foundation::utf8_to_utf16(line), id, text)) {
        ADD_FAILURE() << at << ": the game would ignore this line: " << line;
        continue;
      }
    }
    auto [it, fresh] = texts.emplace(int(id), Text{at, text});
    if (!fresh) ADD_FAILURE() << at << ": text " << id << " is given already at " << it->second.where;
  }
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The English texts the game folder gets: texts.bin and the LangENG.wri
// tables of the game's own archives (a mod's tables are not counted).
std::map<int, Text> shipped_english_texts() {
  std::map<int, Text> texts;
  for (const char* archive : {"data1", "data5"}) {
    fs::path root = kContent / archive;
    if (!fs::is_directory(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      std::string name = foundation::lower(e.path().filename().string());
      if (name == "texts.bin.utf8")
        read_texts(e.path(), Kind::TextsBin, texts);
      else if (name == "langeng.wri.utf8")
        read_texts(e.path(), Kind::Wri, texts);
    }
  }
  return texts;
}

struct Use {
  int number;
  std::string where;
};

// Literal numbers of LangGetString calls in the program sources and of
// localization calls in the interface scripts (tests, benchmarks and fuzz
// targets use fixtures of their own).
std::vector<Use> literal_uses(int& files_scanned) {
  static const std::set<std::string> kSkipped = {"build", "tests", "fuzz", "bench", ".git"};
  // The interface scripts ask through localization().
  static const std::regex kCall(R"((?:LangGetString\w*|localization)\s*\(\s*([0-9]+))");
  std::vector<Use> uses;
  files_scanned = 0;
  for (auto it = fs::recursive_directory_iterator(kSource); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    if (it->is_directory()) {
      if (kSkipped.count(p.filename().string())) it.disable_recursion_pending();
      continue;
    }
    std::string ext = p.extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".c" && ext != ".lua") continue;
    ++files_scanned;
    const std::string bytes = read_all(p);
    const std::vector<std::string_view> lines = foundation::utf8_lines(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string line(lines[i]);
      for (std::sregex_iterator m(line.begin(), line.end(), kCall), end; m != end; ++m)
        uses.push_back({std::stoi((*m)[1]),
                        fs::relative(p, kSource).string() + ":" + std::to_string(i + 1)});
    }
  }
  return uses;
}

TEST(ShippedTexts, EveryNumberTheCodeAsksForHasAnEnglishText) {
  std::map<int, Text> texts = shipped_english_texts();
  int scanned = 0;
  std::vector<Use> uses = literal_uses(scanned);
  ASSERT_GT(scanned, 50) << "the source tree was not found at " << kSource;
  for (int n : kIndirectNumbers) uses.push_back({n, "the list of numbers used indirectly"});

  for (const Use& u : uses) {
    auto it = texts.find(u.number);
    if (it == texts.end())
      ADD_FAILURE() << "text " << u.number << " (asked for at " << u.where
                    << ") is missing from content/data1/Texts/texts.bin.utf8";
    else if (trim(foundation::utf16_to_utf8(it->second.text)).empty())
      ADD_FAILURE() << "text " << u.number << " (asked for at " << u.where << ") is empty at "
                    << it->second.where;
  }
}

TEST(ShippedTexts, EveryCommandButtonHintAndRequirementHasAText) {
  const std::map<int, Text> texts = shipped_english_texts();
  for (const world::TIconName& icon : world::IconNames) {
    for (int n : {icon.Hint, icon.HintReq}) {
      if (n == 0) continue;
      auto it = texts.find(n);
      EXPECT_TRUE(it != texts.end() && !trim(foundation::utf16_to_utf8(it->second.text)).empty())
          << "text " << n << " of icon " << icon.Name;
    }
  }
}

TEST(ShippedTexts, PlaceholdersAreOnlyOnesTheFormatterFills) {
  // '%' with any other character is dropped with it by the formatter.
  for (const auto& [n, t] : shipped_english_texts()) {
    const std::u16string& s = t.text;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] != u'%') continue;
      char16_t next = i + 1 < s.size() ? s[i + 1] : u'\0';
      EXPECT_TRUE(next == u'd' || next == u'D' || next == u's' || next == u'S')
          << t.where << ": text " << n << " has a '%' that no parameter fills";
      ++i;
    }
  }
}

TEST(ShippedTexts, CrystalNamesAreOneWordInCapitalsAndInLowerCase) {
  std::map<int, Text> texts = shipped_english_texts();
  ASSERT_TRUE(texts.count(996) && texts.count(997));
  const std::u16string& cap = texts[996].text;
  const std::u16string& low = texts[997].text;
  EXPECT_GE(low.size(), 5u) << "the replacement rewrites the name's first five letters";
  EXPECT_EQ(foundation::upper(low), cap);
  EXPECT_NE(low, cap);
}

TEST(ShippedTexts, EveryLineOfEveryWriSourceDefinesAText) {
  // Mods included: a line the game cannot read would be dropped unseen.
  int sources = 0;
  for (const auto& e : fs::recursive_directory_iterator(kContent)) {
    std::string name = foundation::lower(e.path().filename().string());
    if (!e.is_regular_file() || !ends_with(name, ".wri.utf8")) continue;
    // Language tables live under Texts\; the rules' name files have their own form.
    if (foundation::lower(e.path().parent_path().filename().string()) != "texts") continue;
    ++sources;
    std::map<int, Text> texts;
    read_texts(e.path(), Kind::Wri, texts);
    EXPECT_FALSE(texts.empty()) << e.path();
  }
  EXPECT_GE(sources, 2);
}

}  // namespace

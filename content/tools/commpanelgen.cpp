// commpanelgen: compiles the command panel's source into the files the game
// reads, under an archive folder:
//
//   commpanelgen SOURCE OUT KINDS
//
//   OUT/interface/CommButtons.dat      pages and buttons (frontend/commbuttonsfile.h)
//   OUT/interface/Buttons.txt          cell, half, picture and name of every icon
//   OUT/interface/commbuttons.png      the button pictures, 36 x 36 each
//   OUT/interface/commbuttons.png.anim their frame size
//   OUT/interface/hints/*.png          the pictures of the in-game hints
//
// The source's format is described at its top (content/commpanel/
// commbuttons.txt).  The pictures lie in columns of 27; picture p sits in
// row p mod 27 of column group p div 27, each group five columns wide:
// disabled, normal, under the pointer, researched, pressed; the pictograms
// are picgen's, in the logo ramps of its descriptions KINDS (picgen/
// kinds.txt).  Errors name
// the source, the line and what is wrong; nothing is written then.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/picgen/picgen.h"
#include "foundation/text.h"
#include "frontend/commbuttonsfile.h"
#include "world/pgameuidef.h"

namespace {

using frontend::TCommButton;
using frontend::TCommButtonPage;

// Turns a text description of pages and buttons into the panel's data file, its icon list and its
// drawn pictures. The source is read line by line into buttons and pages that refer to each other
// by name; compiling gives every button a slot and replaces the names with numbers. Compiling also
// notes the first cell in which each icon appears, and both the icon list and the picture sheet
// use that to tell half buttons from whole ones. Drawing therefore has to follow compiling.
constexpr int kCell = 36;
constexpr int kPerColumn = 27;
// Rounds up, so a last group that is only partly filled still gets its columns: 28 icons would
// need (28 + 26) / 27 = 2 groups.
constexpr int kGroups = (world::IconTypeCount + kPerColumn - 1) / kPerColumn;

// A position of -1 means any free slot. The page in next stays a name until compile resolves it,
// so a button may open a page that is defined further down.
struct Button {
  int position = -1;
  std::string name;
  int icon = 0;
  std::string next;
  int tech = 0;
  std::string str;
};

// An empty second name means an undivided cell. A name of "-" is kept as it is and becomes -1 in
// compile.
struct Cell {
  std::vector<int> nations;  // empty: all
  std::string first, second;
};

// Each of the nine cells holds a list, because different nations may get different buttons there.
// Entries are applied in source order, so a later one replaces an earlier one for the nations they
// share.
struct Page {
  int key = -1;  // -1: a sub-menu page
  std::string name, base;
  std::vector<Cell> cells[9];
  int line = 0;
};

// The order of pages matters: a page's index decides the number other records use for it and the
// ID of a sub-menu page.
struct Source {
  std::vector<Button> buttons;
  std::vector<Page> pages;
};

[[noreturn]] void fail(const std::string& where, int line, const std::string& what) {
  throw std::runtime_error(where + "(" + std::to_string(line) + "): " + what);
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A word of digits only is taken as the icon number itself. A number beyond the icon count falls
// through to the lookup by name, which normally ends in the error. For a name, the result is the
// Icon field of the entry found, not its index.
int icon_of(const std::string& word, const std::string& src, int line) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int v = std::stoi(word);
    if (v < world::IconTypeCount) return v;
  }
  const int i = world::GetIconIndexFromName(word);
  if (i < 0) fail(src, line, "no icon " + word);
  return world::IconNames[std::size_t(i)].Icon;
}

Source read_source(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  Source s;
  std::string text;
  int line = 0;
  // The page that cell lines belong to. A button line clears it, so a cell line is accepted only
  // after a page line with no button line between them.
  Page* page = nullptr;
  while (std::getline(in, text)) {
    ++line;
    // A semicolon starts a comment that runs to the end of the line.
    if (const std::size_t c = text.find(';'); c != std::string::npos) text.erase(c);
    const std::vector<std::string> w = words(text);
    if (w.empty()) continue;
    if (w[0] == "button") {
      page = nullptr;
      if (w.size() < 4) fail(path, line, "a button needs a position, a name and an icon");
      Button b;
      b.position = w[1] == "*" ? -1 : std::stoi(w[1]);
      b.name = w[2];
      b.icon = icon_of(w[3], path, line);
      for (std::size_t i = 4; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        const std::string key = w[i].substr(0, eq), value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
        if (key == "next")
          b.next = value;
        else if (key == "tech")
          b.tech = std::stoi(value);
        else if (key == "str")
          b.str = value;
        else
          fail(path, line, "unknown key " + key);
      }
      s.buttons.push_back(b);
    } else if (w[0] == "page") {
      if (w.size() < 3) fail(path, line, "a page needs a key and a name");
      Page p;
      p.key = w[1] == "sub" ? -1 : std::stoi(w[1]);
      p.name = w[2];
      p.line = line;
      for (std::size_t i = 3; i < w.size(); ++i) {
        if (w[i].rfind("base=", 0) != 0) fail(path, line, "unknown key " + w[i]);
        p.base = w[i].substr(5);
      }
      s.pages.push_back(p);
      // Taken anew after each push_back, because growing the vector may move the pages.
      page = &s.pages.back();
    } else if (page && !w[0].empty() && w[0][0] >= '1' && w[0][0] <= '9' && w[0].size() == 1) {
      // Example: "3 [0,2] Foo/Bar" adds to cells[2] an entry for nations 0 and 2 with first Foo
      // and second Bar.
      Cell c;
      std::size_t i = 1;
      if (i < w.size() && w[i].front() == '[') {
        // Drops the first and last character, the brackets. The list must hold no blanks, since
        // the line is already split at them and the leftover words would fail the count check
        // below.
        std::string list = w[i].substr(1, w[i].size() - 2);
        std::replace(list.begin(), list.end(), ',', ' ');
        for (const std::string& n : words(list)) c.nations.push_back(std::stoi(n));
        ++i;
      }
      // Exactly one word must remain after the optional nation list.
      if (i + 1 != w.size()) fail(path, line, "a cell names one button or two split by /");
      const std::size_t slash = w[i].find('/');
      c.first = w[i].substr(0, slash);
      if (slash != std::string::npos) c.second = w[i].substr(slash + 1);
      page->cells[w[0][0] - '1'].push_back(c);
    } else {
      fail(path, line, "cannot read '" + text + "'");
    }
  }
  return s;
}

// A first_cell of 0 marks an icon that no page shows. The braces make every entry start that way.
struct Compiled {
  std::vector<TCommButtonPage> pages;
  std::vector<TCommButton> buttons;
  std::array<std::pair<int, int>, world::IconTypeCount> first_cell{};  // cell 1..9, half 0..2
};

// Works in passes that build on each other: complete the buttons, give them slots, index the
// pages, then write out buttons and pages with numbers for names. The source is changed on the
// way, because missing buttons are appended to it.
Compiled compile(Source& s, const std::string& src) {
  // A plain button for every icon that has none of its name.
  std::map<std::string, int, std::less<>> by_name;
  // Buttons and pages are looked up by this key, so upper and lower case make no difference in the
  // source.
  auto key = [](const std::string& n) { return foundation::lower(n); };
  // emplace refuses a key that exists, which is how two buttons of one name are found.
  for (std::size_t i = 0; i < s.buttons.size(); ++i)
    if (!by_name.emplace(key(s.buttons[i].name), int(i)).second) fail(src, 0, "two buttons named " + s.buttons[i].name);
  for (int it = 0; it < world::IconTypeCount; ++it) {
    const std::string& n = world::IconNames[std::size_t(it)].Name;
    // Buttons from the source win over the plain ones. The name is entered in the map at once, so
    // a second icon of the same name adds no further button.
    if (n.empty() || by_name.count(key(n))) continue;
    Button b;
    b.name = n;
    b.icon = it;
    by_name.emplace(key(n), int(s.buttons.size()));
    s.buttons.push_back(b);
  }
  // Positions: the fixed ones, then the rest in order into the gaps.
  std::vector<int> order;
  std::vector<int> slot_of(s.buttons.size(), -1);
  // Example with at most four fixed slots: A at 2, B at *, C at 0 and D at * give the order C, B,
  // A, D. B fills the gap at 1 and D is added at the end.
  for (std::size_t i = 0; i < s.buttons.size(); ++i) {
    const int p = s.buttons[i].position;
    if (p < 0) continue;
    if (p >= int(order.size())) order.resize(std::size_t(p) + 1, -1);
    if (order[std::size_t(p)] >= 0) fail(src, 0, "two buttons at position " + std::to_string(p));
    order[std::size_t(p)] = int(i);
  }
  // The first kCommFixedButtons slots must exist even if no button names them; the loop below then
  // has to fill them.
  if (order.size() < std::size_t(frontend::kCommFixedButtons)) order.resize(frontend::kCommFixedButtons, -1);
  std::size_t gap = 0;
  for (std::size_t i = 0; i < s.buttons.size(); ++i) {
    if (s.buttons[i].position >= 0) continue;
    while (gap < order.size() && order[gap] >= 0) ++gap;
    if (gap == order.size()) order.push_back(-1);
    order[gap] = int(i);
  }
  // The next line uses every entry as an index, so none may still be -1.
  if (std::find(order.begin(), order.end(), -1) != order.end()) fail(src, 0, "a fixed position is left empty");
  // The reverse of order: from a button's index in the source to its slot in the file.
  for (std::size_t p = 0; p < order.size(); ++p) slot_of[std::size_t(order[p])] = int(p);

  // Pages by name; keys of sub-menu pages are 69 + their position.
  std::map<std::string, int, std::less<>> page_of;
  for (std::size_t i = 0; i < s.pages.size(); ++i) page_of[key(s.pages[i].name)] = int(i);
  std::map<int, int> page_of_key;
  for (std::size_t i = 0; i < s.pages.size(); ++i)
    if (s.pages[i].key >= 0) page_of_key.emplace(s.pages[i].key, int(i));

  Compiled c;
  // Buttons are written in slot order, because the pages refer to them by slot + 1.
  for (std::size_t p = 0; p < order.size(); ++p) {
    const Button& b = s.buttons[std::size_t(order[p])];
    const world::TIconName& icon = world::IconNames[std::size_t(b.icon)];
    TCommButton r;
    r.Name = b.name;
    r.BtnIndex = std::uint16_t(b.icon);
    r.TechReq = std::uint16_t(b.tech);
    r.LabTech = std::uint16_t(icon.LabTech);
    r.Command = std::uint16_t(b.icon);
    r.CommandStr = b.str;
    r.LangID = std::uint16_t(icon.Hint);
    r.LangReqID = std::uint16_t(icon.HintReq);
    if (!b.next.empty()) {
      const auto it = page_of.find(key(b.next));
      if (it == page_of.end()) fail(src, 0, "button " + b.name + " opens no page " + b.next);
      // Page numbers start at 1, which keeps 0 for a button that opens nothing. A page named in
      // the source comes before the one found through the icon's group.
      r.Next = std::uint16_t(it->second + 1);
    } else if (icon.IconGroup != world::TT_None) {
      const auto it = page_of_key.find(icon.IconGroup);
      if (it != page_of_key.end()) r.Next = std::uint16_t(it->second + 1);
    }
    c.buttons.push_back(r);
  }
  for (std::size_t i = 0; i < s.pages.size(); ++i) {
    const Page& pg = s.pages[i];
    TCommButtonPage r;
    // Example: a sub-menu page that stands fourth in the source has index 3 and gets ID 72.
    r.ID = std::uint16_t(pg.key >= 0 ? pg.key : 69 + int(i));
    r.Name = pg.name;
    if (!pg.base.empty()) {
      const auto it = page_of.find(key(pg.base));
      if (it == page_of.end()) fail(src, pg.line, "no base page " + pg.base);
      r.Base = std::uint16_t(it->second + 1);
    }
    for (int cell = 0; cell < 9; ++cell) {
      for (const Cell& cl : pg.cells[cell]) {
        // Gives the number stored for a name: 0 for an empty one, -1 for "-", otherwise the
        // button's slot + 1. As a side effect it records where the button's icon is first used.
        auto value = [&](const std::string& n) -> std::int16_t {
          if (n.empty()) return 0;
          if (n == "-") return -1;
          const auto it = by_name.find(key(n));
          if (it == by_name.end()) fail(src, pg.line, "page " + pg.name + " names no button " + n);
          const int pos = slot_of[std::size_t(it->second)];
          const int ic = s.buttons[std::size_t(it->second)].icon;
          // Only the first use counts, and its cell is stored from 1 so that 0 can mean unused. "5
          // Foo/Bar" records cell 5 half 1 for Foo's icon and cell 5 half 2 for Bar's; an
          // undivided cell records half 0.
          if (c.first_cell[std::size_t(ic)].first == 0)
            c.first_cell[std::size_t(ic)] = {cell + 1, cl.second.empty() ? 0 : n == cl.first ? 1 : 2};
          return std::int16_t(pos + 1);
        };
        const std::int16_t a = value(cl.first), b = cl.second.empty() ? std::int16_t(-1) : value(cl.second);
        for (int nation = 0; nation < frontend::kCommNations; ++nation) {
          // An empty list stands for all nations, so nothing is skipped then.
          if (!cl.nations.empty() && std::find(cl.nations.begin(), cl.nations.end(), nation) == cl.nations.end())
            continue;
          r.Buttons[std::size_t(frontend::CommGridIndex(nation, cell, 0))] = a;
          // A first half of -1 takes the second half with it, whatever is named there.
          r.Buttons[std::size_t(frontend::CommGridIndex(nation, cell, 1))] = a == -1 ? std::int16_t(-1) : b;
        }
      }
    }
    c.pages.push_back(r);
  }
  return c;
}

// ---- Pictures ------------------------------------------------------------------------

struct Rgb {
  int r, g, b;
};

// The colour of an icon's kind.
Rgb kind_colour(int it) {
  // The ranges rest on the order of the icon constants, and the first match wins. The open-ended
  // test near the end takes only low icons that no earlier range claimed.
  if (it >= world::IT_B_Depot && it <= world::IT_RebuildToTurret) return {70, 120, 60};
  if (it > world::IT_LR_First && it < world::IT_LR_Last) return {95, 70, 130};
  if (it >= world::IT_CP_Soldier && it <= world::IT_CP_EngineerF) return {130, 100, 50};
  if (it >= world::IT_LabWeapon && it <= world::IT_FE_Laser) return {60, 110, 120};
  if (it >= world::ITG_UpgradeLab1 && it <= world::ITG_ReplaceWeapon) return {120, 120, 60};
  if (it <= world::IT_IconGroupCancel2) return {130, 55, 50};
  return {60, 80, 130};
}

// An RGBA picture of four bytes a pixel that starts fully transparent. Drawing outside it is
// ignored and colours are clamped to 0..255, so callers may lighten and darken without checking
// the range.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h) * 4, 0) {}
  void put(int x, int y, Rgb c, int a = 255) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    std::uint8_t* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4];
    p[0] = std::uint8_t(std::clamp(c.r, 0, 255));
    p[1] = std::uint8_t(std::clamp(c.g, 0, 255));
    p[2] = std::uint8_t(std::clamp(c.b, 0, 255));
    p[3] = std::uint8_t(a);
  }
  // Colour c over the pixel with opacity a (0..255).
  void blend(int x, int y, Rgb c, int a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // The pixel keeps its own alpha; only the colour is mixed. Colour 200 over 100 at opacity 128
    // gives (25600 + 12700) / 255 = 150.
    std::uint8_t* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4];
    put(x, y, {(c.r * a + p[0] * (255 - a)) / 255, (c.g * a + p[1] * (255 - a)) / 255, (c.b * a + p[2] * (255 - a)) / 255},
        p[3]);
  }
  int w() const { return w_; }
  int h() const { return h_; }
  const std::vector<std::uint8_t>& pixels() const { return px_; }

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

// State 0 disabled, 1 normal, 2 under the pointer, 3 researched, 4 pressed:
// a raised tile in the colour of the icon's kind (sunk when pressed, grey
// when disabled or researched) with the icon's pictogram (picgen).  A
// button of a half cell shows the left half of its picture, so its tile
// and pictogram take that half.
void draw_button(Canvas& cv, int x0, int y0, int it, int state, bool half, const picgen::Ramps& ramps) {
  Rgb base = kind_colour(it);
  const int lift = state == 2 ? 35 : state == 4 ? -25 : 0;
  base = {base.r + lift, base.g + lift, base.b + lift};
  const bool grey = state == 0 || state == 3;
  if (grey) {
    // Example: the colour 70, 120, 60 averages to 83 and becomes an even grey of 38.
    const int g = (base.r + base.g + base.b) / 3;
    base = {g - 45, g - 45, g - 45};
  }
  const bool pressed = state == 4;
  // A half button is 18 pixels wide and leaves the right half of its picture transparent.
  const int w = half ? kCell / 2 : kCell;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == kCell - 1;
      // Comparing with pressed swaps the two bevels: the top left strip is light on a raised tile
      // and dark on a sunk one. Inside a pressed tile both light and dark are true, so +50 and -50
      // cancel out and the middle keeps its colour.
      const bool light = (x <= 1 || y <= 1) != pressed;
      const bool dark = (x >= w - 2 || y >= kCell - 2) != pressed;
      Rgb c = base;
      // Runs from 12 in the top row down to 0 in the bottom one.
      const int shade = (kCell - y) / 3;  // lighter toward the top
      c = {c.r + shade, c.g + shade, c.b + shade};
      if (light) c = {c.r + 50, c.g + 50, c.b + 50};
      if (dark) c = {c.r - 50, c.g - 50, c.b - 50};
      // Comes last so that the outline replaces whatever the bevel gave.
      if (edge) c = {20, 20, 20};
      cv.put(x0 + x, y0 + y, c);
    }
  }
  // The pictogram over the tile, a pixel lower right when pressed, faded
  // to grey when the button cannot be used.
  const int pw = w - 4, ph = kCell - 4, off = pressed ? 3 : 2;
  // The size is 32 x 32, or 14 x 32 for a half button. Even when shifted to offset 3, the last
  // pixel falls at 34 or 16, just inside the outline.
  const std::vector<std::uint8_t> pic = picgen::button_pictogram(it, pw, ph, ramps);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      const std::uint8_t* p = &pic[(std::size_t(y) * std::size_t(pw) + std::size_t(x)) * 4];
      if (p[3] == 0) continue;
      Rgb ink{p[0], p[1], p[2]};
      if (grey) {  // a faint grey print of the pictogram
        const int g = (ink.r + ink.g + ink.b) / 3;
        // One quarter pictogram and three quarters tile, slightly lightened: ink 200 on a tile of
        // 38 gives (200 + 114) / 4 + 15 = 93.
        ink = {(g + 3 * base.r) / 4 + 15, (g + 3 * base.g) / 4 + 15, (g + 3 * base.b) / 4 + 15};
      }
      cv.blend(x0 + off + x, y0 + off + y, ink, p[3]);
    }
  if (state == 3)  // a tick in the corner: already researched
    for (int k = 0; k < 8; ++k) {
      // The short stroke falls over 4 pixels, each drawn twice because of k / 2, and the long one
      // rises over 8. Every point is two pixels high. Placing the tick from w keeps it inside a
      // half tile as well.
      const int tx = x0 + w - 14, ty = y0 + kCell - 10;
      for (int d = 0; d < 2; ++d) {
        cv.put(tx + k / 2, ty + k / 2 + d, {90, 230, 90});
        cv.put(tx + 4 + k, ty + 4 - k + d, {90, 230, 90});
      }
    }
}

// Writes the canvas as an 8-bit RGBA PNG, row by row from the top. Any failure ends in an
// exception, after the file has been closed.
void write_png(const std::filesystem::path& path, const Canvas& cv) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) throw std::runtime_error(path.string() + ": cannot be written");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // With no error handler given, libpng reports a later error by jumping back here, where setjmp
  // then returns non-zero. The test of info comes first because png may be null, and png_jmpbuf
  // needs a valid one.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw std::runtime_error(path.string() + ": libpng failed");
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(cv.w()), png_uint_32(cv.h()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < cv.h(); ++y) png_write_row(png, cv.pixels().data() + std::size_t(y) * std::size_t(cv.w()) * 4);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps the "\r\n" line ends in the text files exactly as they were built.
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Catches a failed open as well, since the stream stays in its failed state through the write.
  if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

// A round hint button, 32 x 32, in the colour of its kind.
Canvas hint_picture(Rgb colour) {
  constexpr int kSize = 32;
  Canvas cv(kSize, kSize);
  // A radius of 15 leaves a margin of one pixel around the disc.
  const double r = kSize / 2.0 - 1;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Measured from the centre of the pixel, hence the 0.5, which keeps the disc symmetrical.
      const double dx = x + 0.5 - kSize / 2.0, dy = y + 0.5 - kSize / 2.0, d = std::sqrt(dx * dx + dy * dy);
      // Pixels outside the disc are left untouched and so stay transparent.
      if (d > r) continue;
      // Negative above the middle and positive below it. As it is subtracted from the colour, the
      // button grows lighter toward the top and darker toward the bottom, by less than 40.
      const int shade = int(40.0 * (dy / r));
      cv.put(x, y, d > r - 2 ? Rgb{20, 20, 20} : Rgb{colour.r - shade, colour.g - shade, colour.b - shade});
    }
  return cv;
}

void write_hint_pictures(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::vector<std::pair<const char*, Rgb>> pictures = {
      {"hint-default.png", {200, 190, 60}}, {"order.png", {70, 150, 220}}, {"sight.png", {220, 80, 60}},
      {"lost.png", {150, 90, 200}},         {"mission.png", {80, 190, 90}}};
  for (const auto& [name, colour] : pictures) write_png(dir / name, hint_picture(colour));
}

}  // namespace

// Returns 2 for a wrong call, 1 for any error and 0 on success. Reading and compiling come before
// the first folder is created, so a mistake in the source leaves the output as it was.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: commpanelgen SOURCE OUT KINDS\n";
    return 2;
  }
  try {
    // The descriptions must be loaded before the ramps are taken from them.
    picgen::desc.load(argv[3]);
    const picgen::Ramps ramps = picgen::ramps_from("logo_ramp");
    Source src = read_source(argv[1]);
    const Compiled c = compile(src, argv[1]);
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / "interface";
    std::filesystem::create_directories(dir);
    write_file(dir / "CommButtons.dat", frontend::WriteCommButtons(c.pages, c.buttons));

    std::string buttons;
    for (int it = 0; it < world::IconTypeCount; ++it) {
      const std::string& n = world::IconNames[std::size_t(it)].Name;
      if (n.empty()) continue;
      const auto [cell, half] = c.first_cell[std::size_t(it)];
      // One line for each named icon: cell, half, icon number, name. An icon that no page shows is
      // listed under cell 1, half 0.
      buttons += std::to_string(cell == 0 ? 1 : cell) + " " + std::to_string(half) + " " + std::to_string(it) + " " +
                 n + "\r\n";
    }
    write_file(dir / "Buttons.txt", buttons);

    Canvas cv(kGroups * 5 * kCell, kPerColumn * kCell);
    for (int it = 0; it < world::IconTypeCount; ++it) {
      // Example: icon 30 lies in group 1, row 3, so its normal picture starts at x = (5 + 1) * 36
      // = 216 and y = 3 * 36 = 108.
      const int group = it / kPerColumn, row = it % kPerColumn;
      // Columns of a group: disabled, normal, over, researched, pressed.
      const bool half = c.first_cell[std::size_t(it)].second != 0;
      // The state number is also the column within the group, so the two orders have to stay the
      // same.
      for (int state = 0; state < 5; ++state)
        draw_button(cv, (group * 5 + state) * kCell, row * kCell, it, state, half, ramps);
    }
    write_png(dir / "commbuttons.png", cv);
    write_file(dir / "commbuttons.png.anim", "width=36\r\nheight=36\r\nframes=1\r\n");
    write_hint_pictures(dir / "hints");
  } catch (const std::exception& e) {
    std::cerr << "commpanelgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

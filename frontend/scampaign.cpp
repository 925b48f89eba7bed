/*
 * Draws the tree of campaign saves under one panel element and lets Lua callbacks select, run or
 * delete its nodes. LoadCampaignScreen reads the campaign and the tree, chooses akt_save, hangs a
 * placeholder for the next mission under it and draws. A click is only noted by CampClick;
 * CampaignCheck then selects that node or, for the placeholder, runs the campaign. Running goes
 * through CampGo, which may play a sequence first and leaves the following step in SeqOnFinish, to
 * RunCampSave. akt_save, new_save and CAMP_CLICKED point into the saves tree and must be cleared
 * when their nodes are deleted.
 */
#include "frontend/scampaign.h"

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "foundation/plang.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "frontend/gamescreen.h"
#include "frontend/slua.h"
#include "frontend/sseq.h"
#include "media/music.h"
#include "render/panx_desktop.h"
#include "saves/ucampaignsave.h"
#include "saves/usavegame.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace frontend {

namespace fs = std::filesystem;
using saves::tcampsave;

render::TPANX_Element* CAMP_ELE = nullptr;
std::string CAMP_NATION;
std::int32_t CAMP_DIFF = 2;
tcampsave* akt_save = nullptr;
tcampsave* new_save = nullptr;
tcampsave* CAMP_CLICKED = nullptr;
// One flag for each tree row from 0 to 30, set by Campaign_MakeGUI for the rows it drew and read
// by Campaign_MakeText to label just those.
std::array<bool, 31> kresleno{};
bool play_special_video = false;

namespace {

// Distances in the tree: neighbouring levels lie 40 apart across and 35 down, a box's corner lies
// 17 left of and 12 above its node's point, and the bar to several children runs 17 below that
// point.
constexpr std::int32_t dx_save_position = 40;
constexpr std::int32_t dy_save_position = 35;
constexpr std::int32_t dx_save_box = 17;
constexpr std::int32_t dy_save_box = 12;
constexpr std::int32_t dy_save_branch = 17;

constexpr std::int32_t kTextRunNext = 506, kTextRunLast = 505;
constexpr std::int32_t kTextDeleteOne = 511, kTextDeleteMany = 512, kTextDeleteGameSaves = 513;
constexpr std::int32_t kTextStayLeave = 770, kTextStay = 771, kTextLeave = 772;
constexpr std::int32_t kTextYes = 483, kTextNo = 484;

// Kept beside the pointer so that camp_ele can tell whether the element still exists.
std::int32_t g_camp_ele_id = -1;

void to_lua(const std::string& text) {
  if (LUAScript) LUAScript->ToLua(text, "campaign");
}

// The stored pointer is only compared with what the registry holds under the id, not followed. If
// the element is gone or replaced, the result is null and the drawing functions do nothing.
render::TPANX_Element* camp_ele() {
  if (!CAMP_ELE || render::PANX_Registry.GetElement(g_camp_ele_id) != CAMP_ELE) CAMP_ELE = nullptr;
  return CAMP_ELE;
}

// Null for a missing node or a mission number outside 0 to max_camp_missions, so callers must test
// the result before using it.
const saves::tcampmission* mission_of(const tcampsave* n) {
  if (n == nullptr || n->mission < 0 || n->mission > saves::max_camp_missions) return nullptr;
  return &saves::campaign.missions[std::size_t(n->mission)];
}

bool has_successors(const tcampsave* n) {
  const saves::tcampmission* m = mission_of(n);
  return m != nullptr && m->nnext > 0;
}

// CAMP_CLICKED is cleared before the node is deleted, or it would keep pointing at freed memory. A
// second call does nothing, which lets several paths call it without asking first.
void drop_placeholder() {
  if (new_save == nullptr) return;
  if (CAMP_CLICKED == new_save) CAMP_CLICKED = nullptr;
  saves::delete_one_camp_save(new_save);
  new_save = nullptr;
}

// Call drop_placeholder first: new_save is overwritten here, and an earlier placeholder would stay
// in the tree with nothing pointing at it. A save whose mission has no successor gets none.
void add_placeholder() {
  if (akt_save != nullptr && has_successors(akt_save)) new_save = saves::create_dummy_next_saves(akt_save);
}

// A save name as a Lua literal: quoted as it stands when it holds only the
// characters save names are made of.
std::string click_callback(const std::string& name) {
  // The cast matters because isalnum is undefined for negative char values, which letters beyond
  // ASCII can have.
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(std::uint8_t(c)) || c == '$' || c == '-' || c == '_' || c == '.';
  });
  return "KQ_campclick(" + (plain ? "'" + name + "'" : TLUA::SafeAnsiString(name)) + ");";
}

// Adds one image under the panel, or returns null when the panel is gone. Without a click text the
// element takes no mouse events, so lines, medals and stars do not catch clicks.
render::TPANX_Element* picture(const std::string& name, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h, const std::string& click = {}, bool tile = true) {
  render::TPANX_Element* parent = camp_ele();
  if (!parent) return nullptr;
  render::TPANX_Element* e = render::PANX_Registry.CreateElement(0, parent->FID);
  if (!e) return nullptr;
  e->FX = x;
  e->FY = y;
  e->SetWidth(w);
  e->SetHeight(h);
  e->SetTexture("camp\\" + CAMP_NATION + "\\tree\\" + name + ".png");
  e->FAutosize = true;
  e->FTile = tile;
  e->FNoMouseEvent = click.empty();
  e->FCallback_MOUSECLICK = click;
  return e;
}

// With a junction the line ends 2 short and the "T" piece takes that place. For a node at y 100
// the stub runs from 113 to 117: "V2" at 113 with height 2, "T" at 115.
void vertical(std::int32_t x, std::int32_t y1, std::int32_t y2, bool junction) {
  if (y1 == y2) return;
  const std::int32_t upper = std::min(y1, y2);
  std::int32_t h = std::abs(y2 - y1);
  if (junction) h -= 2;
  picture("V2", x - 2, upper, 4, h);
  if (junction) picture("T", x - 2, upper + h, 0, 0);
}

// x1 is the parent's side and x2 the child's, where the corner piece goes. From 100 to 140 "RT" is
// put at 137 and the bar at 102 with width 36, which leaves 2 free at both ends. A child straight
// below its parent needs no bar.
void horizontal(std::int32_t y, std::int32_t x1, std::int32_t x2) {
  if (x1 == x2) return;
  std::int32_t start;
  if (x2 < x1) {
    picture("LT", x2 - 1, y - 1, 0, 0);
    start = x2;
  } else {
    picture("RT", x2 - 3, y - 1, 0, 0);
    start = x1;
  }
  picture("H2", start + 2, y - 2, std::abs(x2 - x1) - 4, 4);
}

struct Point {
  std::int32_t x, y;
};

// The column is rounded only after scaling, so a fractional xlevel keeps its place between two
// columns: 1.5 lies 60 right of xs.
Point point_of(const tcampsave* n, std::int32_t xs, std::int32_t ys) {
  return {std::int32_t(std::nearbyint(n->xlevel * dx_save_position + xs)), n->ylevel * dy_save_position + ys};
}

void clear_kresleno() { kresleno.fill(false); }

// Text 506 when missions follow akt_save, 505 when none do. Without an akt_save it is 505 as well.
void set_run_caption() {
  to_lua("FROMKQ_SET_CAMP_RUN_BUTTON(" + std::to_string(has_successors(akt_save) ? kTextRunNext : kTextRunLast) + ")");
}

void send_difficulty() {
  if (akt_save != nullptr && akt_save->dif >= 1 && akt_save->dif <= 3)
    to_lua("FROMKQ_SET_CAMP_DIFF(" + std::to_string(akt_save->dif) + ");");
}

// The row flags must be cleared before the tree is drawn and the texts made after it, since
// Campaign_MakeText labels the rows that this drawing has marked.
void redraw() {
  if (render::TPANX_Element* e = camp_ele()) e->DeleteChildren();
  clear_kresleno();
  Campaign_MakeGUI(saves::savetree, kCampOriginX, kCampOriginY);
  Campaign_MakeText();
}

// Only the first answer counts as yes; any other result, a negative one included, is a no.
bool yes_no(const std::u16string& question) {
  const std::vector<std::u16string> answers = {foundation::LangGetString(kTextYes),
                                               foundation::LangGetString(kTextNo)};
  return world::view().GameDialog(question, answers) == 0;
}

// Puts the number in place of the first "%s"; a text without one is returned unchanged.
std::u16string with_count(std::int32_t text, std::size_t n) {
  std::u16string q = foundation::LangGetString(text);
  const std::size_t at = q.find(u"%s");
  if (at != std::u16string::npos) q.replace(at, 2, foundation::cp1252_to_utf16(std::to_string(n)));
  return q;
}

// Takes the second word behind "CAMPAIGN" in the first line that contains it. From "CAMPAIGN 3
// RU_1" the text from position 9 is "3 RU_1", so the result is "RU_1". If the words are missing it
// is empty, and without such a line it is "CHYBA".
std::string second_word_after_campaign(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t at = line.find("CAMPAIGN");
    if (at == std::string::npos) continue;
    // The min keeps substr from throwing when the line ends right after "CAMPAIGN".
    std::istringstream words(line.substr(std::min(line.size(), at + 9)));
    std::string first, second;
    words >> first >> second;
    return second;
  }
  return "CHYBA";
}

// The entry lies in the folder itself (no link, no way out of it).
bool inside(const fs::path& folder, const fs::path& entry) {
  std::error_code ec;
  // Tested on the entry itself before weakly_canonical, which would follow the link and hide it.
  if (fs::is_symlink(fs::symlink_status(entry, ec))) return false;
  const fs::path real = fs::weakly_canonical(entry, ec);
  if (ec) return false;
  // The folder is resolved too, so a folder reached through a link still compares equal. An entry
  // deeper down has another parent and is refused.
  return real.parent_path() == fs::weakly_canonical(folder, ec) && !ec;
}

}  // namespace

// ---- Drawing -------------------------------------------------------------------------------

void Campaign_MakeGUI(tcampsave* node, std::int32_t xs, std::int32_t ys) {
  if (node == nullptr || !camp_ele()) return;
  const Point p = point_of(node, xs, ys);
  // The current save, the placeholder and nodes with dif 255 are drawn 2 up and 2 left of their
  // place. The connecting lines keep using the unshifted point.
  const bool lifted = node == akt_save || node == new_save || node->dif == 255;
  const std::int32_t bx = lifted ? p.x - 2 : p.x, by = lifted ? p.y - 2 : p.y;
  static const char* const boxes[] = {"First", "Green", "Yellow", "Red"};
  // dif 0 to 3 picks the box by index; a higher value such as 255 gets "Empty". The click carries
  // the save's name, by which CampClick finds the node again.
  picture(node->dif <= 3 ? boxes[node->dif] : "Empty", bx - dx_save_box, by - dy_save_box, 0, 0,
          click_callback(node->fname));
  if (node == akt_save) picture("Act", bx - dx_save_box, by - dy_save_box, 0, 0);
  if (node->dif >= 1 && node->dif <= 3) {
    // At most three medals, 9 apart: they start at bx - 13, bx - 4 and bx + 5.
    for (std::int32_t i = 1; i <= std::min<std::int32_t>(node->medals, 3); ++i)
      picture("M" + std::to_string(i), bx - 13 + 9 * (i - 1), by - 9, 0, 0);
    if (node->star) picture("Star", bx - 6, by + 7, 0, 0);
  }
  // A node outside rows 0 to 30 is still drawn, but its row gets no label.
  if (node->ylevel >= 0 && node->ylevel <= 30) kresleno[std::size_t(node->ylevel)] = true;
  // next is the first child and alt links its siblings. One child gets a single vertical line;
  // several share a stub down to the branch height, from which a bar and a drop lead to each.
  if (node->next != nullptr) {
    if (node->next->alt == nullptr) {
      const Point c = point_of(node->next, xs, ys);
      vertical(p.x, p.y + 13, c.y - dy_save_box, false);
    } else {
      vertical(p.x, p.y + 13, p.y + dy_save_branch, true);
      for (tcampsave* ch = node->next; ch != nullptr; ch = ch->alt) {
        const Point c = point_of(ch, xs, ys);
        horizontal(p.y + dy_save_branch, p.x, c.x);
        vertical(c.x, p.y + dy_save_branch, c.y - dy_save_box, false);
      }
    }
  }
  for (tcampsave* ch = node->next; ch != nullptr; ch = ch->alt) Campaign_MakeGUI(ch, xs, ys);
}

void Campaign_MakeText() {
  for (std::int32_t j = 0; j <= 30; ++j) {
    if (!kresleno[std::size_t(j)]) continue;
    // Row 2 gives 35 * 2 + 6 = 76. The row number is also the index of the mission whose name and
    // icon are shown, and a decision takes precedence over a video.
    const std::int32_t y = dy_save_position * j + 6;
    const saves::tcampmission& m = saves::campaign.missions[std::size_t(j)];
    if (m.decision) picture("question", 0, y, 30, 25, {}, false);
    else if (m.video) picture("camera", 0, y, 30, 25, {}, false);
    to_lua("FROMKQ_CAMP_TREE_MAKE_TEXT(38," + std::to_string(y) + "," + TLUA::SafeString_UTF8(m.name) + ");");
  }
}

// ---- The screen ----------------------------------------------------------------------------

bool LoadCampaignScreen(std::int32_t element_id, const std::string& short_name) {
  render::TPANX_Element* e = render::PANX_Registry.GetElement(element_id);
  if (!e) {
    foundation::SError("KQ_LoadCampaign", "Unable to find Element with ID <" + std::to_string(element_id) + ">");
    return false;
  }
  // The old picture goes before the name is checked, so an empty name returns false and leaves an
  // empty panel.
  e->DeleteChildren();
  CAMP_ELE = e;
  g_camp_ele_id = e->FID;
  CAMP_NATION = short_name;
  if (short_name.empty()) {
    foundation::SError("KQ_LoadCampaign", "Campaign ID can not be empty");
    return false;
  }
  // The placeholder and the pointers belong to the tree read before, so they are given up before
  // read_save_tree supplies a new one.
  drop_placeholder();
  akt_save = nullptr;
  CAMP_CLICKED = nullptr;
  std::string error;
  try {
    saves::read_campaign(short_name);
  } catch (const std::exception& ex) {
    error = ex.what();  // the tree is read all the same; the fault is reported below
  }
  clear_kresleno();
  akt_save = saves::read_save_tree();
  // When the tree names no current save, a node looked up by fixed coordinates takes its place.
  // This may be null too, in which case the run button is hidden.
  if (akt_save == nullptr) akt_save = saves::get_camp_save_by_xy(0, 0.5);
  add_placeholder();
  Campaign_MakeGUI(saves::savetree, kCampOriginX, kCampOriginY);
  Campaign_MakeText();
  send_difficulty();
  if (akt_save == nullptr) {
    to_lua("FROMKQ_SET_CAMP_RUN_BUTTON_VIS(false);");
  } else {
    to_lua("FROMKQ_SET_CAMP_RUN_BUTTON_VIS(true);");
    set_run_caption();
  }
  if (!error.empty()) foundation::SError("KQ_LoadCampaign", error);
  return true;
}

void CampClick(const std::string& save_name) {
  // An unknown name gives null, which hides the run button. The tree is left alone here, because a
  // redraw deletes its boxes, the clicked one among them; CampaignCheck does that.
  CAMP_CLICKED = saves::get_camp_save_by_fname(save_name);
  to_lua(CAMP_CLICKED ? "FROMKQ_SET_CAMP_RUN_BUTTON_VIS(true);" : "FROMKQ_SET_CAMP_RUN_BUTTON_VIS(false);");
}

void CampaignCheck() {
  if (CAMP_CLICKED == nullptr) return;
  // A click on the placeholder means playing on from akt_save. The mark is cleared first so that
  // the click is not handled twice.
  if (CAMP_CLICKED == new_save) {
    CAMP_CLICKED = nullptr;
    RunCamp();
    return;
  }
  tcampsave* const clicked = CAMP_CLICKED;
  // The old placeholder has to go while new_save still points at it; the new one is then hung
  // under the clicked node. The caption and the redraw come last, as they depend on the new
  // akt_save.
  drop_placeholder();
  akt_save = clicked;
  CAMP_CLICKED = nullptr;
  add_placeholder();
  set_run_caption();
  redraw();
  send_difficulty();
}

// ---- Running -------------------------------------------------------------------------------

void RunCamp() {
  if (akt_save == nullptr) return;
  // The difficulty chosen in the menu is handed to the game before CampGo, which may start the
  // mission at once.
  world::game_difficulty = CAMP_DIFF;
  drop_placeholder();
  to_lua("setVisible(menu,false);");
  CampGo(akt_save);
  new_save = nullptr;
  CAMP_CLICKED = nullptr;
}

// Chooses what follows the node. If missions follow, the next one's sequence plays and then
// RunCampSave runs, or RunCampSave runs at once without a sequence. After the last mission the
// finishing sequence, if there is one, leads to the menu.
void CampGo(tcampsave* node) {
  akt_save = node;
  media::DisableMenuMusic = true;
  world::view().MusicTick(true);
  // 1 is the default answer; RunCampSave sets 2 only when the player chooses to leave.
  foundation::VideoCurrentAnswer = 1;
  drop_placeholder();
  foundation::LeaveGameHook = &LeaveGameHook_2;
  // A step left from an earlier sequence must not run after this one. Below, the new step is set
  // before the sequence is started, so it is in place whenever the sequence ends.
  SeqOnFinish = nullptr;
  const saves::tcampmission* m = mission_of(node);
  if (m == nullptr) {
    // A won game outside a campaign (a single mission) goes on to the menu.
    BackToMenu();
    return;
  }
  if (m->nnext > 0) {
    const std::int32_t next = m->nextm[1];
    const saves::tcampmission* nm =
        next >= 0 && next <= saves::max_camp_missions ? &saves::campaign.missions[std::size_t(next)] : nullptr;
    if (nm != nullptr && !nm->seqname.empty()) {
      SeqOnFinish = &RunCampSave;
      CampGo_PlaySeq(nm->seqname);
    } else {
      RunCampSave();
    }
  } else if (!m->finishseq.empty()) {
    SeqOnFinish = &BackToMenu;
    CampGo_PlaySeq(m->finishseq);
  } else {
    BackToMenu();
  }
}

void CampGo_PlaySeq(const std::string& file) {
  // The side comes from the first two letters of the save's name, whatever their case: "ru1" gives
  // 2, "AR1" gives 1, and other names or no save give 0.
  std::int32_t side = 0;
  if (akt_save != nullptr) {
    const std::string head = foundation::upper(akt_save->fname.substr(0, 2));
    if (head == "AR") side = 1;
    else if (head == "RU") side = 2;
  }
  to_lua("FROMKQ_PLAYSEQ(" + std::to_string(side) + "," + TLUA::SafeString_UTF8(foundation::cp1252_to_utf16(file)) +
         ")");
}

void RunCampSave() {
  tcampsave* const node = akt_save;
  if (node == nullptr) return;
  const saves::tcampmission* m = mission_of(node);
  if (m != nullptr && m->askstayleave) {
    const std::vector<std::u16string> answers = {foundation::LangGetString(kTextStay),
                                                 foundation::LangGetString(kTextLeave)};
    const std::int32_t chosen = world::view().GameDialog(foundation::LangGetString(kTextStayLeave), answers);
    // No answer stays, the first one.
    foundation::VideoCurrentAnswer = chosen == 1 ? 2 : 1;
  }
  // Cleared even if the start below fails, so RunCamp does nothing until a save is chosen again.
  // The file name is taken from the local pointer.
  akt_save = nullptr;
  if (GameScreen) {
    try {
      GameScreen->StartSavedCampaign(node->fname + ".txt", false);
    } catch (...) {
      // The game screen goes (a won mission that goes on left it shown), and
      // the menu, hidden for the run, comes back.
      GameScreen->Hide();
      BackToMenu();
      throw;
    }
    GameScreen->Show();
  }
}

void BackToMenu() { to_lua("FROMKQ_BACKTOMENU();"); }

void LeaveGameHook_2() {
  BackToMenu();
  if (play_special_video) {
    // Reset before the call, so the sequence plays once for each time the flag is set.
    play_special_video = false;
    to_lua("FROMKQ_PLAYSEQ(0," + TLUA::SafeString_UTF8(u"reject.seq") + ")");
  }
}

// ---- Deleting ------------------------------------------------------------------------------

std::vector<std::string> list_of_names_of_subtree(const tcampsave* node) {
  std::vector<std::string> names;
  if (node == nullptr) return names;
  // A node with dif 255 adds no name, but its children are still visited. A parent's name comes
  // before those of its subtree.
  if (node->dif != 255) names.push_back(node->fname);
  for (const tcampsave* c = node->next; c != nullptr; c = c->alt) {
    const std::vector<std::string> below = list_of_names_of_subtree(c);
    names.insert(names.end(), below.begin(), below.end());
  }
  return names;
}

// Gives the campaign save that a saved game belongs to, read from its description.txt. Any failure
// gives "CHYBA", so an unreadable game does not abort the search in ButDeleteClick.
std::string Zjisti_Camp(const std::string& path, bool archive) {
  try {
    if (archive) {
      std::string bare = path;
      // The archive's four-character extension is cut off, so "a.kqp" is opened under the name
      // "a".
      if (bare.size() >= 4) bare.erase(bare.size() - 4);
      foundation::TPak pak("CampSaveCheck", "", "|" + foundation::PakGamePath(bare), false, true);
      const std::optional<std::vector<std::uint8_t>> data = pak.GetMemAndReadFile("description.txt");
      if (!data) return "CHYBA";
      std::istringstream in(std::string(data->begin(), data->end()));
      return second_word_after_campaign(in);
    }
    std::ifstream in(fs::path(path) / "description.txt", std::ios::binary);
    if (!in) return "CHYBA";
    return second_word_after_campaign(in);
  } catch (const std::exception&) {
    return "CHYBA";
  }
}

bool ButDeleteClick() {
  if (akt_save == nullptr) return false;
  // Both questions are asked before anything is removed: a no to either returns false with the
  // files and the tree untouched.
  const std::vector<std::string> names = list_of_names_of_subtree(akt_save);
  const std::u16string question =
      names.size() == 1 ? foundation::LangGetString(kTextDeleteOne) : with_count(kTextDeleteMany, names.size());
  if (!yes_no(question)) return false;

  const fs::path folder = foundation::PakHostPath(saves::save_folder());
  std::vector<fs::path> kept;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    // The paths are collected and sorted first, so the games are examined in a fixed order and not
    // in the one the file system happens to give.
    std::vector<fs::path> entries;
    for (const fs::directory_entry& d : fs::directory_iterator(folder, ec)) entries.push_back(d.path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& p : entries) {
      if (!inside(folder, p)) continue;
      const bool archive = fs::is_regular_file(p, ec) && foundation::lower(p.extension().string()) == ".kqp";
      if (!archive && !fs::is_directory(p, ec)) continue;
      const std::string camp = Zjisti_Camp(p.string(), archive);
      if (std::find(names.begin(), names.end(), camp) != names.end()) kept.push_back(p);
    }
  }
  if (!kept.empty()) {
    if (!yes_no(with_count(kTextDeleteGameSaves, kept.size()))) return false;
    for (const fs::path& p : kept) {
      fs::path archive = p;
      archive.replace_extension(".kqp");
      fs::path dir = p;
      dir.replace_extension();
      if (fs::is_regular_file(archive, ec) && inside(folder, archive)) fs::remove(archive, ec);
      else if (fs::is_directory(dir, ec) && inside(folder, dir)) fs::remove_all(dir, ec);
    }
  }
  // The placeholder hangs under akt_save, so it must be taken out first; otherwise deleting the
  // subtree would leave new_save dangling.
  if (new_save != nullptr) drop_placeholder();
  saves::delete_camp_subtree(akt_save);
  akt_save = nullptr;
  new_save = nullptr;
  CAMP_CLICKED = nullptr;
  return true;
}

// ---- Lua -----------------------------------------------------------------------------------

namespace {

// Reports a std::exception through SError so that it does not travel on through Lua's C frames.
// The 0 tells Lua that there are no return values.
template <class F>
int guarded(const char* name, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    foundation::SError(name, ex.what());
  }
  return 0;
}

int kq_loadcampaign(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1);
  const std::string name = LUA_ToANSIString(L, 2);
  return guarded("KQ_LoadCampaign", [&] { LoadCampaignScreen(id, name); });
}

int kq_campclick(lua_State* L) {
  const std::string name = LUA_ToANSIString(L, 1);
  return guarded("KQ_campclick", [&] { CampClick(name); });
}

int kq_camprun(lua_State*) { return guarded("KQ_camprun", [] { RunCamp(); }); }

int kq_campdelete(lua_State* L) {
  // Stays false when ButDeleteClick throws, so the script is told that nothing was deleted. The 0
  // from guarded is ignored because this function returns one value.
  bool deleted = false;
  guarded("KQ_CAMPDELETE", [&] { deleted = ButDeleteClick(); });
  lua_pushboolean(L, deleted ? 1 : 0);
  return 1;
}

int kq_campdiff(lua_State* L) {
  // Values outside the range are pulled to its nearest end: 0 becomes 1 and 7 becomes 3.
  CAMP_DIFF = std::clamp(LUA_ToInt(L, 1), 1, 3);
  return 0;
}

}  // namespace

void SCampaignRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_loadcampaign", kq_loadcampaign);
  LUAScript->RegFunc("KQ_campclick", kq_campclick);
  LUAScript->RegFunc("KQ_camprun", kq_camprun);
  LUAScript->RegFunc("KQ_CAMPDELETE", kq_campdelete);
  LUAScript->RegFunc("KQ_campdiff", kq_campdiff);
}

// Only forgets the pointers and restores the start values; it deletes neither the panel nor any
// node of the tree.
void SCampaignDone() {
  CAMP_ELE = nullptr;
  g_camp_ele_id = -1;
  CAMP_NATION.clear();
  CAMP_DIFF = 2;
  akt_save = new_save = CAMP_CLICKED = nullptr;
  kresleno.fill(false);
  play_special_video = false;
}

}  // namespace frontend

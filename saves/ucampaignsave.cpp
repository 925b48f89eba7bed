/*
 * Reads a campaign's mission graph from missions.dat into `campaign` and mirrors the player's save
 * files as a tree of `tcampsave` nodes under `savetree`. read_campaign sets akt_camp, runs the
 * plain and localized passes, then rebuilds the tree; the order matters, because paths need
 * akt_camp and save names need the map codes. In the tree `prev` leads to the parent, `next` to
 * the first child and `alt` to the next sibling, with siblings in descending history order.
 * open_camp_save picks the current node, and load_next_campaign_mission follows it through
 * GetNextMissionNum.
 */
#include "saves/ucampaignsave.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/text.h"
#include "foundation/ufiles.h"
#include "platform/fs.h"
#include "saves/uloadmission.h"
#include "world/udatstr_globals.h"

namespace saves {

namespace fs = std::filesystem;

tcampaign campaign;
// Owns the nodes; other pointers into the tree are borrowed.
tcampsave* savetree = nullptr;
// Borrowed from the tree. The code here that deletes a node first compares it with this pointer
// and clears it on a match; a new way of deleting must do the same, or the pointer dangles.
tcampsave* current_camp_save = nullptr;
std::int32_t current_answer = 0;
std::string current_input;
std::string current_output;
std::int32_t mission_subcampaign = 0;

namespace {

constexpr std::array<const char*, 5> camp_names = {"Mp", "Am", "Ar", "Ru", "Ap"};

using History = std::array<std::int32_t, max_camp_history + 1>;

// Being noreturn lets Reader::integer end in a call to this without a return value.
[[noreturn]] void damaged(const std::string& file, const std::string& fault) {
  throw foundation::Exception("doRead_Campaign: " + file + ": " + fault);
}

// ---- missions.dat -----------------------------------------------------------------------

struct Reader {
  foundation::TUniSoubor f;
  std::string file;

  bool at_end() const { return f.Pos >= f.Len; }
  std::u16string word() { return foundation::cti_slovo(f); }
  std::string bytes() { return foundation::utf16_to_cp1252(word()); }
  // A word that must be there: the end of the file is a fault.
  std::string needed(const char* what) {
    std::u16string w = word();
    // The end of the data arrives as a word of one NUL character, so a word of no characters is
    // not taken for the end.
    if (w.size() == 1 && w[0] == u'\0') damaged(file, std::string("ends before ") + what);
    return foundation::utf16_to_cp1252(w);
  }
  std::u16string needed_wide(const char* what) {
    std::u16string w = word();
    if (w.size() == 1 && w[0] == u'\0') damaged(file, std::string("ends before ") + what);
    return w;
  }
  std::int32_t integer(const char* what) {
    // Fetched outside the try block, so that the "ends before" fault is not caught below and
    // reported as a bad number.
    const std::string w = needed(what);
    try {
      return foundation::text_to_integer(w);
    } catch (const std::exception&) {
      damaged(file, std::string(what) + " \"" + w + "\" is not a number");
    }
  }
  // The result indexes `missions` or is stored as a successor, so the range check here is what
  // keeps later lookups inside the 31 entries.
  std::int32_t mission_number(const char* what) {
    const std::int32_t n = integer(what);
    if (n < 0 || n > max_camp_missions)
      damaged(file, std::string(what) + " " + std::to_string(n) + " lies outside 0.." + std::to_string(max_camp_missions));
    return n;
  }
  // The limit of 3 fits the arrays filled from it: nextq has slots 1..3 and nextm has slots 1..4,
  // the last one reached by NEXTM. Raising max_query_continue means enlarging both.
  std::int32_t count(const char* what) {
    const std::int32_t n = integer(what);
    if (n < 0 || n > max_query_continue)
      damaged(file, std::string(what) + " " + std::to_string(n) + " lies outside 0.." + std::to_string(max_query_continue));
    return n;
  }
};

// Changes `c` in place and may throw halfway through, which is why doRead_Campaign passes a copy.
// Later words override earlier ones, so the localized pass needs to hold just the entries that
// differ.
void read_pass(tcampaign& c, const std::string& file, bool first_pass) {
  std::int32_t size = 0;
  foundation::TMemBlock data = foundation::GamePakGetMemAndReadFile_RS(file, size);
  if (!data) {
    // A negative size tells a file that failed to read from one that is absent; absence is no
    // error.
    if (size < 0) damaged(file, "cannot be read");
    return;  // no definition of this campaign
  }
  if (data->size() < 2 || (*data)[0] != 0xFF || (*data)[1] != 0xFE) damaged(file, "is not UTF-16 text");
  if (data->size() % 2 != 0) damaged(file, "ends inside a character");
  Reader r;
  r.file = file;
  foundation::open_wide_buffer(r.f, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));

  // Words ahead of the CAMPAIGN header are skipped. Without a header the loop ends through the
  // fault raised by `needed`.
  while (r.needed("CAMPAIGN") != "CAMPAIGN") {
  }
  c.name = r.needed("the campaign's name");
  // Keys that come before the first MISSION apply to mission 1.
  std::int32_t m = 1;
  for (;;) {
    const std::string key = foundation::upper(r.needed("END_OF_CAMPAIGN"));
    if (key == "END_OF_CAMPAIGN") break;
    // Bound anew for each key, so it follows the last MISSION number read.
    tcampmission& cm = c.missions[std::size_t(m)];
    if (key == "MISSION") {
      m = r.mission_number("MISSION");
      tcampmission& n = c.missions[std::size_t(m)];
      // Only the plain pass resets these fields. Doing it in the localized pass would wipe flags
      // and sequences that the variant does not repeat.
      if (first_pass) {
        n.video = n.email = n.decision = n.askstayleave = false;
        n.videoname.clear();
        n.seqname.clear();
        n.finishseq.clear();
        n.name = u"Mission " + foundation::cp1252_to_utf16(std::to_string(m));
      }
    } else if (key == "NAME") {
      cm.name = r.needed_wide("the NAME text");
    } else if (key == "MAP") {
      cm.map = r.needed("the MAP code");
    } else if (key == "PREV") {
      cm.prevm = r.integer("PREV");
    } else if (key == "SUBCAMP") {
      cm.subcamp = r.integer("SUBCAMP");
    } else if (key == "NEXT") {
      cm.nnext = 1;
      cm.nextm[1] = r.mission_number("NEXT");
    } else if (key == "VIDEO") {
      cm.video = r.integer("VIDEO") == 1;
    } else if (key == "EMAIL") {
      cm.email = r.integer("EMAIL") == 1;
    } else if (key == "VIDEONAME") {
      cm.videoname = r.needed("the VIDEONAME word");
    } else if (key == "SEQNAME") {
      cm.seqname = r.needed("the SEQNAME word");
      // VIDEO and SEQNAME both set this flag, so whichever comes later in the mission's entry
      // decides it.
      cm.video = !cm.seqname.empty();
    } else if (key == "FINISHSEQ") {
      cm.finishseq = r.needed("the FINISHSEQ word");
      cm.nnext = 0;
    } else if (key == "ASKSTAYLEAVE") {
      cm.askstayleave = r.integer("ASKSTAYLEAVE") == 1;
    } else if (key == "FINISH") {
      // Only the count is zeroed; entries already in nextm stay.
      cm.nnext = 0;
    } else if (key == "NEXTQ") {
      cm.decision = true;
      cm.query = r.needed("the NEXTQ question");
      const std::int32_t n = r.count("NEXTQ count");
      cm.nnext = n;
      // Answer i and its mission share index i: a count of 2 with "yes" 5 and "no" 6 gives
      // nextm[1] = 5 and nextm[2] = 6.
      for (std::int32_t i = 1; i <= n; ++i) {
        cm.nextq[std::size_t(i)] = r.needed("a NEXTQ answer");
        cm.nextm[std::size_t(i)] = r.mission_number("NEXTQ mission");
      }
    } else if (key == "NEXTM") {
      const std::int32_t n = r.count("NEXTM count");
      // Missions are stored one slot up and the first is then copied to slot 1. A count of 3 with
      // 5, 6, 7 gives nextm[2..4] = 5, 6, 7 and nextm[1] = 5, while nnext is 1 despite the three
      // missions.
      for (std::int32_t i = 1; i <= n; ++i) cm.nextm[std::size_t(i + 1)] = r.mission_number("NEXTM mission");
      cm.nextm[1] = cm.nextm[2];
      cm.nnext = 1;
    } else {
      throw foundation::Exception("doRead_Campaign: " + key + " is not valid (" + file + ")");
    }
  }
}

// ---- The tree -------------------------------------------------------------------------------

void free_nodes(tcampsave* n) {
  while (n != nullptr) {
    free_nodes(n->next);
    tcampsave* const alt = n->alt;
    if (current_camp_save == n) current_camp_save = nullptr;
    delete n;
    n = alt;
  }
}

// Positions depend on the whole tree, so a change to one branch can shift the columns of others;
// the functions that add or remove nodes therefore lay out from the root again.
void relayout() {
  if (savetree != nullptr) count_tree_width(savetree, 0);
}

// Unlinks n from its parent's child list, putting `instead` (a chain ending
// in n's sibling) in its place.
void replace_in_parent(tcampsave* n, tcampsave* instead) {
  tcampsave* const parent = n->prev;
  if (parent == nullptr) return;
  if (parent->next == n) {
    parent->next = instead;
    return;
  }
  for (tcampsave* c = parent->next; c != nullptr; c = c->alt)
    if (c->alt == n) {
      c->alt = instead;
      return;
    }
}

// Tests a node before its children, and its children before its later siblings; the first match
// wins.
tcampsave* find_pre_order(tcampsave* n, const auto& wanted) {
  for (; n != nullptr; n = n->alt) {
    if (wanted(*n)) return n;
    if (tcampsave* in = find_pre_order(n->next, wanted)) return in;
  }
  return nullptr;
}

// `part` must be in upper case, since it is sought in an upper-cased copy; the position found
// there is then used on the original text.
std::string strip_first(std::string s, const std::string& part) {
  const std::size_t at = foundation::upper(s).find(part);
  if (at != std::string::npos) s.erase(at, part.size());
  return s;
}

std::string host(const std::string& game_path) { return foundation::PakHostPath(game_path); }

void remove_quietly(const std::string& game_path) {
  std::error_code ec;
  fs::remove(host(game_path), ec);
}

// Looks at no more than two characters and skips those that are not digits: "05" gives 5, and an
// empty string gives 0.
std::int32_t digits(const std::string& s, std::size_t at) {
  std::int32_t v = 0;
  for (std::size_t i = at; i < at + 2 && i < s.size(); ++i)
    if (s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i] - '0');
  return v;
}

}  // namespace

const char* camp_name(std::int32_t number) {
  return number >= 0 && number < std::int32_t(camp_names.size()) ? camp_names[std::size_t(number)] : "";
}

void clear_campaign_position() {
  current_camp_save = nullptr;
  current_input.clear();
  current_output.clear();
}

std::string campaign_file() { return "Campaigns\\" + world::akt_camp + "\\missions.dat"; }
std::string campaign_start_file() { return "Campaigns\\" + world::akt_camp + "\\Start.txt"; }

void doRead_Campaign(bool localized) {
  const std::string plain = campaign_file();
  const std::string file = localized ? foundation::GamePakLocalize(plain) : plain;
  if (localized && file == plain) return;  // no variant: the plain pass stands
  // Reading into a copy leaves `campaign` untouched if the pass throws.
  tcampaign c = campaign;
  read_pass(c, file, !localized);
  campaign = std::move(c);
}

void read_campaign(const std::string& short_name) {
  // Must come first: campaign_file, the save folder scan and the root's name are all built from
  // akt_camp.
  world::akt_camp = short_name;
  campaign = tcampaign{};
  std::string error;
  try {
    doRead_Campaign(false);
    doRead_Campaign(true);
  } catch (const std::exception& e) {
    campaign = tcampaign{};
    // The error is held back until the root exists and the saves are read, so callers that catch
    // it still have a tree.
    error = e.what();
  }
  init_save_tree();
  if (!world::Profile().empty()) read_save_tree();
  if (!error.empty()) throw foundation::Exception(error);
}

std::string camp_save_folder() {
  return foundation::ProfilesPath + foundation::utf16_to_cp1252(world::Profile()) + "\\CampaignSaves\\";
}

void init_save_tree() {
  // Freeing the old tree also clears current_camp_save if it pointed into it, so rereading the
  // saves loses the current position.
  Close_save_tree(savetree);
  savetree = new tcampsave;
  savetree->fname = world::akt_camp;
}

// Pass the link that holds the node, such as its parent's `next`, so that clearing the reference
// also removes the freed chain from the tree.
void Close_save_tree(tcampsave*& node) {
  free_nodes(node);
  node = nullptr;
}

void CloseCampSave(tcampsave*& node) { Close_save_tree(node); }

std::string camp_save_to_fname(const tcampsave& n) {
  if (n.prev == nullptr && n.mission == 0 && n.nhist == 0) return world::akt_camp;
  std::string s = world::akt_camp;
  if (n.mission >= 0 && n.mission <= max_camp_missions) s += campaign.missions[std::size_t(n.mission)].map;
  s += "-";
  for (std::int32_t i = 1; i <= n.nhist && i <= max_camp_history; ++i)
    s += std::to_string(n.history[std::size_t(i)]) + "$";
  // Packs three values into one letter: 2 medals, difficulty 2 and no star give 65 + 6 + 1 = 72,
  // 'H'; with a star it is 84, 'T'. insert_camp_save reverses this, so the two must change
  // together.
  s += char(std::uint8_t(65 + 3 * n.medals + (n.dif - 1) + (n.star ? 12 : 0)));
  return s;
}

// Compares only the entries both have, so 0 means equal or that one is the start of the other: 1$
// against 1$0$ gives 0. insert_camp_save relies on this to recognise an ancestor.
std::int32_t compare_histories(const History& h1, std::int32_t n1, const History& h2, std::int32_t n2) {
  const std::int32_t n = std::min({n1, n2, max_camp_history});
  for (std::int32_t i = 1; i <= n; ++i) {
    if (h1[std::size_t(i)] < h2[std::size_t(i)]) return -1;
    if (h1[std::size_t(i)] > h2[std::size_t(i)]) return 1;
  }
  return 0;
}

// A leaf takes one column and a parent is centred between its first and last child. Three leaves
// from column 0 get 0, 1 and 2 and their parent 1; with two leaves the parent gets 0.5, hence the
// double. The row is the mission number, not the depth.
std::int32_t count_tree_width(tcampsave* n, std::int32_t first) {
  if (n == nullptr) return 0;
  std::int32_t width = 0;
  tcampsave* last = nullptr;
  for (tcampsave* c = n->next; c != nullptr; c = c->alt) {
    width += count_tree_width(c, first + width);
    last = c;
  }
  n->ylevel = n->mission;
  if (last == nullptr) {
    n->xlevel = first;
    return 1;
  }
  n->xlevel = (n->next->xlevel + last->xlevel) / 2;
  return width;
}

// The node's name is rebuilt from the mission's map code, so the definition must already be in
// `campaign` for it to match the file.
tcampsave* insert_camp_save(std::int32_t mission, const std::string& history, char letter) {
  if (savetree == nullptr) init_save_tree();
  auto* node = new tcampsave;
  node->mission = mission;
  std::size_t start = 0;
  while (node->nhist < max_camp_history) {
    const std::size_t end = history.find('$', start);
    // Text after the last "$" is ignored, as are entries beyond max_camp_history.
    if (end == std::string::npos) break;
    std::int32_t v = 0;
    for (std::size_t i = start; i < end; ++i)
      if (history[i] >= '0' && history[i] <= '9') v = v * 10 + (history[i] - '0');
    node->history[std::size_t(++node->nhist)] = v;
    start = end + 1;
  }
  tcampsave* parent = savetree;
  tcampsave* candidate = savetree->next;
  tcampsave* previous = nullptr;
  // A smaller history moves on along the siblings, a larger one stops there, and a matching start
  // descends a level. With siblings 2$ and 0$, a new 1$ passes 2$, stops at 0$ and is linked
  // between them.
  while (candidate != nullptr) {
    const std::int32_t c = compare_histories(node->history, node->nhist, candidate->history, candidate->nhist);
    if (c < 0) {
      previous = candidate;
      candidate = candidate->alt;
    } else if (c > 0) {
      break;
    } else {
      parent = candidate;
      candidate = candidate->next;
      previous = nullptr;
    }
  }
  node->prev = parent;
  node->alt = candidate;
  if (previous != nullptr)
    previous->alt = node;
  else
    parent->next = node;
  // For 'H' p is 7: star 7 / 12 = 0, difficulty 7 % 3 + 1 = 2, medals 7 / 3 = 2.
  const std::int32_t p = std::uint8_t(letter) - 65;
  node->star = (p / 12) == 1;
  node->dif = std::uint8_t((p % 12) % 3 + 1);
  node->medals = std::uint8_t((p % 12) / 3);
  node->fname = camp_save_to_fname(*node);
  return node;
}

tcampsave* create_new_camp_save(tcampsave* parent, std::int32_t answer, std::int32_t difficulty,
                                std::int32_t medals, bool star, std::int32_t forced_next) {
  if (parent == nullptr || parent->nhist >= max_camp_history) return nullptr;
  // Only a node of the tree gets children: the tree frees them.
  const tcampsave* top = parent;
  while (top->prev != nullptr) top = top->prev;
  if (top != savetree) return nullptr;
  // A forced mission comes first, then the branch chosen by `answer`; the root, whose mission is
  // 0, leads to mission 1.
  std::int32_t mission = 1;
  if (parent->snm >= 1)
    mission = parent->snm;
  else if (parent->mission != 0)
    mission = GetNextMissionNum(parent, answer);
  // A result of 0 passes, so a mission with no successor still gets a child node, with mission 0.
  if (mission < 0 || mission > max_camp_missions) return nullptr;
  auto* node = new tcampsave;
  node->mission = mission;
  node->snm = forced_next;
  node->dif = std::uint8_t(difficulty);
  node->medals = std::uint8_t(std::clamp(medals, 0, 3));
  node->star = star;
  node->prev = parent;
  node->history = parent->history;
  node->nhist = parent->nhist + 1;
  // The first child has the highest number, so adding one to it gives a number no sibling has:
  // below 1$ the first child is 1$0$ and the next 1$1$. It must be read before the new node is
  // linked in front.
  node->history[std::size_t(node->nhist)] =
      parent->next != nullptr ? parent->next->history[std::size_t(node->nhist)] + 1 : 0;
  node->alt = parent->next;
  parent->next = node;
  node->fname = camp_save_to_fname(*node);
  relayout();
  return node;
}

tcampsave* create_dummy_next_saves(tcampsave* parent) {
  // Difficulty 255 marks the node as having no files, which the delete functions test before
  // calling delete_camp.
  return create_new_camp_save(parent, 1, 255, 0, false, 0);
}

void delete_camp(const std::string& fname) {
  const std::string base = camp_save_folder() + fname;
  for (const char* ext : {".txt", ".kqp", ".snm"}) remove_quietly(base + ext);
}

void delete_one_camp_save(tcampsave*& node) {
  // A copy is needed because `node` may be current_camp_save itself, which is cleared before the
  // delete. Do not pass a link of the tree: the final reset of `node` would cut off whatever had
  // just been put in its place.
  tcampsave* const n = node;
  if (n == nullptr || n == savetree || n->prev == nullptr) return;
  // The children move up into the node's place. Removing 1$ from 2$, 1$, 0$ when it has children
  // 1$1$ and 1$0$ leaves 2$, 1$1$, 1$0$, 0$, so the descending order holds.
  tcampsave* instead = n->alt;
  if (n->next != nullptr) {
    tcampsave* last = n->next;
    for (tcampsave* c = n->next; c != nullptr; c = c->alt) {
      // Without this the children would point at the deleted node, and walks up through `prev`
      // would read freed memory.
      c->prev = n->prev;
      last = c;
    }
    last->alt = n->alt;
    instead = n->next;
  }
  replace_in_parent(n, instead);
  // A placeholder stands for no file.
  if (n->dif != 255) delete_camp(n->fname);
  if (current_camp_save == n) current_camp_save = nullptr;
  delete n;
  node = nullptr;
  relayout();
}

void delete_camp_subtree(tcampsave* node) {
  if (node == nullptr) return;
  // Each call unlinks its child through replace_in_parent, which is what moves this loop on. It
  // depends on every child's `prev` naming this node.
  while (node->next != nullptr) {
    tcampsave* child = node->next;
    delete_camp_subtree(child);
  }
  if (node != savetree && node->prev != nullptr) {
    replace_in_parent(node, node->alt);
    if (node->dif != 255) delete_camp(node->fname);
    if (current_camp_save == node) current_camp_save = nullptr;
    delete node;
  }
  relayout();
}

tcampsave* get_camp_save_by_xy(std::int32_t row, double column) {
  // A node covers one column from its xlevel: at 0.5 it answers for columns from 0.5 up to but not
  // including 1.5.
  return find_pre_order(savetree, [&](const tcampsave& n) {
    return n.ylevel == row && n.xlevel <= column && column < n.xlevel + 1;
  });
}

tcampsave* get_camp_save_by_fname(const std::string& fname) {
  std::string bare = fname;
  const std::size_t dot = bare.rfind('.');
  const std::size_t slash = bare.find_last_of("\\/");
  // A dot is taken as the start of an extension only after the last slash, so one in a folder name
  // is left alone. The folder itself is not removed, so `fname` must be a bare name to match.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) bare.erase(dot);
  const std::string wanted = foundation::upper(bare);
  return find_pre_order(savetree, [&](const tcampsave& n) { return foundation::upper(n.fname) == wanted; });
}

tcampsave* read_save_tree() {
  init_save_tree();
  const std::string folder = camp_save_folder();
  const std::string short_name = world::akt_camp;
  struct Found {
    std::string name;
    fs::file_time_type time;
  };
  std::vector<Found> files;
  std::error_code ec;
  for (const char* ext : {".KQP", ".TXT"}) {
    // A folder that does not exist sets `ec` and skips the loop, leaving a tree with just the
    // root.
    for (fs::directory_iterator it(host(folder), ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string name = foundation::PakGamePath(it->path().filename().string());
      const std::string up = foundation::upper(name);
      if (up.size() < short_name.size() + 4 || up.compare(up.size() - 4, 4, ext) != 0) continue;
      if (up.compare(0, short_name.size(), foundation::upper(short_name)) != 0) continue;
      if (platform::is_temp_name(name)) continue;
      files.push_back({name, it->last_write_time(ec)});
    }
  }
  // The newest file, the first met on a tie.
  const Found* newest = nullptr;
  for (const Found& f : files)
    if (newest == nullptr || f.time > newest->time) newest = &f;
  const std::string newest_name = newest != nullptr ? newest->name : std::string();

  struct Entry {
    std::string name, rest;
    std::int32_t depth;
  };
  std::vector<Entry> entries;
  for (const Found& f : files) {
    std::string rest = f.name.substr(short_name.size());
    const std::string up = foundation::upper(rest);
    rest = up.find(".KQP") != std::string::npos ? strip_first(rest, ".KQP") : strip_first(rest, ".TXT");
    rest = strip_first(rest, "DEMO");
    // One "$" closes each history entry, so their count is the depth.
    const auto depth = std::int32_t(std::count(rest.begin(), rest.end(), '$'));
    entries.push_back({f.name, rest, depth});
  }
  // Shorter histories first, so every parent stands before its children;
  // a save present both packed and unpacked makes one node.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Were 1$0$ inserted before 1$, compare_histories would give 0 and insert_camp_save would hang
    // the parent below its own child.
    if (a.depth != b.depth) return a.depth < b.depth;
    return foundation::compare_nocase(a.name, b.name) < 0;
  });
  tcampsave* result = nullptr;
  std::vector<std::string> made;
  for (const Entry& e : entries) {
    const std::string key = foundation::upper(e.rest);
    if (std::find(made.begin(), made.end(), key) != made.end()) {
      // The second file of a pair makes no node, but it may be the newest one; the node made from
      // the first is then looked up by name.
      if (foundation::compare_nocase(e.name, newest_name) == 0 && result == nullptr)
        result = get_camp_save_by_fname(short_name + e.rest);
      continue;
    }
    made.push_back(key);
    std::int32_t snm = 0;
    const std::string snm_file = folder + short_name + e.rest + ".snm";
    try {
      snm = Load_SNM(snm_file) & 0xFF;
    } catch (const std::exception& ex) {
      foundation::DebugLog(foundation::LOG_ENGINE, std::string("read_save_tree: ") + ex.what());
      snm = 0;
    }
    std::string rest = e.rest;
    // Turns the map code into a mission number: "05" is 5, "02a" is 2 + 4 = 6 and "03b" is 3 + 8 =
    // 11.
    std::int32_t mission = digits(rest, 0);
    std::size_t drop = 2;
    if (rest.size() > 2 && rest[2] == 'a') {
      mission += 4;
      drop = 3;
    } else if (rest.size() > 2 && rest[2] == 'b') {
      mission += 8;
      drop = 3;
    }
    // The code, then "-".
    rest = rest.size() > drop ? rest.substr(drop + 1) : std::string();
    const char letter = rest.empty() ? 'A' : rest.back();
    if (!rest.empty()) rest.pop_back();
    tcampsave* node = insert_camp_save(mission, rest, letter);
    node->snm = snm;
    if (foundation::compare_nocase(e.name, newest_name) == 0) result = node;
  }
  relayout();
  return result;
}

std::int32_t Load_SNM(const std::string& path) {
  const std::string h = host(path);
  std::error_code ec;
  if (!fs::is_regular_file(h, ec)) return 0;
  std::FILE* f = std::fopen(h.c_str(), "rb");
  if (f == nullptr) throw foundation::Exception("Load_SNM: " + path + ": cannot be opened");
  // One byte more than a valid file holds, so that reading 5 reveals a file that is too long.
  unsigned char b[5] = {};
  const std::size_t n = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  if (n != 4)
    throw foundation::Exception("Load_SNM: " + path + ": holds " + std::to_string(n == 5 ? 5 : n) +
                                (n == 5 ? " or more" : "") + " bytes, a next-mission file holds 4");
  // Assembled byte by byte, so the result does not depend on the machine's byte order: 7, 0, 0, 0
  // reads as 7. A set top bit gives a negative number, which the range check rejects.
  const auto v = std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                              std::uint32_t(b[3]) << 24);
  if (v < 0 || v > max_camp_missions)
    throw foundation::Exception("Load_SNM: " + path + ": " + std::to_string(v) + " is no mission number");
  return v;
}

void Save_SNM(const std::string& path, std::int32_t mission) {
  const std::string h = host(path);
  // The old file goes before the new one is written, so if writing then fails, Load_SNM finds no
  // file and answers 0 instead of the earlier mission.
  remove_quietly(path);
  std::string temp;
  std::FILE* f = platform::create_temp_beside(h, temp);
  if (f == nullptr) throw foundation::Exception("Save_SNM: " + path + ": cannot be written");
  const auto u = std::uint32_t(mission);
  const unsigned char b[4] = {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
  // The data is synced before the temporary file takes the final name, so that name is not given
  // to contents still waiting to be written.
  const bool ok = std::fwrite(b, 1, 4, f) == 4 && platform::sync_file(f);
  std::fclose(f);
  if (!ok || !platform::replace_with_temp(temp, h)) {
    std::error_code ec;
    fs::remove(temp, ec);
    throw foundation::Exception("Save_SNM: " + path + ": cannot be written");
  }
}

// Does not compare `answer` with nnext, because NEXTM leaves nnext at 1 while filling entries up
// to 4.
std::int32_t GetNextMissionNum(const tcampsave* save, std::int32_t answer) {
  if (save == nullptr) return 0;
  if (save->snm > 0) return save->snm;
  if (answer < 1 || answer > 4 || save->mission < 0 || save->mission > max_camp_missions) return 0;
  return campaign.missions[std::size_t(save->mission)].nextm[std::size_t(answer)];
}

bool campaign_is_read(const std::string& short_name) {
  return savetree != nullptr && foundation::equals_nocase(short_name, world::akt_camp);
}

void read_campaign_of(const std::string& fname) {
  // Expects a bare save name; with a folder in front, the first two characters would not be the
  // campaign.
  const std::string short_name = fname.substr(0, 2);
  if (!campaign_is_read(short_name)) read_campaign(short_name);
}

std::int32_t open_camp_save(const std::string& fname) {
  tcampsave* const node = get_camp_save_by_fname(fname);
  // Thrown before any of the position is changed, so an unknown name leaves the previous position
  // in force.
  if (node == nullptr) throw foundation::Exception("open_camp_save: no campaign save " + fname);
  current_camp_save = node;
  current_input = node == savetree ? campaign_start_file() : camp_save_folder() + node->fname + ".txt";
  current_output.clear();
  if (node->mission < 0 || node->mission > max_camp_missions) return 0;
  return campaign.missions[std::size_t(node->mission)].nnext;
}

void load_next_campaign_mission(std::int32_t answer) {
  const std::int32_t m = GetNextMissionNum(current_camp_save, answer);
  // GetNextMissionNum accepts a null save and gives 0, so the null test can follow it. An empty
  // map marks a number the definition gives no mission folder for.
  if (current_camp_save == nullptr || m < 0 || m > max_camp_missions || campaign.missions[std::size_t(m)].map.empty())
    throw foundation::Exception("load_next_campaign_mission: campaign " + world::akt_camp + " has no mission " +
                                std::to_string(m));
  const tcampmission& cm = campaign.missions[std::size_t(m)];
  load_mission("__" + world::akt_camp + "\\" + cm.map);
  // Set after load_mission returns, so a load that throws leaves the previous value.
  mission_subcampaign = cm.subcamp;
}

}  // namespace saves

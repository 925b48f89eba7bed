// The campaign definition, the campaign-save tree and the campaign position
// of the running mission (unit UCampaignSave).
//
// A campaign "Campaigns\<short>\missions.dat" (UTF-16 words) numbers its
// missions 0..30 and names each one's successors.  Every won campaign
// mission adds a node to the player's tree of campaign saves, kept as files
// in <profiles folder><profile>\CampaignSaves\:
//
//   <save name>.kqp   archive holding <save name>.txt, the campaign store
//   <save name>.txt   the same store unpacked (older form, still read)
//   <save name>.snm   the forced next mission, one 32-bit little-endian integer
//
// A save name is the short name alone for the root, else short name, the
// mission's map code, "-", each history entry followed by "$", and one
// letter for medals, difficulty and star ("Am05-1$0$H").
//
// The running mission continues from `current_camp_save` and takes its
// branch by `current_answer`.  The mission's script globals come from
// `current_input` and go to `current_output` (game paths, empty for none).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace saves {

constexpr std::int32_t max_camp_missions = 30;
constexpr std::int32_t max_query_continue = 3;
constexpr std::int32_t max_camp_history = 30;

// One mission of the campaign definition.
struct tcampmission {
  std::u16string name;                       // display name
  std::string map;                           // folder code below Missions\__<short>\ .
  std::int32_t subcamp = 0;
  std::int32_t prevm = 0;
  std::int32_t nnext = 0;                    // successors; 0 ends the campaign
  std::string query;
  std::array<std::int32_t, 5> nextm{};       // entries 1..4 by answer
  std::array<std::string, 4> nextq{};        // entries 1..3
  bool video = false;
  bool email = false;
  std::string videoname;
  std::string seqname;                       // sequence before the mission
  std::string finishseq;                     // sequence when the campaign ends here
  bool decision = false;                     // ends with a question
  bool askstayleave = false;
};

struct tcampaign {
  std::string name;
  std::array<tcampmission, max_camp_missions + 1> missions{};
};

// One node of the campaign-save tree; a node owns its children (`next`)
// and its later siblings (`alt`).
struct tcampsave {
  std::string fname;      // save name without extension
  std::int32_t snm = 0;   // the forced next mission, 0 for none
  std::int32_t mission = 0;
  std::int32_t nhist = 0;
  std::array<std::int32_t, max_camp_history + 1> history{};  // entries 1..nhist
  std::uint8_t medals = 0;
  bool star = false;
  std::uint8_t dif = 0;   // 1..3; 0 root; 255 the campaign screen's placeholder
  double xlevel = 0;
  std::int32_t ylevel = 0;
  tcampsave* prev = nullptr;
  tcampsave* next = nullptr;
  tcampsave* alt = nullptr;
};

extern tcampaign campaign;
extern tcampsave* savetree;           // the root; nullptr before a tree is made
extern tcampsave* current_camp_save;  // nullptr outside a campaign
extern std::int32_t current_answer;
extern std::string current_input;
extern std::string current_output;
extern std::int32_t mission_subcampaign;  // of the campaign mission loaded last

// Campaign short names by campaign number 0..4 ("Mp", "Am", "Ar", "Ru", "Ap").
const char* camp_name(std::int32_t number);

// current_camp_save nullptr, current_input and current_output empty.
void clear_campaign_position();

// ---- Definition ---------------------------------------------------------------------------
// Makes a campaign current (akt_camp), reads its definition and, with a
// player profile active, its save tree.  A damaged definition raises an
// error naming the file and the fault; the campaign is then empty.
void read_campaign(const std::string& short_name);
// One reading pass of Campaigns\<akt_camp>\missions.dat: the plain file,
// or its language variant over it.  A missing file reads nothing.
void doRead_Campaign(bool localized);
// The campaign's definition file, its start file.
std::string campaign_file();
std::string campaign_start_file();

// ---- The tree -------------------------------------------------------------------------------
// The player's campaign-save folder (a game path ending in '\').
std::string camp_save_folder();
// Frees the tree and makes the root.
void init_save_tree();
// Frees the node with its children and later siblings; clears the reference.
void Close_save_tree(tcampsave*& node);
void CloseCampSave(tcampsave*& node);
// Rebuilds the tree from the save folder; the node of the newest save file,
// nullptr when there is none.  A damaged .snm file is logged, its node
// keeps no forced mission.
tcampsave* read_save_tree();
// Adds a node read from a file name (history "1$0$", letter 'A'..'X').
tcampsave* insert_camp_save(std::int32_t mission, const std::string& history, char letter);
// Adds the node of the mission just won as the first child of `parent`
// (answer, difficulty, medals 0..3, star: played without saving, forced
// next mission 0 for none); nullptr when no node was made (no parent, one
// outside the tree, or a full history).
tcampsave* create_new_camp_save(tcampsave* parent, std::int32_t answer, std::int32_t difficulty,
                                std::int32_t medals, bool star, std::int32_t forced_next);
// The campaign screen's placeholder child (difficulty 255).
tcampsave* create_dummy_next_saves(tcampsave* parent);
std::string camp_save_to_fname(const tcampsave& node);
// Removes one node (its children take its place), deletes its files and
// clears the reference; nothing for nullptr or the root.
void delete_one_camp_save(tcampsave*& node);
// Removes the node with its subtree and their files; for the root only the
// subtree goes.
void delete_camp_subtree(tcampsave* node);
// Deletes the save's .txt, .kqp and .snm files; missing ones are no error.
void delete_camp(const std::string& fname);
std::int32_t compare_histories(const std::array<std::int32_t, max_camp_history + 1>& h1, std::int32_t n1,
                               const std::array<std::int32_t, max_camp_history + 1>& h2, std::int32_t n2);
// Lays out the subtree from column `first`; its width.
std::int32_t count_tree_width(tcampsave* node, std::int32_t first);
tcampsave* get_camp_save_by_xy(std::int32_t row, double column);
// The node of the tree whose save name is fname without its extension
// (letter case ignored); nullptr for none.
tcampsave* get_camp_save_by_fname(const std::string& fname);

// ---- Next-mission files ------------------------------------------------------------------
// The mission number of a next-mission file (a game path); 0 for a missing
// file; a file that is not 4 bytes or holds no mission number raises an
// error naming it.
std::int32_t Load_SNM(const std::string& path);
// Writes the file anew (through a temporary file).
void Save_SNM(const std::string& path, std::int32_t mission);
// The node's forced mission when set, else entry `answer` (1..4) of its
// mission's successors; 0 for none.
std::int32_t GetNextMissionNum(const tcampsave* save, std::int32_t answer);

// ---- Steps of a campaign start -------------------------------------------------------
// Whether read_campaign has made that campaign current: it is akt_camp and
// its save tree exists (akt_camp alone names "Am" before any reading).
bool campaign_is_read(const std::string& short_name);
// Reads the campaign of a campaign-save file name when it is not the loaded
// one (akt_camp = its first two characters).
void read_campaign_of(const std::string& fname);
// current_camp_save = the node of fname; current_input its store file, or
// the campaign's Start.txt for the root; current_output cleared.  Answers
// the node's mission's branch count nnext.  An unknown name raises an error.
std::int32_t open_camp_save(const std::string& fname);
// The mission that branch `answer` of current_camp_save leads to
// (GetNextMissionNum) loaded, mission_subcampaign set.
void load_next_campaign_mission(std::int32_t answer);

}  // namespace saves

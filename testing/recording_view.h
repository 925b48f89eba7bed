// A view that records every call the core makes to the presentation, for
// tests that watch what a player would be shown.  Each call is kept as one
// text, the method's name followed by its arguments separated by spaces
// (units by their number), in call order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/text.h"
#include "world/ucorpses.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/uview.h"

namespace zarn_testing {

// Stands in for the presentation while a test runs. Most methods only pass their name and
// arguments to note, which adds one line to calls. Those that must answer give a fixed value or
// one from a public field that the test sets beforehand, and some also keep what they were handed,
// so that the test can read it or the core can ask for it back.
class RecordingView : public world::GameView {
 public:
  // Installs itself for its lifetime; the view before it comes back after.
  RecordingView() : previous_(&world::view()) { world::set_view(this); }
  // Puts back the view found at construction. When several are alive at once they must end in the
  // reverse order of their making, or a view that is already gone would be installed again.
  ~RecordingView() override { world::set_view(previous_); }
  // The world holds this object's address, and a copy would put the earlier view back a second
  // time when it ended.
  RecordingView(const RecordingView&) = delete;
  RecordingView& operator=(const RecordingView&) = delete;

  // Grows until clear is called. A call create_memwin(640, 480) is kept as "create_memwin 640
  // 480".
  std::vector<std::string> calls;

  // How many calls begin with `prefix` ("name" or "name args").
  std::size_t count(std::string_view prefix) const {
    // A text counts when it equals the prefix or goes on with a space right after it. So
    // "set_music_nat 1" finds "set_music_nat 1" but not "set_music_nat 12", and "draw_init" does
    // not find "draw_initmap".
    return std::size_t(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
      return c == prefix || (c.size() > prefix.size() && c.compare(0, prefix.size(), prefix) == 0 &&
                             c[prefix.size()] == ' ');
    }));
  }
  // Follows the same whole-word rule as count, so a shortened method name finds nothing.
  bool has(std::string_view prefix) const { return count(prefix) != 0; }
  // Empties the log only. The answers a test has set and the kept effects, groups and texts stay,
  // so a test can clear after its preparations and watch from there on.
  void clear() { calls.clear(); }

  // ==== World model ==========================================================

  // What ArtefactIcon answers (the null view's answer by default).
  std::int32_t artefact_icon = 1;

  // Of a unit only its number goes into the log, and a null pointer is written as 0. The unit
  // itself is left unchanged.
  void priprav_obrazky_cloveka(world::TKQHuman* h) override { note("priprav_obrazky_cloveka", h); }
  void priprav_paletu_pro_cloveka(world::TKQHuman* h) override { note("priprav_paletu_pro_cloveka", h); }
  void priprav_obrazky_vozidla(world::TKQVehicle* v) override { note("priprav_obrazky_vozidla", v); }
  void priprav_paletu_pro_vozidlo(world::TKQVehicle* v) override { note("priprav_paletu_pro_vozidlo", v); }
  void priprav_obrazky_budovy(world::TKQBuilding* b) override { note("priprav_obrazky_budovy", b); }
  void priprav_paletu_pro_budovu(world::TKQBuilding* b) override { note("priprav_paletu_pro_budovu", b); }
  void priprav_obrazky_zbrane_vozidla(world::TKQVehicle* v) override { note("priprav_obrazky_zbrane_vozidla", v); }
  void priprav_paletu_zbrane_pro_vozidlo(world::TKQVehicle* v) override {
    note("priprav_paletu_zbrane_pro_vozidlo", v);
  }
  void priprav_obrazky_zbrane_budovy(world::TKQBuilding* b) override { note("priprav_obrazky_zbrane_budovy", b); }
  void priprav_paletu_zbrane_pro_budovu(world::TKQBuilding* b) override {
    note("priprav_paletu_zbrane_pro_budovu", b);
  }
  // A unit passed by reference gives the same text as one passed by pointer, so a test need not
  // know which form a method takes.
  void zrus_paletu_cloveka(world::TKQHuman& h) override { note("zrus_paletu_cloveka", h); }
  void zrus_paletu_vozidla(world::TKQVehicle& v) override { note("zrus_paletu_vozidla", v); }
  void zrus_paletu_budovy(world::TKQBuilding& b) override { note("zrus_paletu_budovy", b); }
  void zrus_paletu_zbrane_pro_budovu(world::TKQBuilding& b) override { note("zrus_paletu_zbrane_pro_budovu", b); }
  void prebarvi_tigra(world::TKQHuman& h) override { note("prebarvi_tigra", h); }

  // No picture is made. The caller gets null and has to cope with that, while the label in the log
  // tells which picture was asked for.
  pictures::TRegPic* new_regpic(const std::string& label) override {
    note("new_regpic", label);
    return nullptr;
  }
  // The caller's own pointer is cleared through the reference, so it reads as freed afterwards.
  // Nothing is deleted here.
  void FreeRegPic(pictures::TRegPic*& rp) override {
    note("FreeRegPic");
    rp = nullptr;
  }
  // Environment objects, corpses and battle flags are noted by their hex.
  void priprav_obrazky_mrtvoly(world::tmrtvola& m) override { note("priprav_obrazky_mrtvoly", m.hex_x, m.hex_y); }
  void priprav_paletu_pro_mrtvolu(world::tmrtvola& m) override {
    note("priprav_paletu_pro_mrtvolu", m.hex_x, m.hex_y);
  }
  void zrus_paletu_mrtvoly(world::tmrtvola& m) override { note("zrus_paletu_mrtvoly", m.hex_x, m.hex_y); }
  // Only an index arrives here, so the flag is noted by that index and not by its place on the
  // map.
  void priprav_paletu_pro_bflag(std::int32_t index) override { note("priprav_paletu_pro_bflag", index); }
  void zrus_paletu_bflag(std::int32_t index) override { note("zrus_paletu_bflag", index); }

  void obj_draw_jednotka_opustila_mapu(world::TKQUnit* u) override { note("obj_draw_jednotka_opustila_mapu", u); }
  void obj_draw_bflag_chcipla(world::tBflag& f) override { note("obj_draw_bflag_chcipla", f.x, f.y); }
  void obj_draw_mrtvola_chcipla(world::tmrtvola& m) override { note("obj_draw_mrtvola_chcipla", m.hex_x, m.hex_y); }
  void obj_draw_prekazka_chcipla(world::tprekazka& o) override { note("obj_draw_prekazka_chcipla", o.xs, o.ys); }
  // Also empties the store that fleky_save answers from, so a save after this call finds no
  // patches.
  void fleky_clear() override {
    note("fleky_clear");
    patches.clear();
  }
  // Clears the caller's pointer without deleting the list, in the same way as FreeRegPic.
  void DestroyFaceList(drawing::TFaceList*& list) override {
    note("DestroyFaceList");
    list = nullptr;
  }
  // The lower unit comes first in the text. If one of them is null its place holds 0, as in
  // "DrawDoubleLaser_UpDate 5 0", so the positions stay fixed.
  void DrawDoubleLaser_UpDate(world::TKQUnit* low, world::TKQUnit* high) override {
    note("DrawDoubleLaser_UpDate", low, high);
  }
  void DrawDoubleLaser_Delete(world::TKQUnit* low, world::TKQUnit* high) override {
    note("DrawDoubleLaser_Delete", low, high);
  }
  void init_kour_vozidla(world::TKQVehicle* v, std::int32_t density, std::int32_t puff_size) override {
    note("init_kour_vozidla", v, density, puff_size);
  }

  // Answers null, so a person made under this view has no portrait from here. The arguments are
  // noted in the order of the parameters, with important as 1 or 0.
  pictures::TXichtPortret* random_face(std::int32_t sex, std::int32_t seed, std::int32_t nation,
                                       std::int32_t iface_side, bool important, std::int32_t side_color,
                                       std::int32_t profession) override {
    note("random_face", sex, seed, nation, iface_side, important, side_color, profession);
    return nullptr;
  }
  pictures::TXichtPortret* face_from_gallery(const std::string& gallery, std::int32_t number, std::int32_t nation,
                                             std::int32_t iface_side, bool important, std::int32_t side_color,
                                             std::int32_t profession) override {
    // The gallery's name is written as it is, without quotes. A name with a space in it therefore
    // reads like two arguments in the log.
    note("face_from_gallery", gallery, number, nation, iface_side, important, side_color, profession);
    return nullptr;
  }
  // For unit 12 with animed set the text is "prepare_portrait 12 1".
  void prepare_portrait(world::TKQHuman& h, bool animed) override { note("prepare_portrait", h, animed); }
  void regenerate_portrait(world::TKQHuman& h, bool animed) override { note("regenerate_portrait", h, animed); }
  void portrait_side_color(world::TKQHuman& h, std::int32_t color) override {
    note("portrait_side_color", h, color);
  }
  void portrait_new_clothes(world::TKQHuman& h, const std::string& prefix) override {
    note("portrait_new_clothes", h, prefix);
  }
  void face_background_iface(world::TKQHuman& h, bool important, std::int32_t iface_side) override {
    note("face_background_iface", h, important, iface_side);
  }
  void face_critter_iface(world::TKQHuman& h, std::int32_t profession, std::int32_t iface_side) override {
    note("face_critter_iface", h, profession, iface_side);
  }
  pictures::TXichtPortret* dead_portrait(const world::TKQHuman& h) override {
    note("dead_portrait", h);
    return nullptr;
  }
  // Unlike most methods here this one changes the unit: its portrait pointer becomes null, so that
  // later code sees none. Nothing is deleted.
  void free_portrait(world::TKQHuman& h) override {
    note("free_portrait", h);
    h.portret = nullptr;
  }
  // The traits object is not filled in. It stays as the caller passed it, and the answer is false.
  bool portrait_traits(world::TKQHuman& h, PortraitTraits&) override {
    note("portrait_traits", h);
    return false;
  }

  void zrus_zvuky_jednotky(world::TKQUnit* u) override { note("zrus_zvuky_jednotky", u); }
  // The answer is fixed, so code that asks is told at once that the sound is not playing. For the
  // special sounds of units the answer can be set, see spec_sound_playing.
  bool Sound_Playing(std::int32_t ident) override {
    note("Sound_Playing", ident);
    return false;
  }
  void FROMKQ_XICHT_SAY(const std::u16string& text) override {
    // The log holds 8-bit text, so 16-bit text is turned into UTF-8 first. A test must compare
    // with the UTF-8 form.
    note("FROMKQ_XICHT_SAY", foundation::utf16_to_utf8(text));
  }

  // Leaves no entry in the log, so count finds nothing under this name.
  std::int32_t ArtefactIcon() override { return artefact_icon; }
  std::int32_t zobrfog_old = 0;  // the displayed fog class answered for every hex
  // The answer is the same for each hex, and sectors_set_zobrfog does not change it. The log shows
  // which hexes were asked about.
  std::int32_t sectors_get_zobrfog_old(std::int32_t x, std::int32_t y) override {
    note("sectors_get_zobrfog_old", x, y);
    return zobrfog_old;
  }


  // ==== Simulation: game tick, mission start and close, orders, sight ========
  void MusicTick(bool force) override { note("MusicTick", force); }
  void ProcessCursor() override { note("ProcessCursor"); }
  void draw_newtick() override { note("draw_newtick"); }
  void do_env_sounds() override { note("do_env_sounds"); }
  void SetLoadingPhase(std::int32_t phase) override { note("SetLoadingPhase", phase); }
  void init_minimap32() override { note("init_minimap32"); }
  void close_minimap32() override { note("close_minimap32"); }
  void sound_init() override { note("sound_init"); }
  void sound_close() override { note("sound_close"); }
  void init_gr() override { note("init_gr"); }
  void close_gr() override { note("close_gr"); }
  void mouse_init() override { note("mouse_init"); }
  void mouse_close() override { note("mouse_close"); }
  void create_memwin(std::int32_t w, std::int32_t h) override { note("create_memwin", w, h); }
  void kill_memwin() override { note("kill_memwin"); }
  void draw_load_engineoptions() override { note("draw_load_engineoptions"); }
  // draw_initbefore and draw_initmap begin with the same letters, yet count and has keep them
  // apart because no space follows the shared part.
  void draw_init() override { note("draw_init"); }
  void draw_close() override { note("draw_close"); }
  void InitVybuchy() override { note("InitVybuchy"); }
  void CloseVybuchy() override { note("CloseVybuchy"); }
  void clear_SELECTMSG() override { note("clear_SELECTMSG"); }
  void draw_initbefore() override { note("draw_initbefore"); }
  void reset_numbgr() override { note("reset_numbgr"); }
  void StopAll() override { note("StopAll"); }
  void clear_music_track() override { note("clear_music_track"); }
  void reset_music_class() override { note("reset_music_class"); }
  void correct_grass_palette() override { note("correct_grass_palette"); }
  void set_music_nat(std::int32_t nation) override { note("set_music_nat", nation); }
  // Besides the log entry this empties the store, so that entries loaded afterwards are the only
  // ones vybuch_save gives back.
  void vybuch_clear() override {
    note("vybuch_clear");
    explosions.clear();
  }
  void lapser_clear() override {
    note("lapser_clear");
    lapsers.clear();
  }
  void laser_clear() override {
    note("laser_clear");
    lasers.clear();
  }
  // The effect stores and interface state a saved game carries, kept here
  // so that a stream written and read gives them back.
  std::vector<world::tsaveloadexp> explosions;
  // Each of these lists is filled by its load method, or directly by a test, and handed out by its
  // save method. The matching clear method empties it.
  std::vector<world::tsaveloadflek> patches;
  std::vector<world::tlapserfield> lapsers;
  std::vector<world::tlasereffect> lasers;
  std::vector<world::tnumberedgroup> groups;
  // Hands out a copy, so the caller may change it without touching the store. Neither saving nor
  // loading an effect is written to the log.
  std::vector<world::tsaveloadexp> vybuch_save() override { return explosions; }
  // Adds at the end and removes nothing, so the order of the stream is kept. Loading into a store
  // that was not cleared would mix old and new entries.
  void vybuch_load_storenew(const world::tsaveloadexp& e) override { explosions.push_back(e); }
  std::vector<world::tsaveloadflek> fleky_save() override { return patches; }
  void fleky_load_storenew(const world::tsaveloadflek& p) override { patches.push_back(p); }
  std::vector<world::tlapserfield> lapser_save() override { return lapsers; }
  void lapser_load_store(const world::tlapserfield& f) override { lapsers.push_back(f); }
  std::vector<world::tlasereffect> laser_save() override { return lasers; }
  void laser_load_store(const world::tlasereffect& l) override { lasers.push_back(l); }
  std::vector<world::tnumberedgroup> numbered_groups() override { return groups; }
  // Replaces the group of the same number and leaves the others alone. With groups 1 and 3 kept,
  // setting 2 gives 1, 2, 3, and then setting 3 without members gives 1, 2. The call is not
  // logged.
  void set_numbered_group(const world::tnumberedgroup& g) override {
    std::erase_if(groups, [&](const world::tnumberedgroup& x) { return x.group == g.group; });
    // An empty group is not stored, so setting a group without members amounts to deleting it.
    if (!g.members.empty()) groups.push_back(g);
    // Sorted by number, so numbered_groups answers in the same order whatever the order of the
    // calls, and a list written and read back compares equal.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.group < b.group; });
  }
  void KQOGLMainDrawClear() override { note("KQOGLMainDrawClear"); }
  void ground_set_image_mode() override { note("ground_set_image_mode"); }
  void clear_selection_count() override { note("clear_selection_count"); }
  void mouse_prepare() override { note("mouse_prepare"); }
  void reset_minimap32() override { note("reset_minimap32"); }
  void draw_initmap() override { note("draw_initmap"); }
  void draw_repaint() override { note("draw_repaint"); }
  void init_map_sound() override { note("init_map_sound"); }
  void read_coldefs(const std::string& file) override { note("read_coldefs", file); }
  void reload_coldefs(const std::string& file) override { note("reload_coldefs", file); }
  void colors_was_changed() override { note("colors_was_changed"); }
  void prepare_grass_palette() override { note("prepare_grass_palette"); }
  void load_png_override(const std::string& file) override { note("load_png_override", file); }
  void include_lua_script(const std::string& name) override { note("include_lua_script", name); }
  // The flag tells adding from removing: the text ends in 1 when the archive is added and in 0
  // when it is removed.
  void AddRemoveSoundPak(const std::string& name, bool add) override { note("AddRemoveSoundPak", name, add); }
  void prepare_env_sounds(const std::string& name) override { note("prepare_env_sounds", name); }
  // The pause the player set, as a game screen keeps it.
  bool paused = false, paused_by_user = false;
  // Answers only the part of the pause that the user set. After set_game_paused(true, false) the
  // game counts as paused, but this still says false.
  bool game_paused_by_user() override { return paused_by_user; }
  // Both flags are replaced by each call, so a later call that is not by the user also takes back
  // the user's mark. A pause by the user is noted as "set_game_paused 1 1".
  void set_game_paused(bool p, bool by_user) override {
    paused = p;
    paused_by_user = by_user;
    note("set_game_paused", p, by_user);
  }
  void ToLua(const std::string& text) override { note("ToLua", text); }
  void clear_music_play() override { note("clear_music_play"); }
  void mouse_destroy_all_structures() override { note("mouse_destroy_all_structures"); }
  void destroy_coldefs() override { note("destroy_coldefs"); }
  void draw_closemap() override { note("draw_closemap"); }
  void clear_ground_files() override { note("clear_ground_files"); }
  void Close_Map_Sound() override { note("Close_Map_Sound"); }
  void reset_state_zobr() override { note("reset_state_zobr"); }
  // What GameDialog answers (clamped to the answers offered) and the answers it was shown last.
  std::int32_t game_dialog_answer = 0;
  std::vector<std::u16string> game_dialog_answers;
  // The log gets the question and how many answers there were. The answers themselves are kept in
  // game_dialog_answers, which each call replaces.
  std::int32_t GameDialog(const std::u16string& question, const std::vector<std::u16string>& answers) override {
    note("GameDialog", foundation::utf16_to_utf8(question), answers.size());
    game_dialog_answers = answers;
    // With nothing offered the upper bound below would be -1, under the lower bound 0, which
    // std::clamp does not allow.
    if (answers.empty()) return 0;
    // Keeps the answer a valid index: with three answers offered, a set answer of 5 gives 2 and
    // one of -1 gives 0.
    return std::clamp<std::int32_t>(game_dialog_answer, 0, std::int32_t(answers.size()) - 1);
  }
  std::int32_t ShowMissionDebriefing() override { note("ShowMissionDebriefing"); return 0; }
  void hide_game_screen() override { note("hide_game_screen"); }
  void play_special_video() override { note("play_special_video"); }
  void display_victory_screen() override { note("display_victory_screen"); }
  void LeaveGameHook() override { note("LeaveGameHook"); }
  void send_form_command(std::int32_t command) override { note("send_form_command", command); }
  void return_to_editor() override { note("return_to_editor"); }
  void CampGo() override { note("CampGo"); }
  void desktop_ClearMouseDown() override { note("desktop_ClearMouseDown"); }
  void GameDialogOK(const std::u16string& text) override { note("GameDialogOK", foundation::utf16_to_utf8(text)); }
  void deselect_all() override { note("deselect_all"); }
  void select_unit(world::TKQUnit& unit) override { note("select_unit", unit); }
  void Diplomacy_SetState() override { note("Diplomacy_SetState"); }
  void center_counter_reset() override { note("center_counter_reset"); }
  void DiplomacyRequestState(std::int32_t side1, std::int32_t side2, std::int32_t state) override {
    note("DiplomacyRequestState", side1, side2, state);
  }
  // Only noted: the unit is not marked here, so a test has to read the selection from the log.
  void SetSelected(world::TKQUnit& unit, bool selected) override { note("SetSelected", unit, selected); }
  // cls is a one-byte number, which arg_text writes in digits. The value is not stored, so
  // sectors_get_zobrfog_old does not give it back.
  void sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) override {
    note("sectors_set_zobrfog", x, y, cls);
  }
  void ground_grass_change(std::int32_t nx, std::int32_t ny) override { note("ground_grass_change", nx, ny); }
  void minimap_force_redraw() override { note("minimap_force_redraw"); }
  void fleky_hex_je_nove_videt(std::int32_t x, std::int32_t y) override { note("fleky_hex_je_nove_videt", x, y); }
  void fleky_hex_upadl_do_fogu(std::int32_t x, std::int32_t y) override { note("fleky_hex_upadl_do_fogu", x, y); }
  void fleky_reset_fog() override { note("fleky_reset_fog"); }
  void change_kour_vozidla(world::TKQVehicle& vehicle, std::int32_t level) override {
    note("change_kour_vozidla", vehicle, level);
  }
  void kour_vozidla(world::TKQVehicle& vehicle) override { note("kour_vozidla", vehicle); }
  void vybuch_materializace(std::int32_t x, std::int32_t y, bool in_fog) override {
    note("vybuch_materializace", x, y, in_fog);
  }
  void prediction_sound(const world::TKQUnit& crate) override { note("prediction_sound", crate); }

  // ==== Simulation: unit activities, tasks, movement, buildings ==============
  void editor_warning(const std::string& text) override { note("editor_warning", text); }
  void vybuch_warp(std::int32_t x, std::int32_t y, std::int32_t kind) override { note("vybuch_warp", x, y, kind); }
  void flash(world::TKQUnit& unit, std::int32_t ms) override { note("flash", unit, ms); }
  void show_text(std::int32_t text_number, std::int32_t param, std::int32_t text_ms, std::int32_t hint_ms) override {
    note("show_text", text_number, param, text_ms, hint_ms);
  }
  void set_active_unit(world::TKQUnit& unit) override { note("set_active_unit", unit); }
  void find_and_set_active_unit() override { note("find_and_set_active_unit"); }
  // The unit may be null, which shows as 0: "Update_selection 0 1 0" is a call without a unit,
  // with with_inside set and shift not set.
  void Update_selection(world::TKQUnit* unit, bool with_inside, bool shift) override {
    note("Update_selection", unit, with_inside, shift);
  }
  void rebuild_pictures(world::TKQHuman& human) override { note("rebuild_pictures", human); }
  void TransferFace(std::int32_t from, std::int32_t to, bool copy) override { note("TransferFace", from, to, copy); }
  void prebarvi_vozidlo(world::TKQVehicle& vehicle) override { note("prebarvi_vozidlo", vehicle); }
  void prebarvi_jednotku(world::TKQUnit* unit) override { note("prebarvi_jednotku", unit); }


  // ==== Simulation: combat, dying and effects ================================

  // The answers of spec_sound_playing and clock_ms.
  bool spec_sound_still_plays = false;
  // This clock stands still. Time passes for the code that asks clock_ms only when the test writes
  // a new value here.
  std::uint64_t flash_clock = 4242;

  void ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param1, bool flag,
                          std::int32_t param2) override {
    note("ProcessExclamation", kind, unit, param1, flag, param2);
  }
  void Zapni_jednotce_spec_zvuk(world::TKQUnit& unit, std::int32_t kind) override {
    note("Zapni_jednotce_spec_zvuk", unit, kind);
  }
  // The one flag answers for all units. A test that needs a sound to end sets
  // spec_sound_still_plays back to false itself.
  bool spec_sound_playing(const world::TKQUnit& unit) override {
    note("spec_sound_playing", unit);
    return spec_sound_still_plays;
  }
  void aktualizuj_zvuk_budovy(world::TKQBuilding& building) override { note("aktualizuj_zvuk_budovy", building); }
  void zapni_strelbu_cloveku(world::TKQHuman& h) override { note("zapni_strelbu_cloveku", h); }
  void zapni_strelbu_vozidlu(world::TKQVehicle& v) override { note("zapni_strelbu_vozidlu", v); }
  void vypni_strelbu_vozidlu(world::TKQVehicle& v) override { note("vypni_strelbu_vozidlu", v); }
  void zapni_motor_vozidlu(world::TKQVehicle& v) override { note("zapni_motor_vozidlu", v); }
  void vypni_motor_vozidlu(world::TKQVehicle& v) override { note("vypni_motor_vozidlu", v); }
  void zapni_strelbu_budove(world::TKQBuilding& b) override { note("zapni_strelbu_budove", b); }
  // The unit comes as a plain number here, which looks the same in the log as a unit passed by
  // pointer or reference.
  void laser_new2(std::int32_t unit, std::int32_t x, std::int32_t y, std::int32_t style, std::int32_t life,
                  std::int32_t z) override {
    note("laser_new2", unit, x, y, style, life, z);
  }
  void vybuch_generuj(std::int32_t x, std::int32_t y, std::uint8_t node, std::int32_t flag,
                      std::int32_t type) override {
    note("vybuch_generuj", x, y, node, flag, type);
  }
  void priprav_obrazky_prekazky(world::tprekazka& object) override {
    // The cast makes sada a plain number in the log, beside the object's place.
    note("priprav_obrazky_prekazky", object.xs, object.ys, int(object.sada));
  }
  void AddHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x,
               std::int32_t y) override {
    std::string t;  // the text in ASCII, other characters as '?'
    // Works on 16-bit units, so a character stored as a surrogate pair becomes two question marks.
    for (char16_t c : text) t += c < 128 ? char(c) : '?';
    // The text is put last, unlike in the parameter list, because it may hold spaces. The numbers
    // before it keep their places, so a prefix such as "AddHint 500 2" can be counted without
    // knowing the text.
    note("AddHint", expire, type, x, y, t);
  }
  void cursor_back_to_normal() override { note("cursor_back_to_normal"); }
  std::uint64_t clock_ms() override { return flash_clock; }

  // ==== Scripts: speech, questions, medals, objectives and rewards ===========
  // What rekni answers; the count of reward-list entries MakeRewardList answers.
  std::int32_t speech_sound_id = 0;
  // A fixed answer that does not depend on how many humans are passed to MakeRewardList.
  std::int32_t reward_list_size = 0;
  // The medal screen and the objective lines shown last.
  world::TMissionResult mission_result;
  std::vector<std::u16string> objective_lines;
  // The answer is whatever the test put in speech_sound_id. With 12 as the speaker, the sound "a"
  // and the text "Hi" from a script, the log reads "rekni 12 a Hi 1".
  std::int32_t rekni(world::TKQHuman& human, const std::string& sound, const std::u16string& text,
                     bool from_script) override {
    note("rekni", human, sound, foundation::utf16_to_utf8(text), from_script);
    return speech_sound_id;
  }
  void vysilacka(const std::string& sound) override { note("vysilacka", sound); }
  void PlayEffectIfExists(const std::string& name) override { note("PlayEffectIfExists", name); }
  // The whole result is copied to mission_result for closer checks, while the log holds just its
  // main text and count. A second call overwrites the copy.
  void ShowMissionResult(const world::TMissionResult& r) override {
    mission_result = r;
    note("ShowMissionResult", foundation::utf16_to_utf8(r.MainTxt), r.Count);
  }
  // Only the number of lines is logged. The lines of the latest call are in objective_lines.
  void ShowMissionObjectives(const std::vector<std::u16string>& lines) override {
    objective_lines = lines;
    note("ShowMissionObjectives", lines.size());
  }
  std::int32_t MakeRewardList(const std::vector<std::int32_t>& humans, std::int32_t exp) override {
    note("MakeRewardList", humans.size(), exp);
    return reward_list_size;
  }
  // The number is the same at each call, so it cannot tell one form from another.
  std::int32_t FakeForm_Create() override {
    note("FakeForm_Create");
    return 7;
  }
  void RewardUnitListClick(std::int32_t list, std::int32_t row, std::int32_t button) override {
    note("RewardUnitListClick", list, row, button);
  }
  void FakeFormGD_ShowModal() override { note("FakeFormGD_ShowModal"); }
  // The mission team CharacterSelectionEnd answers.
  std::vector<std::int32_t> character_selection_team;
  // The selection calls are only noted. No team is put together from them, and the limits for
  // classes are not applied.
  void CharacterSelectionClear() override { note("CharacterSelectionClear"); }
  void CharacterSelectionAdd(std::int32_t panel, std::int32_t unit, bool change_class, bool changeable) override {
    note("CharacterSelectionAdd", panel, unit, change_class, changeable);
  }
  void CharacterSelectionEnable(std::int32_t klass) override { note("CharacterSelectionEnable", klass); }
  void CharacterSelectionMinProf(std::int32_t klass, std::int32_t n) override {
    note("CharacterSelectionMinProf", klass, n);
  }
  void CharacterSelectionMaxProf(std::int32_t klass, std::int32_t n) override {
    note("CharacterSelectionMaxProf", klass, n);
  }
  void CharacterSelectionOpen(std::int32_t min, std::int32_t max, std::int32_t form) override {
    note("CharacterSelectionOpen", min, max, form);
  }
  // The team comes from the test and not from the people added before, so a test must fill
  // character_selection_team or the answer is empty.
  std::vector<std::int32_t> CharacterSelectionEnd() override {
    note("CharacterSelectionEnd");
    return character_selection_team;
  }

  // ==== Scripts: multiplayer session and achievements ========================
  // What IAMServer answers.
  bool iam_server = false;
  // Answers without a log entry, like ArtefactIcon.
  bool IAMServer() override { return iam_server; }
  void SendChatMsg2(const std::string& text) override { note("SendChatMsg2", text); }
  void AchManager_SetAchievement(const std::string& name) override { note("AchManager_SetAchievement", name); }

  // ==== Scripts: colours, sounds and music ===================================
  // The sounds GetSndExists2 finds: name -> completed name.  What the next
  // loop gets as its id, and what MusicIsPlaying answers.
  std::map<std::string, std::string> dialogue_sounds;
  // Not counted up by prehrej_demo_zvuk: two sounds started in a row get the same id unless the
  // test changes it in between.
  std::int32_t next_sound_id = 0;
  bool music_playing = false;
  void cache_coldef(const std::string& file) override { note("cache_coldef", file); }
  bool GetSndExists2(std::string& name) override {
    // Noted before the lookup, so the log shows the name that was asked for and not the completed
    // one.
    note("GetSndExists2", name);
    const auto it = dialogue_sounds.find(name);
    if (it == dialogue_sounds.end()) return false;
    // The completed name goes back through the caller's reference. When the sound is not in the
    // map, the name stays as it was and the answer is false.
    name = it->second;
    return true;
  }
  std::int32_t prehrej_demo_zvuk(const std::string& file, std::int32_t px, std::int32_t py, bool loop) override {
    note("prehrej_demo_zvuk", file, px, py, loop);
    return next_sound_id;
  }
  void StopSound(std::int32_t id) override { note("StopSound", id); }
  bool MusicIsPlaying() override {
    note("MusicIsPlaying");
    return music_playing;
  }


 protected:
  // Writes the name and then each argument with one space before it. A call without arguments is
  // thus the bare name with no space after it, which the equality test in count relies on. It is
  // protected so that a derived view can log its own methods in the same form.
  template <typename... Args>
  void note(std::string_view name, const Args&... args) {
    std::ostringstream s;
    s << name;
    ((s << ' ' << arg_text(args)), ...);
    calls.push_back(s.str());
  }

 private:
  // Turns one argument into text, and the first branch that fits its type decides. Pointers and
  // references to units, derived types included, give the unit's number. Types not named here go
  // to the stream as they are, so a new argument type needs a stream output operator or a branch
  // of its own.
  template <typename T>
  static std::string arg_text(const T& v) {
    using P = std::remove_cv_t<std::remove_pointer_t<T>>;
    std::ostringstream s;
    // A null pointer gives 0, so in the log it cannot be told from a unit whose number is 0.
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<world::TKQUnit, P>) s << (v ? v->cislo : 0);
    else if constexpr (std::is_base_of_v<world::TKQUnit, T>) s << v.cislo;
    else if constexpr (std::is_same_v<T, bool>) s << (v ? 1 : 0);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) s << int(v);
    else s << v;
    return s.str();
  }

  // Not owned. It is what set_view gets back at the end, so the earlier view must outlive this
  // object.
  world::GameView* previous_;
};

}  // namespace zarn_testing

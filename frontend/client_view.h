// The client's view of the game: what the core tells the presentation
// reaches the pictures, the drawing, the sound and the interface here.
// The client installs it at start-up (world::set_view).
#pragma once

#include "world/uview.h"

namespace frontend {

class ClientView : public world::GameView {
 public:
  // ==== World model ==========================================================

  // -- Pictures and palettes of units (a released palette becomes nullptr)
  void priprav_obrazky_cloveka(world::TKQHuman* human) override;
  void priprav_paletu_pro_cloveka(world::TKQHuman* human) override;
  void priprav_obrazky_vozidla(world::TKQVehicle* vehicle) override;
  void priprav_paletu_pro_vozidlo(world::TKQVehicle* vehicle) override;
  void priprav_obrazky_budovy(world::TKQBuilding* building) override;
  void priprav_paletu_pro_budovu(world::TKQBuilding* building) override;
  void priprav_obrazky_zbrane_vozidla(world::TKQVehicle* vehicle) override;
  void priprav_paletu_zbrane_pro_vozidlo(world::TKQVehicle* vehicle) override;
  void priprav_obrazky_zbrane_budovy(world::TKQBuilding* building) override;
  void priprav_paletu_zbrane_pro_budovu(world::TKQBuilding* building) override;
  void zrus_paletu_cloveka(world::TKQHuman& human) override;
  void zrus_paletu_vozidla(world::TKQVehicle& vehicle) override;
  void zrus_paletu_budovy(world::TKQBuilding& building) override;
  void zrus_paletu_zbrane_pro_budovu(world::TKQBuilding& building) override;
  void prebarvi_tigra(world::TKQHuman& tiger) override;
  // -- Environment objects, corpses and battle flags
  pictures::TRegPic* new_regpic(const std::string& label) override;
  void FreeRegPic(pictures::TRegPic*& rp) override;
  void priprav_obrazky_mrtvoly(world::tmrtvola& corpse) override;
  void priprav_paletu_pro_mrtvolu(world::tmrtvola& corpse) override;
  void zrus_paletu_mrtvoly(world::tmrtvola& corpse) override;
  void priprav_paletu_pro_bflag(std::int32_t index) override;
  void zrus_paletu_bflag(std::int32_t index) override;
  // -- World drawing
  void obj_draw_jednotka_opustila_mapu(world::TKQUnit* unit) override;
  void obj_draw_bflag_chcipla(world::tBflag& flag) override;
  void obj_draw_mrtvola_chcipla(world::tmrtvola& corpse) override;
  void obj_draw_prekazka_chcipla(world::tprekazka& object) override;
  void obj_draw_necojineho_opustilo_mapu(pictures::TRegPic*& rp, pictures::TRegPic*& old_rp) override;
  void fleky_clear() override;
  void ground_grass_change(std::int32_t nx, std::int32_t ny) override;
  void ground_set_image_mode() override;
  void DestroyFaceList(drawing::TFaceList*& list) override;
  void DrawDoubleLaser_UpDate(world::TKQUnit* low, world::TKQUnit* high) override;
  void DrawDoubleLaser_Delete(world::TKQUnit* low, world::TKQUnit* high) override;
  // -- Vehicle smoke (drawing/u_kour.h)
  void init_kour_vozidla(world::TKQVehicle* vehicle, std::int32_t density, std::int32_t puff_size) override;
  void change_kour_vozidla(world::TKQVehicle& vehicle, std::int32_t level) override;
  void kour_vozidla(world::TKQVehicle& vehicle) override;
  // -- Portraits (a person's `portret`, made and freed here)
  pictures::TXichtPortret* random_face(std::int32_t sex, std::int32_t seed, std::int32_t nation,
                                       std::int32_t iface_side, bool important, std::int32_t side_color,
                                       std::int32_t profession) override;
  pictures::TXichtPortret* face_from_gallery(const std::string& gallery, std::int32_t number, std::int32_t nation,
                                             std::int32_t iface_side, bool important, std::int32_t side_color,
                                             std::int32_t profession) override;
  void prepare_portrait(world::TKQHuman& human, bool animed) override;
  void regenerate_portrait(world::TKQHuman& human, bool animed) override;
  void portrait_side_color(world::TKQHuman& human, std::int32_t color) override;
  void portrait_new_clothes(world::TKQHuman& human, const std::string& prefix) override;
  void face_background_iface(world::TKQHuman& human, bool important, std::int32_t iface_side) override;
  void face_critter_iface(world::TKQHuman& human, std::int32_t profession, std::int32_t iface_side) override;
  pictures::TXichtPortret* dead_portrait(const world::TKQHuman& person) override;
  void free_portrait(world::TKQHuman& human) override;
  bool portrait_traits(world::TKQHuman& human, world::GameView::PortraitTraits& traits) override;
  // -- Sounds and the speaking face
  void zrus_zvuky_jednotky(world::TKQUnit* unit) override;
  void zapni_motor_vozidlu(world::TKQVehicle& vehicle) override;
  void zapni_strelbu_cloveku(world::TKQHuman& human) override;
  void zapni_strelbu_vozidlu(world::TKQVehicle& vehicle) override;
  void vypni_strelbu_vozidlu(world::TKQVehicle& vehicle) override;
  void zapni_strelbu_budove(world::TKQBuilding& building) override;
  void Zapni_jednotce_spec_zvuk(world::TKQUnit& unit, std::int32_t kind) override;
  bool spec_sound_playing(const world::TKQUnit& unit) override;
  void vypni_motor_vozidlu(world::TKQVehicle& vehicle) override;
  bool Sound_Playing(std::int32_t ident) override;
  std::int32_t rekni(world::TKQHuman& human, const std::string& sound, const std::u16string& text,
                     bool from_script) override;
  void AddRemoveSoundPak(const std::string& name, bool add) override;
  void FROMKQ_XICHT_SAY(const std::u16string& text) override;
  // -- Game sounds: buildings' work, the map's sound areas, script sounds,
  //    radio clicks and narrated lines (media/ugamesound.h, speechnames.h).
  void aktualizuj_zvuk_budovy(world::TKQBuilding& building) override;
  void init_map_sound() override;
  void Close_Map_Sound() override;
  void StopAll() override;
  std::int32_t prehrej_demo_zvuk(const std::string& file, std::int32_t px, std::int32_t py, bool loop) override;
  void StopSound(std::int32_t id) override;
  void vysilacka(const std::string& sound) override;
  void PlayEffectIfExists(const std::string& name) override;
  // -- Scripts: colour profiles and dialogue sounds.  The script call that
  //    asks after music (MusicIsPlaying) and the online ones (IAMServer,
  //    SendChatMsg2, AchManager_SetAchievement) keep the neutral answers:
  //    the sound system has no output device and there is no online layer.
  void cache_coldef(const std::string& file) override;
  // -- Colour profiles of a mission or a script.  A damaged profile file
  //    leaves a log line naming it; the colours then stay as they were (a
  //    script's) or take the global profile alone (a game that starts).
  void read_coldefs(const std::string& file) override;
  void reload_coldefs(const std::string& file) override;
  void colors_was_changed() override;
  void prepare_grass_palette() override;
  void destroy_coldefs() override;
  bool GetSndExists2(std::string& name) override;
  // -- In-game interface
  std::int32_t ArtefactIcon() override;
  std::int32_t sectors_get_zobrfog_old(std::int32_t x, std::int32_t y) override;

  // ==== Simulation: game tick, mission start and close, orders, sight ========
  void ProcessCursor() override;
  // -- Diplomacy: the table follows the executed attitudes and records
  //    the other sides' requests
  void Diplomacy_SetState() override;
  void DiplomacyRequestState(std::int32_t side1, std::int32_t side2, std::int32_t state) override;
  void SetLoadingPhase(std::int32_t phase) override;
  void draw_newtick() override;
  void init_gr() override;
  void close_gr() override;
  // -- The world drawing: engine and map life cycle, the work window and
  //    the ground-picture override
  void create_memwin(std::int32_t w, std::int32_t h) override;
  void kill_memwin() override;
  void draw_load_engineoptions() override;
  void draw_init() override;
  void draw_close() override;
  void draw_initbefore() override;
  void draw_initmap() override;
  void draw_repaint() override;
  void draw_closemap() override;
  // -- The minimap (drawing/u_minimap.h)
  void init_minimap32() override;
  void close_minimap32() override;
  void reset_minimap32() override;
  void minimap_force_redraw() override;
  void load_png_override(const std::string& file) override;
  void ToLua(const std::string& text) override;
  // The drawing's sector grid queues the sectors showing a changed hex; a
  // map without a grid gets one first.
  void sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) override;
  void sectors_prepare() override;
  // -- Ground patches (drawing/u_fleky.h): saved with the game, drawn once
  //    their hex has been seen
  std::vector<world::tsaveloadflek> fleky_save() override;
  void fleky_load_storenew(const world::tsaveloadflek& patch) override;
  void fleky_hex_je_nove_videt(std::int32_t x, std::int32_t y) override;
  void fleky_hex_upadl_do_fogu(std::int32_t x, std::int32_t y) override;
  void fleky_reset_fog() override;

  // ==== Selection (frontend/u_sel.h) ===========================================
  void mouse_init() override;
  void mouse_close() override;
  void clear_SELECTMSG() override;
  void reset_numbgr() override;
  std::vector<world::tnumberedgroup> numbered_groups() override;
  void set_numbered_group(const world::tnumberedgroup& group) override;
  void clear_selection_count() override;
  void mouse_prepare() override;
  void mouse_destroy_all_structures() override;
  void set_active_unit(world::TKQUnit& unit) override;
  void find_and_set_active_unit() override;
  void Update_selection(world::TKQUnit* unit, bool with_inside, bool shift) override;

  // ==== Simulation: unit activities, tasks, movement, buildings ==============
  void rebuild_pictures(world::TKQHuman& human) override;
  void TransferFace(std::int32_t from, std::int32_t to, bool unit_died) override;
  void prebarvi_vozidlo(world::TKQVehicle& vehicle) override;
  void prebarvi_jednotku(world::TKQUnit* unit) override;


  // ==== Simulation: combat, dying and effects ================================

  void ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param1, bool flag,
                          std::int32_t param2) override;
  void priprav_obrazky_prekazky(world::tprekazka& object) override;
  void AddHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x,
               std::int32_t y) override;
  void cursor_back_to_normal() override;
  // -- Beams, particles and warps (drawing/u_laser.h, u_lapser.h, u_warp.h)
  // The core's laser shots (simulation/ustrely.h).
  void laser_new2(std::int32_t src_obj, std::int32_t x1, std::int32_t y1, std::int32_t style, std::int32_t time,
                  std::int32_t z1) override;
  void laser_clear() override;
  void lapser_clear() override;
  std::vector<world::tlapserfield> lapser_save() override;
  void lapser_load_store(const world::tlapserfield& field) override;
  std::vector<world::tlasereffect> laser_save() override;
  void laser_load_store(const world::tlasereffect& laser) override;
  void vybuch_warp(std::int32_t x, std::int32_t y, std::int32_t kind) override;
  void center_counter_reset() override;
  void desktop_ClearMouseDown() override;
  // -- Mission end: the campaign run goes on
  // The interface's game dialogue (frontend/pdialogui.h): -1 when it
  // cannot be shown (no interface).
  std::int32_t GameDialog(const std::u16string& question, const std::vector<std::u16string>& answers) override;
  void GameDialogOK(const std::u16string& text) override;
  void ShowMissionObjectives(const std::vector<std::u16string>& lines) override;
  std::int32_t ShowMissionDebriefing() override;
  void ShowMissionResult(const world::TMissionResult& result) override;
  void hide_game_screen() override;
  void play_special_video() override;
  void LeaveGameHook() override;
  void CampGo() override;
  std::uint64_t clock_ms() override;
  // -- Projectiles and explosions (drawing/u_strely2.h, drawing/u_vybuch.h)
  void update_draw_xyz(world::TKQUnit& unit) override;
  std::int32_t sectors_point_type(std::int32_t x, std::int32_t y) override;
  void vybuch_generuj(std::int32_t x, std::int32_t y, std::uint8_t node, std::int32_t flag,
                      std::int32_t type) override;
  void vybuch_materializace(std::int32_t x, std::int32_t y, bool in_fog) override;
  void InitVybuchy() override;
  void CloseVybuchy() override;
  void vybuch_clear() override;
  std::vector<world::tsaveloadexp> vybuch_save() override;
  void vybuch_load_storenew(const world::tsaveloadexp& explosion) override;

  // -- Character selection and skill reward screens
  std::int32_t MakeRewardList(const std::vector<std::int32_t>& humans, std::int32_t exp) override;
  std::int32_t FakeForm_Create() override;
  void RewardUnitListClick(std::int32_t list, std::int32_t row, std::int32_t button) override;
  void FakeFormGD_ShowModal() override;
  void CharacterSelectionClear() override;
  void CharacterSelectionAdd(std::int32_t panel, std::int32_t unit, bool change_class, bool changeable) override;
  void CharacterSelectionEnable(std::int32_t klass) override;
  void CharacterSelectionMinProf(std::int32_t klass, std::int32_t n) override;
  void CharacterSelectionMaxProf(std::int32_t klass, std::int32_t n) override;
  void CharacterSelectionOpen(std::int32_t min, std::int32_t max, std::int32_t form) override;
  std::vector<std::int32_t> CharacterSelectionEnd() override;

  // -- Music and environment sounds (media/music.h, media/envsounds.h)
  void MusicTick(bool force) override;
  void clear_music_track() override;
  void reset_music_class() override;
  void set_music_nat(std::int32_t nation) override;
  void clear_music_play() override;
  bool MusicIsPlaying() override;
  void do_env_sounds() override;
  void prepare_env_sounds(const std::string& name) override;
};

// The one client view of the program.
ClientView& client_view();

}  // namespace frontend

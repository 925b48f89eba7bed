// The core's one boundary toward the presentation.
//
// The game core (world model, simulation, AI, scripts, saves) decides what
// happens; the presentation (pictures, drawing, sound, the interface) shows
// it.  Everything the core tells the presentation goes through the one
// `GameView` installed with `set_view`: pictures and palettes prepared or
// freed for a unit, drawing marks, sounds, remarks and exclamations, the
// selection, in-game interface calls, the fog display and the interface's
// flash clocks.  The core never includes a presentation header and never
// reads the clock itself.
//
// `GameView`'s own bodies are neutral (they do nothing and answer 0, false
// or an empty text): that is the null view the server build, the tools and
// the tests run with.  The client installs its own view at start-up; tests
// that watch the calls install a recording view (testing/recording_view.h).
// The view only shows: game state never depends on what it answers, except
// where a method says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/udatstr_pictures.h"
#include "world/udatstr_types.h"
#include "world/ueffectrecords.h"

namespace world {

class TKQUnit;
class TKQHuman;
class TKQVehicle;
class TKQBuilding;
struct tprekazka;
struct tmrtvola;
struct tBflag;

// The medal screen: its main text and up to four rows (row n at index n),
// each a medal gained or missed with its description.
struct TMissionResult {
  std::u16string MainTxt;
  std::int32_t Count = 0;
  parray<bool, 1, 4> Ok{};
  parray<std::u16string, 1, 4> Txt;
  parray<std::string, 1, 4> WAV;
};

class GameView {
 public:
  virtual ~GameView() = default;

  // ==== World model ==========================================================

  // -- Pictures and palettes of units (a released palette becomes nullptr)
  // Sprite set and palette of a person.
  virtual void priprav_obrazky_cloveka(TKQHuman* /*human*/) {}
  virtual void priprav_paletu_pro_cloveka(TKQHuman* /*human*/) {}
  // Sprite set and palette of a vehicle.
  virtual void priprav_obrazky_vozidla(TKQVehicle* /*vehicle*/) {}
  virtual void priprav_paletu_pro_vozidlo(TKQVehicle* /*vehicle*/) {}
  // Sprite set and palette of a building.
  virtual void priprav_obrazky_budovy(TKQBuilding* /*building*/) {}
  virtual void priprav_paletu_pro_budovu(TKQBuilding* /*building*/) {}
  // Weapon sprites and weapon palette of a vehicle.
  virtual void priprav_obrazky_zbrane_vozidla(TKQVehicle* /*vehicle*/) {}
  virtual void priprav_paletu_zbrane_pro_vozidlo(TKQVehicle* /*vehicle*/) {}
  // Weapon sprites and weapon palette of a building.
  virtual void priprav_obrazky_zbrane_budovy(TKQBuilding* /*building*/) {}
  virtual void priprav_paletu_zbrane_pro_budovu(TKQBuilding* /*building*/) {}
  // A person's body, head, fall and dummy palettes released.
  virtual void zrus_paletu_cloveka(TKQHuman& /*human*/) {}
  // A vehicle's chassis, weapon, engine and control palettes released.
  virtual void zrus_paletu_vozidla(TKQVehicle& /*vehicle*/) {}
  // A building's main, animation and side-part palettes released.
  virtual void zrus_paletu_budovy(TKQBuilding& /*building*/) {}
  // A building's weapon palette released.
  virtual void zrus_paletu_zbrane_pro_budovu(TKQBuilding& /*building*/) {}
  // A tamed tiger's palette rebuilt in its tamer's colour.
  virtual void prebarvi_tigra(TKQHuman& /*tiger*/) {}

  // -- Environment objects, corpses and battle flags
  // A new drawing registration with a label; nullptr in the null view.
  virtual pictures::TRegPic* new_regpic(const std::string& /*label*/) { return nullptr; }
  // Frees a registration (nullptr does nothing); the reference becomes nullptr.
  virtual void FreeRegPic(pictures::TRegPic*& /*rp*/) {}
  // Sprites and palette of a corpse; its palette released.
  virtual void priprav_obrazky_mrtvoly(tmrtvola& /*corpse*/) {}
  virtual void priprav_paletu_pro_mrtvolu(tmrtvola& /*corpse*/) {}
  virtual void zrus_paletu_mrtvoly(tmrtvola& /*corpse*/) {}
  // Palette of battle flag `index` made or released.
  virtual void priprav_paletu_pro_bflag(std::int32_t /*index*/) {}
  virtual void zrus_paletu_bflag(std::int32_t /*index*/) {}

  // -- World drawing
  // A unit left the map: its drawing retired, its screen area redrawn.
  virtual void obj_draw_jednotka_opustila_mapu(TKQUnit* /*unit*/) {}
  // A removed battle flag, corpse or environment object leaves the drawing.
  virtual void obj_draw_bflag_chcipla(tBflag& /*flag*/) {}
  virtual void obj_draw_mrtvola_chcipla(tmrtvola& /*corpse*/) {}
  virtual void obj_draw_prekazka_chcipla(tprekazka& /*object*/) {}
  // A removed fog copy's (or ground patch's) two registrations retired and freed.
  virtual void obj_draw_necojineho_opustilo_mapu(pictures::TRegPic*& rp, pictures::TRegPic*& old_rp) {
    FreeRegPic(rp);
    FreeRegPic(old_rp);
  }
  // Every ground mark removed.
  virtual void fleky_clear() {}
  // The face textures of a unit number freed; the reference becomes nullptr.
  virtual void DestroyFaceList(drawing::TFaceList*& /*list*/) {}
  // The beam between two double lasers (lower number first) drawn anew or removed.
  virtual void DrawDoubleLaser_UpDate(TKQUnit* /*low*/, TKQUnit* /*high*/) {}
  virtual void DrawDoubleLaser_Delete(TKQUnit* /*low*/, TKQUnit* /*high*/) {}
  // A vehicle's exhaust smoke set up with a density and a puff size.
  virtual void init_kour_vozidla(TKQVehicle* /*vehicle*/, std::int32_t /*density*/,
                                 std::int32_t /*puff_size*/) {}

  // -- Portraits (a person's `portret`, made and freed here)
  // What a new person takes over from its portrait.
  struct PortraitTraits {
    std::int32_t skin = 0;   // skin colour at contrast 50
    std::int32_t hair = 0;   // hair colour at contrast 35
    std::string signature;   // the component code text
    std::uint8_t voice = 0;  // 0: none chosen
  };
  // A new random portrait from the face stream; nullptr in the null view.
  virtual pictures::TXichtPortret* random_face(std::int32_t /*sex*/, std::int32_t /*seed*/,
                                               std::int32_t /*nation*/, std::int32_t /*iface_side*/,
                                               bool /*important*/, std::int32_t /*side_color*/,
                                               std::int32_t /*profession*/) {
    return nullptr;
  }
  // Portrait `number` of a gallery; nullptr in the null view.
  virtual pictures::TXichtPortret* face_from_gallery(const std::string& /*gallery*/, std::int32_t /*number*/,
                                                     std::int32_t /*nation*/, std::int32_t /*iface_side*/,
                                                     bool /*important*/, std::int32_t /*side_color*/,
                                                     std::int32_t /*profession*/) {
    return nullptr;
  }
  // The person's portrait loaded and generated (grey when dead); its animation too when `animed`.
  virtual void prepare_portrait(TKQHuman& /*human*/, bool /*animed*/) {}
  // The person's portrait generated again, with its animation frames when `animed`.
  virtual void regenerate_portrait(TKQHuman& /*human*/, bool /*animed*/) {}
  // The portrait's side colour set.
  virtual void portrait_side_color(TKQHuman& /*human*/, std::int32_t /*color*/) {}
  // The portrait's nation set and new random clothes of the prefix chosen.
  virtual void portrait_new_clothes(TKQHuman& /*human*/, const std::string& /*prefix*/) {}
  // The portrait's background (framed when important), or an animal's face parts.
  virtual void face_background_iface(TKQHuman& /*human*/, bool /*important*/,
                                     std::int32_t /*iface_side*/) {}
  virtual void face_critter_iface(TKQHuman& /*human*/, std::int32_t /*profession*/,
                                  std::int32_t /*iface_side*/) {}
  // A grey copy of the person's portrait for its dead-person record; nullptr in the null view.
  virtual pictures::TXichtPortret* dead_portrait(const TKQHuman& /*person*/) { return nullptr; }
  // The person's portrait freed; `portret` becomes nullptr.
  virtual void free_portrait(TKQHuman& /*human*/) {}
  // `traits` from the portrait (signature made first); false without one.  Game state follows it.
  virtual bool portrait_traits(TKQHuman& /*human*/, PortraitTraits& /*traits*/) { return false; }

  // -- Sounds and the speaking face
  // Every sound of the unit stopped.
  virtual void zrus_zvuky_jednotky(TKQUnit* /*unit*/) {}
  // Whether sound `ident` still plays (false in the null view); the caption's face follows it.
  virtual bool Sound_Playing(std::int32_t /*ident*/) { return false; }
  // The interface's speaking face shows the caption text.
  virtual void FROMKQ_XICHT_SAY(const std::u16string& /*text*/) {}

  // -- In-game interface
  // The artefact use the player picked (1..15; 1 in the null view); artefact commands follow it.
  virtual std::int32_t ArtefactIcon() { return 1; }
  // The drawing's previous fog class of a hex (map info mode 16); 0 in the null view.
  virtual std::int32_t sectors_get_zobrfog_old(std::int32_t /*x*/, std::int32_t /*y*/) { return 0; }


  // ==== Simulation: game tick, mission start and close, orders, sight ========
  // -- The game tick
  // The music goes on (force: resumes after the mute).
  virtual void MusicTick(bool /*force*/) {}
  // The tick's cursor step; the cursor is refreshed at most every 50 ms of wall-clock time.
  virtual void ProcessCursor() {}
  // The drawing's bookkeeping of a new tick.
  virtual void draw_newtick() {}
  // The environment sounds of the tick.
  virtual void do_env_sounds() {}
  // -- Engine set-up and close
  // The loading screen shows a phase (425, 429, 434, 435).
  virtual void SetLoadingPhase(std::int32_t /*phase*/) {}
  // The minimap set up.
  virtual void init_minimap32() {}
  // The minimap closed.
  virtual void close_minimap32() {}
  // The game sounds set up.
  virtual void sound_init() {}
  // The game sounds closed.
  virtual void sound_close() {}
  // The graphics of the engine set up.
  virtual void init_gr() {}
  // The graphics of the engine closed.
  virtual void close_gr() {}
  // The mouse and selection set up.
  virtual void mouse_init() {}
  // The mouse and selection closed.
  virtual void mouse_close() {}
  // The w x h work window `win` made.
  virtual void create_memwin(std::int32_t /*w*/, std::int32_t /*h*/) {}
  // The work window freed.
  virtual void kill_memwin() {}
  // The drawing options read.
  virtual void draw_load_engineoptions() {}
  // The world drawing set up.
  virtual void draw_init() {}
  // The world drawing closed.
  virtual void draw_close() {}
  // The explosion pictures set up.
  virtual void InitVybuchy() {}
  // The explosion pictures closed.
  virtual void CloseVybuchy() {}
  // -- Mission start
  // The pending selection messages cleared.
  virtual void clear_SELECTMSG() {}
  // The drawing state reset before a map.
  virtual void draw_initbefore() {}
  // The number groups of the selection reset.
  virtual void reset_numbgr() {}
  // Every sound stopped.
  virtual void StopAll() {}
  // LastTrack and MusicID cleared.
  virtual void clear_music_track() {}
  // The music class reset; playing music stopped.
  virtual void reset_music_class() {}
  // The grass palette corrected after loading.
  virtual void correct_grass_palette() {}
  // The music of a nation (0 none) chosen.
  virtual void set_music_nat(std::int32_t /*nation*/) {}
  // Every explosion cleared.
  virtual void vybuch_clear() {}
  // Every time-lapser effect cleared.
  virtual void lapser_clear() {}
  // Every laser effect cleared.
  virtual void laser_clear() {}
  // -- The effect stores and interface state as a saved game carries them
  // (the map stream writes what the getters give, in their order, and
  // stores each record read after clearing the store).
  virtual std::vector<tsaveloadexp> vybuch_save() { return {}; }
  virtual void vybuch_load_storenew(const tsaveloadexp& /*explosion*/) {}
  virtual std::vector<tsaveloadflek> fleky_save() { return {}; }
  virtual void fleky_load_storenew(const tsaveloadflek& /*patch*/) {}
  virtual std::vector<tlapserfield> lapser_save() { return {}; }
  virtual void lapser_load_store(const tlapserfield& /*field*/) {}
  virtual std::vector<tlasereffect> laser_save() { return {}; }
  virtual void laser_load_store(const tlasereffect& /*laser*/) {}
  // The groups with members; a group set as read (members empty clears it).
  virtual std::vector<tnumberedgroup> numbered_groups() { return {}; }
  virtual void set_numbered_group(const tnumberedgroup& /*group*/) {}
  // A full clear of the main drawing requested.
  virtual void KQOGLMainDrawClear() {}
  // The ground image mode chosen (image mode when ground_bmp_file is set).
  virtual void ground_set_image_mode() {}
  // The selection count cleared.
  virtual void clear_selection_count() {}
  // The mouse prepared for the map.
  virtual void mouse_prepare() {}
  // The minimap reset for the map.
  virtual void reset_minimap32() {}
  // The map drawing set up.
  virtual void draw_initmap() {}
  // The whole map view repainted.
  virtual void draw_repaint() {}
  // The map sounds set up.
  virtual void init_map_sound() {}
  // -- Mission and saved-game loading
  // The colour definitions read from the file (a game path) and used; the
  // profiles cached so far are kept (a script changes the colours).
  virtual void read_coldefs(const std::string& /*file*/) {}
  // The same for a game that starts: the global profile read again and the
  // cached profiles dropped first.
  virtual void reload_coldefs(const std::string& /*file*/) {}
  // Every registered palette recoloured from the profiles in force and every
  // unit's palettes rebuilt (after reading colour definitions).
  virtual void colors_was_changed() {}
  // The grass palettes of every grass type made again from the profiles in
  // force (after colors_was_changed).
  virtual void prepare_grass_palette() {}
  // The ground-picture override (a game path) loaded.
  virtual void load_png_override(const std::string& /*file*/) {}
  // The mission's Lua script ("%map%Missions\<name>\map") included.
  virtual void include_lua_script(const std::string& /*name*/) {}
  // The mission's sound archive added to (or removed from) the sound layers.
  virtual void AddRemoveSoundPak(const std::string& /*name*/, bool /*add*/) {}
  // The environment sounds of a map prepared.
  virtual void prepare_env_sounds(const std::string& /*name*/) {}
  // Whether the player paused the game (a save records it); the game
  // paused, by the player or not.
  virtual bool game_paused_by_user() { return false; }
  virtual void set_game_paused(bool /*paused*/, bool /*by_user*/) {}
  // -- Mission close
  // Runs Lua text in the interface's Lua state.
  virtual void ToLua(const std::string& /*text*/) {}
  // MusicID and music_class_play cleared.
  virtual void clear_music_play() {}
  // The mouse structures freed.
  virtual void mouse_destroy_all_structures() {}
  // The colour definitions of the mission freed.
  virtual void destroy_coldefs() {}
  // The map drawing freed.
  virtual void draw_closemap() {}
  // ground_bmp_file and water_image_bin_file cleared.
  virtual void clear_ground_files() {}
  // The map sounds closed.
  virtual void Close_Map_Sound() {}
  // The selection display state reset.
  virtual void reset_state_zobr() {}
  // -- Mission result and end
  // The question with its answers; the chosen answer's index (0 in the null view) decides the result.
  virtual std::int32_t GameDialog(const std::u16string& /*question*/,
                                  const std::vector<std::u16string>& /*answers*/) { return 0; }
  // The debriefing screen; 700 leaves, 701 and 702 go on with the campaign (0 in the null view).
  virtual std::int32_t ShowMissionDebriefing() { return 0; }
  // The game screen hidden.
  virtual void hide_game_screen() {}
  // The special video requested for after the game.
  virtual void play_special_video() {}
  // The victory screen requested for after the game.
  virtual void display_victory_screen() {}
  // The front-end's step when a game is left.
  virtual void LeaveGameHook() {}
  // A form command (590, 595, 596, 701) to the game screen.
  virtual void send_form_command(std::int32_t /*command*/) {}
  // The editor's main window takes over.
  virtual void return_to_editor() {}
  // The campaign goes on with the mission of the current campaign save.
  virtual void CampGo() {}
  // -- Dialogue log
  // The interface desktop forgets its pressed button (a dialogue begins).
  virtual void desktop_ClearMouseDown() {}
  // A game dialog with the text and the answer OK.
  virtual void GameDialogOK(const std::u16string& /*text*/) {}
  // Every unit deselected.
  virtual void deselect_all() {}
  // The unit selected as a click selects it.
  virtual void select_unit(TKQUnit& /*unit*/) {}
  // -- Orders
  // The diplomacy screen shows the new state.
  virtual void Diplomacy_SetState() {}
  // A script moved the pending centring of the view to a new hex: the
  // centring starts over (its progress counter back to 0).
  virtual void center_counter_reset() {}
  // The diplomacy screen shows a request of another side.
  virtual void DiplomacyRequestState(std::int32_t /*side1*/, std::int32_t /*side2*/, std::int32_t /*state*/) {}
  // A unit selected or deselected.
  virtual void SetSelected(TKQUnit& /*unit*/, bool /*selected*/) {}
  // -- Sight and fog
  // The displayed fog class of a hex: 129 seen, 130 explored, 132 never explored.
  virtual void sectors_set_zobrfog(std::int32_t /*x*/, std::int32_t /*y*/, std::uint8_t /*cls*/) {}
  // The drawing's sector grid built for the map when it has none (the unit
  // loader, before the units; loading phase 428 while it builds).
  virtual void sectors_prepare() {}
  // The ground of a map node redrawn after its grass copy under fog changed.
  virtual void ground_grass_change(std::int32_t /*nx*/, std::int32_t /*ny*/) {}
  // The minimap redrawn at once.
  virtual void minimap_force_redraw() {}
  // -- Fog object memory
  // The ground patches of a hex come into sight.
  virtual void fleky_hex_je_nove_videt(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The ground patches of a hex fall into fog.
  virtual void fleky_hex_upadl_do_fogu(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The fog of every ground patch forgotten.
  virtual void fleky_reset_fog() {}
  // -- Unit activity cycle
  // The density of a vehicle's smoke set.
  virtual void change_kour_vozidla(TKQVehicle& /*vehicle*/, std::int32_t /*level*/) {}
  // A vehicle's smoke advanced one tick.
  virtual void kour_vozidla(TKQVehicle& /*vehicle*/) {}
  // The materialisation effect of a crate at a hex (drawn in fog when in_fog).
  virtual void vybuch_materializace(std::int32_t /*x*/, std::int32_t /*y*/, bool /*in_fog*/) {}
  // The sound of a predicted crate.
  virtual void prediction_sound(const TKQUnit& /*crate*/) {}

  // ==== Simulation: unit activities, tasks, movement, buildings ==============
  // The editor build's warning dialog with one OK button.
  virtual void editor_warning(const std::string& /*text*/) {}
  // The teleport glow at a hex: kind 1 where the unit leaves, 2 where it arrives.
  virtual void vybuch_warp(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*kind*/) {}
  // The unit flashes on the panel for the milliseconds.
  virtual void flash(TKQUnit& /*unit*/, std::int32_t /*ms*/) {}
  // The local player's language text with one number, shown as text and as interface hint.
  virtual void show_text(std::int32_t /*text_number*/, std::int32_t /*param*/, std::int32_t /*text_ms*/,
                         std::int32_t /*hint_ms*/) {}
  // The unit becomes the active one of the interface.
  virtual void set_active_unit(TKQUnit& /*unit*/) {}
  // The interface chooses another active unit among the selected ones.
  virtual void find_and_set_active_unit() {}
  // The selection follows a human who entered or left a vehicle or building.
  virtual void Update_selection(TKQUnit* /*unit*/, bool /*with_inside*/, bool /*shift*/) {}
  // A human's pictures and palette rebuilt for his new class.
  virtual void rebuild_pictures(TKQHuman& /*human*/) {}
  // The face portrait of a unit number moves to another, empty number
  // (whether the unit died makes no difference).
  virtual void TransferFace(std::int32_t /*from*/, std::int32_t /*to*/, bool /*unit_died*/) {}
  // A vehicle's palettes rebuilt in its side's colour.
  virtual void prebarvi_vozidlo(TKQVehicle& /*vehicle*/) {}
  // A unit's palettes rebuilt in its side's colour.
  virtual void prebarvi_jednotku(TKQUnit* /*unit*/) {}


  // ==== Simulation: combat, dying and effects ================================

  // Kinds of the special sounds of a unit (Zapni_jednotce_spec_zvuk).
  enum TSpecSound : std::int32_t {
    MakeInvisible, Teleportation, LimTeleportation, ApemanAttack, TigerSelect, TigerAttack,
    VakomysSelect, VakomysDeath, MastodontAttack, EonSelect, EonWork, NobleAttack,
  };

  // A unit's voice remark: action kind, exclamation, forced, and a parameter.
  virtual void ProcessExclamation(std::int32_t /*kind*/, TKQUnit* /*unit*/, std::int32_t /*param1*/, bool /*flag*/,
                                  std::int32_t /*param2*/) {}
  // A special sound at the unit, of a kind of TSpecSound.
  virtual void Zapni_jednotce_spec_zvuk(TKQUnit& /*unit*/, std::int32_t /*kind*/) {}
  // Whether the unit's special sound (`zvukSpec`) still plays.
  virtual bool spec_sound_playing(const TKQUnit& /*unit*/) { return false; }
  // The work sound of a building follows its changed activity.
  virtual void aktualizuj_zvuk_budovy(TKQBuilding& /*building*/) {}
  // The firing sound of a person, a vehicle or a building starts; a vehicle's
  // firing sound stops; a vehicle's engine sound starts (a bulldozer pushing,
  // a vehicle that moves) or stops.
  virtual void zapni_strelbu_cloveku(TKQHuman& /*human*/) {}
  virtual void zapni_strelbu_vozidlu(TKQVehicle& /*vehicle*/) {}
  virtual void vypni_strelbu_vozidlu(TKQVehicle& /*vehicle*/) {}
  virtual void zapni_motor_vozidlu(TKQVehicle& /*vehicle*/) {}
  virtual void vypni_motor_vozidlu(TKQVehicle& /*vehicle*/) {}
  virtual void zapni_strelbu_budove(TKQBuilding& /*building*/) {}
  // -- Projectiles (the slots fly in the core: simulation/ustrely.h)
  // The unit's drawing position and muzzle brought up to date before it fires.
  virtual void update_draw_xyz(TKQUnit& /*unit*/) {}
  // The fog bits of the screen sector under a map point, -1 when the point
  // lies in none (always in the null view).
  virtual std::int32_t sectors_point_type(std::int32_t /*x*/, std::int32_t /*y*/) { return -1; }
  // A laser beam of a unit number toward map point (x, y): style, life in ticks, height.
  virtual void laser_new2(std::int32_t /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*style*/,
                          std::int32_t /*life*/, std::int32_t /*z*/) {}
  // An explosion picture of `type` at the hex and node (first frame 0, drawn in front).
  virtual void vybuch_generuj(std::int32_t /*x*/, std::int32_t /*y*/, std::uint8_t /*node*/, std::int32_t /*flag*/,
                              std::int32_t /*type*/) {}
  // The pictures of an environment object whose kind or shape changed.
  virtual void priprav_obrazky_prekazky(struct tprekazka& /*object*/) {}
  // A hint of the in-game interface at hex (x, y) for `expire` ms.
  virtual void AddHint(const std::u16string& /*text*/, std::int32_t /*expire*/, std::int32_t /*type*/,
                       std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The pointer back to normal and the pending command of the selection cleared.
  virtual void cursor_back_to_normal() {}
  // Wall-clock milliseconds, read only for what shows time: the interface's
  // flash clocks (hit flash, lost store) and the path search's timing meter
  // (meter_timing); 0 in the null view.
  virtual std::uint64_t clock_ms() { return 0; }

  // ==== Scripts: speech, questions, medals, objectives and rewards ===========
  // The human says a line: his previous speech stopped, the dialogue sound
  // of the name played (or simulated for the text's length), caption and
  // portrait shown.  The sound id (0 or more); the script waits on it.
  virtual std::int32_t rekni(TKQHuman& /*human*/, const std::string& /*sound*/, const std::u16string& /*text*/,
                             bool /*from_script*/) {
    return 0;
  }
  // The radio click before a radio line, when the line's sound exists.
  virtual void vysilacka(const std::string& /*sound*/) {}
  // The dialogue sound of the name looked up and played as an effect.
  virtual void PlayEffectIfExists(const std::string& /*name*/) {}
  // The medal screen, modal: returns when the player closed it.
  virtual void ShowMissionResult(const TMissionResult& /*result*/) {}
  // The objective lines ('T' title, 'N' new, 'O' old, 'X' done + text), modal.
  virtual void ShowMissionObjectives(const std::vector<std::u16string>& /*lines*/) {}
  // The humans offered for skill rewards with the experience to hand out;
  // the number of humans the list holds.
  virtual std::int32_t MakeRewardList(const std::vector<std::int32_t>& /*humans*/, std::int32_t /*exp*/) {
    return 0;
  }
  // A placeholder form for a Lua window; its id.
  virtual std::int32_t FakeForm_Create() { return 0; }
  // A row of the reward list selected and shown.
  virtual void RewardUnitListClick(std::int32_t /*list*/, std::int32_t /*row*/, std::int32_t /*button*/) {}
  // The placeholder form run modally until the interface closes it.
  virtual void FakeFormGD_ShowModal() {}
  // The character selection: its four panels emptied; a human added to panel
  // 2..5 (hired/pool, changeable or not); a class offered, with its least and
  // most humans; the window shown on the placeholder form; after the form
  // closed, the mission team it chose (the selection cleared).
  virtual void CharacterSelectionClear() {}
  virtual void CharacterSelectionAdd(std::int32_t /*panel*/, std::int32_t /*unit*/, bool /*change_class*/,
                                     bool /*changeable*/) {}
  virtual void CharacterSelectionEnable(std::int32_t /*klass*/) {}
  virtual void CharacterSelectionMinProf(std::int32_t /*klass*/, std::int32_t /*n*/) {}
  virtual void CharacterSelectionMaxProf(std::int32_t /*klass*/, std::int32_t /*n*/) {}
  virtual void CharacterSelectionOpen(std::int32_t /*min*/, std::int32_t /*max*/, std::int32_t /*form*/) {}
  virtual std::vector<std::int32_t> CharacterSelectionEnd() { return {}; }

  // ==== Scripts: multiplayer session and achievements ========================
  // This computer has joined a match and hosts it.
  virtual bool IAMServer() { return false; }
  // One chat line to every player of the match.
  virtual void SendChatMsg2(const std::string& /*text*/) {}
  // The achievement recorded by the achievement manager (when there is one).
  virtual void AchManager_SetAchievement(const std::string& /*name*/) {}

  // ==== Scripts: colours, sounds and music ===================================
  // The colour definitions of the file (a game path) read into the cache only.
  virtual void cache_coldef(const std::string& /*file*/) {}
  // The dialogue sound of the name looked up; when found, true and the name
  // prefixed with the folder that holds it (false in the null view).
  virtual bool GetSndExists2(std::string& /*name*/) { return false; }
  // A sound file played as an effect at a screen position, (-100, -100)
  // without position, once or looping; the sound id (0 in the null view).
  virtual std::int32_t prehrej_demo_zvuk(const std::string& /*file*/, std::int32_t /*px*/, std::int32_t /*py*/,
                                         bool /*loop*/) {
    return 0;
  }
  // The sound of the id stopped.
  virtual void StopSound(std::int32_t /*id*/) {}
  // Whether music plays (false in the null view).
  virtual bool MusicIsPlaying() { return false; }


};

// The view the core talks to: the one installed last, or the null view.
GameView& view();
// Installs a view; nullptr puts the null view back.  The caller keeps the
// view alive while it is installed.
void set_view(GameView* v);

}  // namespace world

/*
 * Passes calls about world objects on to the drawing, pictures, media and frontend modules, and
 * hands their results back. The methods here work on the state of those modules, on globals or on
 * the objects passed in. Where a target may not exist yet, such as the sound system, the script or
 * the game screen, the call is tested and dropped. Failures in colour profiles, portraits and the
 * start of the next mission are caught and reported here, so the caller carries on; exceptions
 * from the plain forwards pass through to the caller.
 */
#include "frontend/client_view.h"

#include "drawing/objdraw_seam.h"
#include "drawing/u_fleky.h"
#include "drawing/u_draw.h"
#include "drawing/u_ground.h"
#include "drawing/u_kour.h"
#include "drawing/u_lapser.h"
#include "drawing/u_laser.h"
#include "drawing/u_minimap.h"
#include "drawing/u_objdraw2.h"
#include "drawing/u_sectors.h"
#include "drawing/u_vybuch.h"
#include "drawing/u_warp.h"
#include "drawing/unit_faces.h"
#include "foundation/sgettickcount64.h"
#include "frontend/artefacticon.h"
#include "frontend/sdiplomacy.h"
#include "frontend/game_scroll.h"
#include "frontend/gamescreen.h"
#include "frontend/ingame_calls.h"
#include "frontend/missionstart.h"
#include "frontend/pdialogui.h"
#include "frontend/selection_seam.h"
#include "frontend/u_sel.h"
#include "foundation/global.h"
#include "foundation/pdebug.h"
#include "foundation/serrorhelper.h"
#include "foundation/u_exceptions.h"
#include "frontend/scampaign.h"
#include "frontend/scharsel.h"
#include "frontend/slua.h"
#include "frontend/sresults.h"
#include "frontend/sreward.h"
#include "frontend/fakeforms.h"
#include "saves/ucampaignsave.h"
#include "saves/uloadmission.h"
#include "media/envsounds.h"
#include "media/exclamation_seam.h"
#include "media/music.h"
#include "media/psndsys.h"
#include "media/soundpaks.h"
#include "media/speechnames.h"
#include "media/ugamesound.h"
#include "media/volumes.h"
#include "pictures/objpics_seam.h"
#include "pictures/recolour_seam.h"
#include "pictures/u_grsec.h"
#include "pictures/u_layer.h"
#include "pictures/ucolors.h"
#include "pictures/upalreg.h"
#include "pictures/regpic.h"
#include "pictures/unit_pictures.h"
#include "pictures/xichtportret.h"
#include "render/panx_desktop.h"
#include "script/velmvariables.h"
#include "world/udatstr_units.h"
#include "world/ueffectrecords.h"

namespace frontend {

namespace {

// Only writes to the log and returns, so the colour profile methods decide for themselves what
// state to leave behind after a refusal.
void log_coldef_refused(const std::string& what) {
  foundation::DebugLog(foundation::LOG_GRERROR, "Colour profile refused: " + what);
}

// The unit's number goes into the entry because the exception text alone need not tell whose
// portrait failed.
void log_portrait_fault(const world::TKQHuman& human, const std::string& what) {
  foundation::DebugLog(foundation::LOG_GRERROR, "Portrait of unit " + std::to_string(human.cislo) + ": " + what);
}

}  // namespace

// ==== World model ==========================================================

void ClientView::priprav_obrazky_cloveka(world::TKQHuman* human) { pictures::priprav_obrazky_cloveka(human); }
void ClientView::priprav_paletu_pro_cloveka(world::TKQHuman* human) { pictures::priprav_paletu_pro_cloveka(human); }
void ClientView::priprav_obrazky_vozidla(world::TKQVehicle* vehicle) { pictures::priprav_obrazky_vozidla(vehicle); }
void ClientView::priprav_paletu_pro_vozidlo(world::TKQVehicle* vehicle) {
  pictures::priprav_paletu_pro_vozidlo(vehicle);
}
void ClientView::priprav_obrazky_budovy(world::TKQBuilding* building) { pictures::priprav_obrazky_budovy(building); }
void ClientView::priprav_paletu_pro_budovu(world::TKQBuilding* building) {
  pictures::priprav_paletu_pro_budovu(building);
}
void ClientView::priprav_obrazky_zbrane_vozidla(world::TKQVehicle* vehicle) {
  pictures::priprav_obrazky_zbrane_vozidla(vehicle);
}
void ClientView::priprav_paletu_zbrane_pro_vozidlo(world::TKQVehicle* vehicle) {
  pictures::priprav_paletu_zbrane_pro_vozidlo(vehicle);
}
void ClientView::priprav_obrazky_zbrane_budovy(world::TKQBuilding* building) {
  pictures::priprav_obrazky_zbrane_budovy(building);
}
void ClientView::priprav_paletu_zbrane_pro_budovu(world::TKQBuilding* building) {
  pictures::priprav_paletu_zbrane_pro_budovu(building);
}
// The palette releasing calls take references, so the caller must already have a live object. The
// preparing calls above pass their pointer on without testing it.
void ClientView::zrus_paletu_cloveka(world::TKQHuman& human) { pictures::zrus_paletu_cloveka(human); }
void ClientView::zrus_paletu_vozidla(world::TKQVehicle& vehicle) { pictures::zrus_paletu_vozidla(vehicle); }
void ClientView::zrus_paletu_budovy(world::TKQBuilding& building) { pictures::zrus_paletu_budovy(building); }
void ClientView::zrus_paletu_zbrane_pro_budovu(world::TKQBuilding& building) {
  pictures::zrus_paletu_zbrane_pro_budovu(building);
}
void ClientView::prebarvi_tigra(world::TKQHuman& tiger) { pictures::prebarvi_tigra(tiger); }

// Allocates with new and gives the raw pointer away; nothing here remembers it, so the caller has
// to see to its release.
pictures::TRegPic* ClientView::new_regpic(const std::string& label) { return new pictures::TRegPic(label); }
// The pointer travels by reference, as it does in obj_draw_necojineho_opustilo_mapu and
// DestroyFaceList, so the called module can change the caller's own variable and not just a copy
// of it.
void ClientView::FreeRegPic(pictures::TRegPic*& rp) { pictures::FreeRegPic(rp); }
void ClientView::priprav_obrazky_mrtvoly(world::tmrtvola& corpse) { pictures::priprav_obrazky_mrtvoly(corpse); }
void ClientView::priprav_paletu_pro_mrtvolu(world::tmrtvola& corpse) { pictures::priprav_paletu_pro_mrtvolu(corpse); }
void ClientView::zrus_paletu_mrtvoly(world::tmrtvola& corpse) { pictures::zrus_paletu_mrtvoly(corpse); }
void ClientView::priprav_paletu_pro_bflag(std::int32_t index) { pictures::priprav_paletu_pro_bflag(index); }
void ClientView::zrus_paletu_bflag(std::int32_t index) { pictures::zrus_paletu_bflag(index); }

void ClientView::obj_draw_jednotka_opustila_mapu(world::TKQUnit* unit) {
  drawing::obj_draw_jednotka_opustila_mapu(unit);
}
void ClientView::obj_draw_bflag_chcipla(world::tBflag& flag) { drawing::obj_draw_bflag_chcipla(flag); }
void ClientView::obj_draw_mrtvola_chcipla(world::tmrtvola& corpse) { drawing::obj_draw_mrtvola_chcipla(corpse); }
void ClientView::obj_draw_prekazka_chcipla(world::tprekazka& object) { drawing::obj_draw_prekazka_chcipla(object); }
void ClientView::obj_draw_necojineho_opustilo_mapu(pictures::TRegPic*& rp, pictures::TRegPic*& old_rp) {
  drawing::obj_draw_necojineho_opustilo_mapu(rp, old_rp);
}
void ClientView::fleky_clear() { drawing::fleky_clear(); }
void ClientView::ground_grass_change(std::int32_t nx, std::int32_t ny) { drawing::ground_grass_change(nx, ny); }
// The map stream reads no ground bitmap name, so the overview picture is off
// until the game screen paints it for a map without ground sections.
void ClientView::ground_set_image_mode() { drawing::ground_set_image_mode(false); }
void ClientView::DestroyFaceList(drawing::TFaceList*& list) { drawing::DestroyFaceList(list); }
void ClientView::DrawDoubleLaser_UpDate(world::TKQUnit* low, world::TKQUnit* high) {
  drawing::DrawDoubleLaser_UpDate(low, high);
}
void ClientView::DrawDoubleLaser_Delete(world::TKQUnit* low, world::TKQUnit* high) {
  drawing::DrawDoubleLaser_Delete(low, high);
}
// -- Vehicle smoke
void ClientView::init_kour_vozidla(world::TKQVehicle* vehicle, std::int32_t density, std::int32_t puff_size) {
  drawing::init_kour_vozidla(vehicle, density, puff_size);
}
void ClientView::change_kour_vozidla(world::TKQVehicle& vehicle, std::int32_t level) {
  drawing::change_kour_vozidla(vehicle, level);
}
void ClientView::kour_vozidla(world::TKQVehicle& vehicle) { drawing::kour_vozidla(vehicle); }

// The portrait comes back as a raw pointer. Once it is stored in a human's portret, free_portrait
// is what deletes it, so the same portrait must not be stored in two humans.
pictures::TXichtPortret* ClientView::random_face(std::int32_t sex, std::int32_t seed, std::int32_t nation,
                                                 std::int32_t iface_side, bool important, std::int32_t side_color,
                                                 std::int32_t profession) {
  return drawing::random_face(sex, seed, nation, iface_side, important, side_color, profession);
}
pictures::TXichtPortret* ClientView::face_from_gallery(const std::string& gallery, std::int32_t number,
                                                       std::int32_t nation, std::int32_t iface_side, bool important,
                                                       std::int32_t side_color, std::int32_t profession) {
  return drawing::face_from_gallery(gallery, number, nation, iface_side, important, side_color, profession);
}
// A portrait whose pictures fail is logged and left undrawn: the person
// then has no face.
void ClientView::prepare_portrait(world::TKQHuman& human, bool animed) {
  // portret must not be null. The dereference is no C++ exception, so the handler below would not
  // turn a missing portrait into a log entry.
  pictures::TXichtPortret& p = *human.portret;
  try {
    p.NactiData();
    // The flag is copied from the unit before GenerujPortret, the same order dead_portrait keeps.
    // Setting it afterwards would leave the picture generated with the previous value in place.
    p.dead = human.DeadUnit;
    p.GenerujPortret();
    // Animation comes after the still picture. If loading or generating the still picture throws,
    // these steps are skipped too, and one log entry covers the whole attempt.
    if (animed) {
      p.NactiDataAnimaci();
      p.GenerujAnimace();
    }
  } catch (const std::exception& e) {
    log_portrait_fault(human, e.what());
  }
}
// Generates again from what the portrait already holds: unlike prepare_portrait it loads no data
// and does not copy DeadUnit. It therefore suits a portrait that has been prepared before, and a
// change in the unit's death state needs prepare_portrait instead. The portrait must exist here as
// well.
void ClientView::regenerate_portrait(world::TKQHuman& human, bool animed) {
  try {
    human.portret->GenerujPortret();
    if (animed) human.portret->GenerujAnimace();
  } catch (const std::exception& e) {
    log_portrait_fault(human, e.what());
  }
}
void ClientView::portrait_side_color(world::TKQHuman& human, std::int32_t color) {
  human.portret->NastavBarvuStrany(color);
}
// Exchanges one component only. The clothes data is forgotten and loaded again, first for the
// still picture and then for the animation, so that both come from the same set. There is no
// handler here, so a failed load reaches the caller, possibly with the old data already forgotten.
void ClientView::portrait_new_clothes(world::TKQHuman& human, const std::string& prefix) {
  pictures::TXichtPortret& p = *human.portret;
  p.ZapomenDataKomp(pictures::TXichtPortret::kClothes);
  p.NactiDataKomp(pictures::TXichtPortret::kClothes);
  p.ZapomenDataAnimaciKomp(pictures::TXichtPortret::kClothes);
  p.NactiDataAnimaciKomp(pictures::TXichtPortret::kClothes);
  // The nation is set from the human before clothes are chosen with the prefix, so the choice is
  // made with the current narod and not with one left from earlier.
  p.SetVlast(human.narod);
  p.NahodneSatyVl(prefix);
}
// A changed background or animal part is drawn anew: its pictures are reloaded.
void ClientView::face_background_iface(world::TKQHuman& human, bool important, std::int32_t iface_side) {
  // The portrait is passed straight from the human, with the last argument fixed to true for the
  // reload. face_critter_iface does the same for the animal part, so callers of either cannot ask
  // for a change without it.
  drawing::face_background_iface(human.portret, important, iface_side, true);
}
void ClientView::face_critter_iface(world::TKQHuman& human, std::int32_t profession, std::int32_t iface_side) {
  drawing::face_critter_iface(human.portret, profession, iface_side, true);
}
// Works on a copy, so the person's own portrait keeps its dead flag and its picture. The caller
// receives the copy and owns it. The person must have a portrait, since it is dereferenced without
// a test.
pictures::TXichtPortret* ClientView::dead_portrait(const world::TKQHuman& person) {
  pictures::TXichtPortret* copy = person.portret->VytvorKopii();
  copy->dead = true;
  try {
    copy->GenerujPortret();
  } catch (const std::exception& e) {
    // The copy is still returned after a failure, so the caller gets a portrait object to release
    // in either case, though its picture may not have been generated.
    log_portrait_fault(person, e.what());
  }
  return copy;
}
// Deleting a null pointer does nothing, so a human without a portrait is accepted. Clearing the
// field afterwards makes a second call harmless and lets portrait_traits see that there is no
// portrait.
void ClientView::free_portrait(world::TKQHuman& human) {
  delete human.portret;
  human.portret = nullptr;
}
bool ClientView::portrait_traits(world::TKQHuman& human, world::GameView::PortraitTraits& traits) {
  pictures::TXichtPortret* p = human.portret;
  // On false the traits are left exactly as the caller passed them, so they must not be read as an
  // answer.
  if (p == nullptr) return false;
  traits.skin = p->VratBarvuKuze(50);
  traits.hair = p->VratBarvuVlasu(35);
  // Signatura is read only after this call has prepared it; with the two swapped, the caller could
  // get an outdated signature.
  p->PripravSignaturu();
  traits.signature = p->Signatura;
  traits.voice = p->Voice;
  return true;
}

void ClientView::zrus_zvuky_jednotky(world::TKQUnit* unit) { media::zrus_zvuky_jednotky(unit); }
void ClientView::zapni_motor_vozidlu(world::TKQVehicle& vehicle) { media::zapni_motor_vozidlu(vehicle); }
void ClientView::vypni_motor_vozidlu(world::TKQVehicle& vehicle) { media::vypni_motor_vozidlu(vehicle); }
void ClientView::zapni_strelbu_cloveku(world::TKQHuman& human) { media::zapni_strelbu_cloveku(human); }
void ClientView::zapni_strelbu_vozidlu(world::TKQVehicle& vehicle) { media::zapni_strelbu_vozidlu(vehicle); }
void ClientView::vypni_strelbu_vozidlu(world::TKQVehicle& vehicle) { media::vypni_strelbu_vozidlu(vehicle); }
void ClientView::zapni_strelbu_budove(world::TKQBuilding& building) { media::zapni_strelbu_budove(building); }
void ClientView::Zapni_jednotce_spec_zvuk(world::TKQUnit& unit, std::int32_t kind) {
  media::Zapni_jednotce_spec_zvuk(unit, kind);
}
bool ClientView::spec_sound_playing(const world::TKQUnit& unit) { return media::spec_sound_playing(unit); }
// Without a sound system the answer is false, the same as for a sound that has ended, so a caller
// waiting for the end is not held up.
bool ClientView::Sound_Playing(std::int32_t ident) { return media::Sound && media::Sound->Playing(ident); }
std::int32_t ClientView::rekni(world::TKQHuman& human, const std::string& sound, const std::u16string& text,
                               bool from_script) {
  return media::rekni(human, sound, text, from_script);
}
void ClientView::AddRemoveSoundPak(const std::string& name, bool add) { media::AddRemoveSoundPak(name, add, -1); }
void ClientView::FROMKQ_XICHT_SAY(const std::u16string& text) { frontend::FROMKQ_XICHT_SAY(text); }
void ClientView::aktualizuj_zvuk_budovy(world::TKQBuilding& building) { media::aktualizuj_zvuk_budovy(building); }
void ClientView::init_map_sound() { media::init_map_sound(); }
void ClientView::Close_Map_Sound() { media::Close_Map_Sound(); }
void ClientView::StopAll() { media::StopAllSounds(); }
std::int32_t ClientView::prehrej_demo_zvuk(const std::string& file, std::int32_t px, std::int32_t py, bool loop) {
  return media::prehrej_demo_zvuk(file, px, py, loop);
}
void ClientView::StopSound(std::int32_t id) { media::StopSound(id); }
void ClientView::vysilacka(const std::string& sound) { media::vysilacka(sound); }
void ClientView::PlayEffectIfExists(const std::string& name) {
  // The lookup takes its name by a changeable reference, while this method's parameter is const.
  // The copy gives it something to alter, and the later test and the playing both use the name as
  // the lookup left it.
  std::string file = name;
  // The tests run from left to right and stop at the first failure: no sound system, no such name,
  // or no recording each mean silence without an error. The extension is added only for playing,
  // so callers pass the name without ".wav".
  if (media::Sound && media::GetSndExists2(file) && media::HasRecording(file))
    media::Sound->Play(file + ".wav", false, media::VolumeSpeech, false);
}
// A refused profile is logged and the call returns normally. Only foundation::Exception is handled
// in the colour profile methods; other exceptions go on to the caller.
void ClientView::cache_coldef(const std::string& file) {
  try {
    pictures::cache_coldef(file);
  } catch (const foundation::Exception& e) {
    log_coldef_refused(e.message());
  }
}

void ClientView::read_coldefs(const std::string& file) {
  try {
    pictures::read_coldefs(file, false, false);
  } catch (const foundation::Exception& e) {
    log_coldef_refused(e.message());
  }
}

void ClientView::reload_coldefs(const std::string& file) {
  try {
    // The first attempt differs from read_coldefs in its second argument, true here. When it
    // succeeds the method returns at once, and the clearing below is never reached.
    pictures::read_coldefs(file, true, false);
    return;
  } catch (const foundation::Exception& e) {
    log_coldef_refused(e.message());
  }
  // A damaged global profile stops before the last game's profiles are
  // dropped: they never carry over into this one.
  pictures::Clear_coldef_list();
  // Lastcoldef is cleared together with the profile list, both times, so that it cannot go on
  // naming a profile that the list no longer holds.
  saves::Lastcoldef.clear();
  try {
    // The second attempt starts from an empty list and reads the same file with the flag off. If
    // it throws as well, whatever it had added before the fault is cleared again, so the method
    // ends either with a complete read or with an empty list.
    pictures::read_coldefs(file, false, false);
  } catch (const foundation::Exception&) {
    pictures::Clear_coldef_list();  // the same damaged file, already reported
    saves::Lastcoldef.clear();
  }
}

void ClientView::colors_was_changed() { pictures::colors_was_changed(); }
void ClientView::prepare_grass_palette() { pictures::priprav_paletu_travy(); }
void ClientView::destroy_coldefs() { pictures::destroy_coldefs(); }
// The name is passed by reference, so the lookup may change the caller's string; pass a copy when
// the original is still needed, as PlayEffectIfExists does.
bool ClientView::GetSndExists2(std::string& name) { return media::GetSndExists2(name); }

// The qualifier is required: inside the class the plain name means this method, not the variable.
std::int32_t ClientView::ArtefactIcon() { return frontend::ArtefactIcon; }
std::int32_t ClientView::sectors_get_zobrfog_old(std::int32_t x, std::int32_t y) {
  return drawing::sectors_get_zobrfog_old(x, y);
}



// ==== Simulation: game tick, mission start and close, orders, sight ========
// The tick's cursor step shares the 50 ms clock of the draw tick.
void ClientView::ProcessCursor() { RefreshCursorIfDue(foundation::GetTickCount64()); }

void ClientView::Diplomacy_SetState() { DiplomacyFromWorld(); }

void ClientView::DiplomacyRequestState(std::int32_t side1, std::int32_t side2, std::int32_t state) {
  // Without a diplomacy object the request is dropped silently; it is not kept for later.
  if (Diplomacy) Diplomacy->DiplomacyRequestState(side1, side2, state);
}

void ClientView::SetLoadingPhase(std::int32_t phase) {
  // The target is a replaceable function that may be unset, in which case loading goes on without
  // showing its phase.
  if (frontend::SetLoadingPhase) frontend::SetLoadingPhase(phase);
}

void ClientView::ToLua(const std::string& text) {
  // Text sent while no script object exists is discarded, and the caller is not told.
  if (frontend::LUAScript != nullptr) frontend::LUAScript->ToLua(text);
}

void ClientView::sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) {
  // Sectors left from another map are brought up to date before the write, which would otherwise
  // go into the wrong map's sectors. With no map loaded there is nothing to update from, but the
  // write below is still passed on.
  if (world::map != nullptr && !drawing::sectors_of_current_map()) drawing::sectors_update();
  drawing::sectors_set_zobrfog(x, y, cls);
}

void ClientView::sectors_prepare() {
  // Nothing happens without a map or when the sectors already belong to it, so repeated calls are
  // cheap. Doing the update here also spares the first sectors_set_zobrfog call from doing it.
  if (world::map == nullptr || drawing::sectors_of_current_map()) return;
  // The phase is reported only when an update really follows, and before it, so the display shows
  // it while the work runs.
  SetLoadingPhase(428);
  drawing::sectors_update();
}

// Saving returns all patches in one list, while fleky_load_storenew takes them back one at a time;
// a loader therefore has to call it for each entry.
std::vector<world::tsaveloadflek> ClientView::fleky_save() { return drawing::fleky_save(); }
void ClientView::fleky_load_storenew(const world::tsaveloadflek& patch) { drawing::fleky_load_storenew(patch); }
void ClientView::fleky_hex_je_nove_videt(std::int32_t x, std::int32_t y) { drawing::fleky_hex_je_nove_videt(x, y); }
void ClientView::fleky_hex_upadl_do_fogu(std::int32_t x, std::int32_t y) { drawing::fleky_hex_upadl_do_fogu(x, y); }
void ClientView::fleky_reset_fog() { drawing::fleky_reset_fog(); }

// ==== Simulation: unit activities, tasks, movement, buildings ==============

// ==== Selection =============================================================

void ClientView::mouse_init() { frontend::mouse_init(); }
// The namespace in front matters here and in the other forwards of the same name: without it the
// member would be found first and would call itself without end.
void ClientView::mouse_close() { frontend::mouse_close(); }
void ClientView::clear_SELECTMSG() { script::SELECTMSG = false; }
void ClientView::reset_numbgr() { frontend::reset_numbgr(); }
std::vector<world::tnumberedgroup> ClientView::numbered_groups() { return frontend::numbered_groups(); }
void ClientView::set_numbered_group(const world::tnumberedgroup& group) { frontend::set_numbered_group(group); }
// Sets only the count to zero. No unit is touched and no selection routine is run, so anything
// else that records the selection has to be reset separately.
void ClientView::clear_selection_count() { SelectedCount = 0; }
void ClientView::mouse_prepare() { frontend::mouse_prepare(); }
void ClientView::mouse_destroy_all_structures() { frontend::mouse_destroy_all_structures(); }
// The parameter is a reference, so this call cannot be used to pass a null pointer for "no active
// unit".
void ClientView::set_active_unit(world::TKQUnit& unit) { frontend::set_active_unit(&unit); }
void ClientView::find_and_set_active_unit() { frontend::find_and_set_active_unit(); }
void ClientView::Update_selection(world::TKQUnit* unit, bool with_inside, bool shift) {
  frontend::Update_selection(unit, with_inside, shift);
}

// Joins the two preparing steps for a human, pictures first and palette second, so a caller cannot
// renew one and forget the other.
void ClientView::rebuild_pictures(world::TKQHuman& human) {
  pictures::priprav_obrazky_cloveka(&human);
  pictures::priprav_paletu_pro_cloveka(&human);
}

void ClientView::TransferFace(std::int32_t from, std::int32_t to, bool unit_died) {
  drawing::TransferFace(from, to, unit_died);
}

void ClientView::init_gr() { pictures::init_gr(); }
void ClientView::init_minimap32() { drawing::init_minimap32(); }
void ClientView::close_minimap32() { drawing::close_minimap32(); }
void ClientView::reset_minimap32() { drawing::reset_minimap32(); }
void ClientView::minimap_force_redraw() { drawing::minimap_force_redraw(); }
void ClientView::close_gr() { pictures::close_gr(); }

void ClientView::draw_newtick() { drawing::draw_newtick(); }
void ClientView::create_memwin(std::int32_t w, std::int32_t h) {
  // The previous window is released first, because the assignment below overwrites the only
  // pointer used here and the old window would be lost.
  pictures::kill_memwin(pictures::win);
  // Width and height are cut to 16 bits, so they must lie between 0 and 65535; 65536 would arrive
  // as 0.
  pictures::win = pictures::create_memwin(std::uint16_t(w), std::uint16_t(h));
}
void ClientView::kill_memwin() { pictures::kill_memwin(pictures::win); }
void ClientView::draw_load_engineoptions() { drawing::draw_load_engineoptions(); }
void ClientView::draw_init() { drawing::draw_init(); }
void ClientView::draw_close() { drawing::draw_close(); }
void ClientView::draw_initbefore() { drawing::draw_initbefore(); }
void ClientView::draw_initmap() { drawing::draw_initmap(); }
void ClientView::draw_repaint() { drawing::draw_repaint(); }
void ClientView::draw_closemap() { drawing::draw_closemap(); }
void ClientView::load_png_override(const std::string& file) { pictures::Load16BitOverride(file); }

void ClientView::prebarvi_vozidlo(world::TKQVehicle& vehicle) { pictures::prebarvi_vozidlo(vehicle); }

void ClientView::prebarvi_jednotku(world::TKQUnit* unit) { pictures::prebarvi_jednotku(unit); }


// ==== Simulation: combat, dying and effects ================================

void ClientView::ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param1, bool flag,
                                    std::int32_t param2) {
  media::ProcessExclamation(kind, unit, param1, flag, param2);
}

void ClientView::priprav_obrazky_prekazky(world::tprekazka& object) { pictures::priprav_obrazky_prekazky(object); }

void ClientView::AddHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x,
                         std::int32_t y) {
  frontend::AddHint(text, expire, type, x, y);
}

void ClientView::desktop_ClearMouseDown() {
  // Before the desktop exists there is no pressed button to forget, so the call does nothing.
  if (render::PANXDesktop != nullptr) render::PANXDesktop->ClearMouseDown();
}

std::int32_t ClientView::GameDialog(const std::u16string& question, const std::vector<std::u16string>& answers) {
  return frontend::GameDialog(question, answers);
}

// Offers only the AnswerOk set and drops the dialog's result, since the caller has no choice to
// act on.
void ClientView::GameDialogOK(const std::u16string& text) { frontend::GameDialog(text, AnswerOk); }

void ClientView::ShowMissionObjectives(const std::vector<std::u16string>& lines) {
  frontend::ShowMissionObjectives(lines);
}

std::int32_t ClientView::ShowMissionDebriefing() { return frontend::ShowMissionDebriefing(); }

void ClientView::ShowMissionResult(const world::TMissionResult& result) { frontend::ShowMissionResult(result); }

void ClientView::hide_game_screen() {
  // The simulation can also run without a game screen; then there is nothing to hide.
  if (GameScreen != nullptr) GameScreen->Hide();
}

// Only raises a flag. No video starts inside this call, so the caller continues at once.
void ClientView::play_special_video() { frontend::play_special_video = true; }

void ClientView::LeaveGameHook() {
  // The hook is read once into a local pointer, so the pointer tested is the one called. An unset
  // hook means there is nothing to do.
  if (void (*hook)() = foundation::LeaveGameHook) hook();
}

// A won mission goes on inside the game tick: a next mission that cannot
// start is reported here, as the interface's calls report theirs, and the
// tick ends as usual.
void ClientView::CampGo() {
  try {
    frontend::CampGo(saves::current_camp_save);
  } catch (const std::exception& ex) {
    foundation::SError("CampGo", ex.what());
  }
}

void ClientView::cursor_back_to_normal() {
  // The cursor and akt_command are reset as a pair; changing only the cursor would show the normal
  // shape while the old command value stayed in force.
  SetCursorState(CursorState_Normal);
  akt_command = 0;
}

// -- Beams, particles and warps
void ClientView::laser_new2(std::int32_t src_obj, std::int32_t x1, std::int32_t y1, std::int32_t style,
                            std::int32_t time, std::int32_t z1) {
  drawing::laser_new2(src_obj, x1, y1, style, time, z1);
}
void ClientView::laser_clear() { drawing::laser_clear(); }
void ClientView::lapser_clear() { drawing::lapser_clear(); }
std::vector<world::tlapserfield> ClientView::lapser_save() {
  // The count is taken once and the list gets its full size before it is filled, so entries are
  // written in place. A count of 3 reads indexes 0, 1 and 2; a count of 0 gives an empty list. The
  // beams must not change in number between the count and the last read.
  std::vector<world::tlapserfield> v(static_cast<std::size_t>(drawing::lapser_save_getn()));
  for (std::size_t j = 0; j < v.size(); ++j)
    drawing::lapser_save_getone(std::int32_t(j), v[j].x, v[j].y, v[j].a, v[j].b);
  return v;
}
void ClientView::lapser_load_store(const world::tlapserfield& field) {
  // Hands back the same four values, in the same order, that lapser_save read, one field per call.
  drawing::lapser_load_store(field.x, field.y, field.a, field.b);
}
std::vector<world::tlasereffect> ClientView::laser_save() {
  // Works like lapser_save: size first, then one read per index. The fields of a record are filled
  // as one block through v, which laser_load_store passes back unchanged.
  std::vector<world::tlasereffect> v(static_cast<std::size_t>(drawing::laser_save_getn()));
  for (std::size_t j = 0; j < v.size(); ++j) drawing::laser_save_getone(std::int32_t(j), v[j].v);
  return v;
}
void ClientView::laser_load_store(const world::tlasereffect& laser) { drawing::laser_load_store(laser.v); }
void ClientView::vybuch_warp(std::int32_t x, std::int32_t y, std::int32_t kind) { drawing::vybuch_warp(x, y, kind); }

// Milliseconds from the same clock that ProcessCursor uses, so times from the two can be compared.
std::uint64_t ClientView::clock_ms() { return foundation::GetTickCount64(); }

void ClientView::center_counter_reset() { center_counter = 0; }

// -- Projectiles and explosions
void ClientView::update_draw_xyz(world::TKQUnit& unit) { drawing::update_draw_xyz(unit); }
std::int32_t ClientView::sectors_point_type(std::int32_t x, std::int32_t y) {
  // The map test comes first, so a point is never looked up in another map's sectors. Unlike
  // sectors_set_zobrfog this query does not update them: outdated sectors and a point outside
  // every sector both give -1, and the caller cannot tell the two apart.
  if (!drawing::sectors_of_current_map() || !drawing::is_point_in_any_sector(x, y)) return -1;
  return drawing::sectors_get_point_type(x, y);
}
void ClientView::vybuch_generuj(std::int32_t x, std::int32_t y, std::uint8_t node, std::int32_t flag,
                                std::int32_t type) {
  // The whole number flag becomes a yes or no, so 2 or -1 count the same as 1. The two arguments
  // after it are fixed at 0 and 1 for explosions requested through this method.
  drawing::vybuch_generuj(x, y, node, flag != 0, 0, 1, type);
}
void ClientView::vybuch_materializace(std::int32_t x, std::int32_t y, bool in_fog) {
  drawing::vybuch_materializace(x, y, in_fog);
}
void ClientView::InitVybuchy() {
  // Connects explosions to their sound: the drawing module is given the media function to call. It
  // is set before InitVybuchy, so the sound is in place from the moment explosions are set up.
  drawing::vybuch_set_sound(media::zvuk_vybuchu);
  drawing::InitVybuchy();
}
void ClientView::CloseVybuchy() { drawing::CloseVybuchy(); }
void ClientView::vybuch_clear() { drawing::vybuch_clear(); }
// Saving returns a complete list by value, so later explosions do not alter it.
// vybuch_load_storenew puts back a single entry per call.
std::vector<world::tsaveloadexp> ClientView::vybuch_save() { return drawing::vybuch_save(); }
void ClientView::vybuch_load_storenew(const world::tsaveloadexp& explosion) {
  drawing::vybuch_load_storenew(explosion);
}

// ==== Character selection and skill reward screens ==========================

std::int32_t ClientView::MakeRewardList(const std::vector<std::int32_t>& humans, std::int32_t exp) {
  return frontend::MakeRewardList(humans, exp);
}
std::int32_t ClientView::FakeForm_Create() { return frontend::FakeForm_Create(); }
void ClientView::RewardUnitListClick(std::int32_t list, std::int32_t row, std::int32_t button) {
  frontend::RewardUnitListClick(list, row, button);
}
void ClientView::FakeFormGD_ShowModal() { frontend::FakeFormGD_ShowModal(); }
void ClientView::CharacterSelectionClear() { frontend::CharacterSelectionClear(); }
void ClientView::CharacterSelectionAdd(std::int32_t panel, std::int32_t unit, bool change_class, bool changeable) {
  frontend::CharacterSelectionAdd(panel, unit, change_class, changeable);
}
void ClientView::CharacterSelectionEnable(std::int32_t klass) { frontend::CharacterSelectionEnable(klass); }
void ClientView::CharacterSelectionMinProf(std::int32_t klass, std::int32_t n) {
  frontend::CharacterSelectionMinProf(klass, n);
}
void ClientView::CharacterSelectionMaxProf(std::int32_t klass, std::int32_t n) {
  frontend::CharacterSelectionMaxProf(klass, n);
}
void ClientView::CharacterSelectionOpen(std::int32_t min, std::int32_t max, std::int32_t form) {
  frontend::CharacterSelectionOpen(min, max, form);
}
// The chosen units come back as a list by value. ClientView stores nothing of the selection
// itself; the panels, class limits and result are handled by the frontend functions above.
std::vector<std::int32_t> ClientView::CharacterSelectionEnd() { return frontend::CharacterSelectionEnd(); }

// ==== Music and environment sounds ==========================================

void ClientView::MusicTick(bool force) { media::MusicTick(force); }
// Forgets the last track and the music number but does not stop what is playing. The three music
// resets overlap only in part: reset_music_class stops the music yet does not itself clear
// LastTrack, and clear_music_play leaves LastTrack and music_class_act alone.
void ClientView::clear_music_track() {
  media::LastTrack.clear();
  media::MusicID = 0;
}
void ClientView::reset_music_class() {
  // The music is stopped before the class and the error time are zeroed, so values written while
  // stopping cannot outlast the reset.
  media::StopMusic();
  media::music_class_act = 0;
  media::music_err_time = 0;
}
// The nation is stored in 16 bits, so it has to lie between -32768 and 32767 to arrive unchanged.
void ClientView::set_music_nat(std::int32_t nation) { script::music_nat = std::int16_t(nation); }
void ClientView::clear_music_play() {
  media::MusicID = 0;
  media::music_class_play = 0;
}
bool ClientView::MusicIsPlaying() { return media::MusicIsPlaying(); }
void ClientView::do_env_sounds() { media::do_env_sounds(); }
void ClientView::prepare_env_sounds(const std::string& name) { media::prepare_env_sounds(name); }

ClientView& client_view() {
  // Created on the first call and kept until the program ends, so every caller shares one object.
  // It is returned by reference and must not be deleted.
  static ClientView v;
  return v;
}

}  // namespace frontend

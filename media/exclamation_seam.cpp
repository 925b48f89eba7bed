/*
 * Decides whether a unit remarks on a game event, which remark it makes, and plays it.
 * ProcessExclamation checks the general conditions, ChooseExclamation turns the action and its
 * parameter into a remark type and a speaker, Exclamation finds the person and the recording's
 * name, and Say plays it and may show the caption. Types index world::defExclamations from 1, and
 * 0 stands for no remark. Random draws come from rand_hlasky, and many are made only after the
 * other tests pass, so reordering tests changes the sequence of draws.
 */
#include "media/exclamation_seam.h"

#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "foundation/urandom.h"
#include "media/psndsys.h"
#include "media/speechnames.h"
#include "media/volumes.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/u_map.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_sounds.h"
#include "world/upredicates.h"

namespace media {

namespace {

bool chance(std::int32_t percent) { return foundation::rand_hlasky(100) < percent; }

// Whatever is not a person counts as ready. A person must have health above hranice_umirani and
// not be asleep.
bool ready(const world::TKQUnit& u) {
  const world::TKQHuman* h = world::as_human(&u);
  return h == nullptr || (h->health > world::hranice_umirani && h->Slept == 0);
}

char task_kind(const world::TKQUnit& u) { return u.ukol != nullptr ? u.ukol->druh : '\0'; }

// The last argument says whether the two commander voices may speak this remark; Exclamation drops
// it for them when it is false.
ExclamationChoice say(std::int32_t type, world::TKQUnit* speaker, bool commanders) {
  return {type, speaker, commanders};
}

ExclamationChoice on_select(world::TKQUnit& u) {
  if (world::TKQHuman* h = world::as_human(&u)) {
    // The task is looked at before the place, so a person in a vehicle with one of these tasks
    // gives remark 2 and not 3.
    const char k = task_kind(u);
    if (k == '%' || k == '&' || k == 'A' || k == '|') return say(2, h, false);
    if (world::as_vehicle(h->jeuvnitr.get())) return say(3, h, false);
    if (world::as_building(h->jeuvnitr.get())) return say(5, h, false);
    return say(1, h, false);
  }
  if (world::TKQVehicle* v = world::as_vehicle(&u)) {
    // The vehicle itself has no voice, so the speaker is whoever controls it. With nobody there
    // the choice stays empty.
    if (v->controler == world::controler_radar && v->Remote_driver != nullptr) return say(4, v->Remote_driver, false);
    if (v->controler == world::controler_human && v->driver != nullptr) return say(3, v->driver, false);
    return {};
  }
  // The count is tested before the draw. uvnitr is read from 1, so a draw of 0 picks uvnitr[1].
  if (world::TKQBuilding* b = world::as_building(&u); b != nullptr && b->nuvnitr > 0)
    return say(5, b->uvnitr[foundation::rand_hlasky(b->nuvnitr) + 1], false);
  return {};
}

ExclamationChoice on_order(world::TKQUnit& u, std::int32_t param, std::int32_t command) {
  if (!u.odhrace) return {};
  const bool no_task = u.ukol == nullptr;
  // A unit answers when it has no task, when its task has no other after it, or when ex_force is
  // given. The null test has to stand before u.ukol->dalsi.
  if (!((ready(u) && no_task) || no_task || u.ukol->dalsi == nullptr || param == ex_force)) return {};
  // The command is a character code; one not listed here, 0 included, gives the general answer 6.
  switch (char(command)) {
    case '*': case 'A': case 'p': case '|': return say(9, &u, true);
    case 'B': return say(10, &u, false);
    case 'M': case 'a': return say(7, &u, false);
    case 'T': return say(13, &u, false);
    case 'i': return say(12, &u, false);
    case 'l': return say(11, &u, false);
    default: return say(6, &u, false);
  }
}

ExclamationChoice on_completed(world::TKQUnit& u, std::int32_t param) {
  switch (param) {
    // The draw is made only for a unit without a task.
    case ex_generic: return u.ukol == nullptr && chance(30) ? say(16, &u, false) : ExclamationChoice{};
    case ex_ApemanTamed: return say(24, &u, true);
    case ex_TigerTamed: return say(26, &u, true);
    case ex_MastodontTamed: return say(25, &u, true);
    case ex_BuildingCaptured: return say(28, &u, true);
    case ex_VehicleCaptured: return say(27, &u, true);
    case ex_BuildingComplete: case ex_UpgradeComplete: return say(20, &u, true);
    case ex_ResearchComplete: return say(23, &u, true);
    case ex_VehicleConstructed: return say(21, &u, true);
    case ex_HealingComplete: return say(22, &u, true);
    case ex_EnteringVehicle: return say(18, &u, false);
    case ex_MovementCompleted: return chance(30) ? say(17, &u, false) : ExclamationChoice{};
    default: return {};
  }
}

ExclamationChoice on_combat(world::TKQUnit& u) {
  const world::TKQHuman* h = world::as_human(&u);
  if (h == nullptr) return {};
  switch (h->povolani) {
    case 1: return say(30, &u, true);
    case 5: return say(31, &u, true);
    case 8: return say(33, &u, true);
    case 9: return say(32, &u, true);
    default: return say(29, &u, true);
  }
}

ExclamationChoice on_skill(world::TKQUnit& u, std::int32_t param) {
  if (world::as_human(&u) == nullptr) return {};
  switch (param) {
    case ex_combat: return say(44, &u, true);
    case ex_engineering: return say(46, &u, true);
    case ex_mechanical: return say(45, &u, true);
    case ex_scientistical: return say(47, &u, true);
    default: return {};
  }
}

ExclamationChoice on_discovery(world::TKQUnit& u, std::int32_t param) {
  switch (param) {
    case ex_oil: return say(41, &u, true);
    case ex_veverovo: return say(40, &u, true);
    case ex_crate: return say(39, &u, true);
    case ex_enemy: return say(43, &u, true);
    case ex_new_character: return say(42, &u, true);
    default: return {};
  }
}

ExclamationChoice on_attack(world::TKQUnit& u, std::int32_t param) {
  // Stands before the test for a person, so a vehicle can report an attack too, through its
  // driver; the remarks on hits are for persons alone.
  if (param == ex_generic) return say(34, &u, true);
  if (world::as_human(&u) == nullptr) return {};
  switch (param) {
    case ex_hit: return say(35, &u, true);
    case ex_hit75: return say(36, &u, true);
    case ex_hit50: return say(37, &u, true);
    default: return {};
  }
}

// Time-gated remarks: forced, or on the ticks where (tick + step x unit
// number) is a multiple of `period`, with the chance.
bool due(bool force, const world::TKQUnit& u, std::int32_t step, std::int32_t period, std::int32_t percent) {
  // The unit number spreads the units over the period: with step 34 and period 350, unit 1 is
  // tested on ticks 316 and 666, unit 2 on 282 and 632. When forced, no draw is made.
  return force || ((simulation::tick + step * u.cislo) % period == 0 && chance(percent));
}

ExclamationChoice on_others(world::TKQUnit& u, std::int32_t param, bool force) {
  switch (param) {
    // Step 34 is one less than the period 35, so unit 3 has its turn on ticks 3, 38 and 73.
    case ex_cannot_exit_building: return due(force, u, 34, 35, 10) ? say(48, &u, true) : ExclamationChoice{};
    case ex_deposit_destroyed: return say(49, &u, true);
    case ex_deposit_contaminated: return due(force, u, 1, 140, 40) ? say(50, &u, true) : ExclamationChoice{};
    case ex_fuel_low_warning: return due(force, u, 34, 350, 40) ? say(51, &u, true) : ExclamationChoice{};
    case ex_out_of_fuel: return due(force, u, 34, 350, 40) ? say(52, &u, true) : ExclamationChoice{};
    case ex_idle: return due(force, u, 34, 525, 2) ? say(38, &u, false) : ExclamationChoice{};
    case ex_upon_arrival: return say(53, &u, true);
    default: return {};
  }
}

// Null for a type outside the table, which callers take as no remark.
const world::tExclamation* exclamation(std::int32_t type) {
  return type >= 1 && type <= world::maxexclamations ? &world::defExclamations[type] : nullptr;
}

// The caption of a remark on screen, as a spoken line's.
void show_caption(const world::TKQHuman& person, std::int32_t id, const std::u16string& text) {
  std::u16string caption = text;
  world::nahrad_zavorky_mezerou(caption);
  // Exclamation shows a caption only while this is -1, so a remark does not replace a title that
  // is still up.
  world::last_title_ident = id;
  world::last_title_radio = false;
  world::last_title_unit = person.cislo;
  world::last_title = foundation::utf16_to_cp1252(caption);
}

}  // namespace

bool exclamations_allowed() {
  if (world::loading || world::edit_mode) return false;
  // SpecEnableExclamations lifts this ban but not the next one, which has no exception.
  if (world::DisableExclamations && !world::SpecEnableExclamations) return false;
  if (world::VelmDisableExclamations) return false;
  if (!world::ExclamationsInVideo && (world::stop_talking || world::ingame_video)) return false;
  // Ticks 0 to 9 of a game stay silent.
  return simulation::tick >= 10;
}

ExclamationChoice ChooseExclamation(std::int32_t action, world::TKQUnit& u, std::int32_t param, bool force,
                                    std::int32_t command) {
  const bool r = ready(u);
  const bool person = world::as_human(&u) != nullptr;
  switch (action) {
    case at_SelectUnit: return r ? on_select(u) : ExclamationChoice{};
    // Orders skip the readiness test that the other actions make here; an attack skips it only
    // when forced.
    case at_Order: return on_order(u, param, command);
    case at_Order_completed: return r ? on_completed(u, param) : ExclamationChoice{};
    case at_Order_move_in_group: return r ? say(8, &u, false) : ExclamationChoice{};
    case at_in_combat: return r && person ? on_combat(u) : ExclamationChoice{};
    case at_skill_up: return r ? on_skill(u, param) : ExclamationChoice{};
    case at_discovery: return r ? on_discovery(u, param) : ExclamationChoice{};
    case at_under_attack: return r || force ? on_attack(u, param) : ExclamationChoice{};
    case at_imposible_order:
      // Unit 5 gets its chance on ticks 25, 55 and 85, and then speaks about half the time, so
      // repeated bad orders do not bring a remark each time.
      if (r && u.odhrace && (simulation::tick + u.cislo) % 30 == 0 && chance(50)) return say(15, &u, false);
      return {};
    case at_others: return r ? on_others(u, param, force) : ExclamationChoice{};
    default: return {};
  }
}

void ProcessExclamation(std::int32_t action, world::TKQUnit* unit, std::int32_t param, bool force,
                        std::int32_t command) {
  if (unit == nullptr || !exclamations_allowed()) return;
  if (const world::TKQHuman* h = world::as_human(unit)) {
    const std::uint8_t ct = world::get_class_type(*h);
    if (ct < 1 || ct > 6) return;
    // A person still speaking is not interrupted, except by the remark on an impossible order; Say
    // then stops the earlier sound.
    if (action != at_imposible_order && Sound && h->zvuk != 0 && Sound->Playing(h->zvuk)) return;
  }
  const ExclamationChoice c = ChooseExclamation(action, *unit, param, force, command);
  if (c.type != 0) Exclamation(c.type, c.speaker, c.commanders);
}

void Exclamation(std::int32_t type, world::TKQUnit* unit, bool commanders) {
  if (world::TKQVehicle* v = world::as_vehicle(unit))
    unit = v->driver != nullptr ? v->driver : static_cast<world::TKQUnit*>(v->Remote_driver);
  world::TKQHuman* h = world::as_human(unit);
  if (h == nullptr) return;
  if ((h->Voice == kCommanderVoice1 || h->Voice == kCommanderVoice2) && !commanders) return;
  // May change type, which is passed by reference, when the table points to another remark. The
  // lookup below has to come after it to get the flags of the remark really spoken.
  const std::string ident = GetExclamationIdent(type, h->Voice, GetHeroNameOverride(*h));
  const world::tExclamation* e = exclamation(type);
  if (e == nullptr) return;
  // A person of side 0 or of a side other than the player's speaks only remarks marked Enemy.
  if ((h->strana == 0 || h->strana != world::ktery_hrac) && !e->Enemy) return;
  if (ident.empty()) return;
  const std::string key = "EX_" + ident;
  const std::u16string text = world::GetExclamationText(key);
  // The caption needs both the remark's Display flag and a free title; the sound plays in either
  // case.
  Say(h, key, text, e->Display && world::last_title_ident == -1);
  if (!text.empty() && e->Log) foundation::ConsoleAddLine(std::string(h->jmeno.view()) + ": " + foundation::utf16_to_cp1252(text));
}

std::int32_t GetProbNumber(std::int32_t type) {
  const world::tExclamation* e = exclamation(type);
  if (e == nullptr) return 0;
  // Picks the recorded variant, the first being the likeliest. Two variants share the draws 67 to
  // 33; three or more share them 50, 33 and 17, so a draw of 82 gives 2 and 83 gives 3. A single
  // variant costs no draw.
  switch (e->ProbsCount) {
    case 0: return 0;
    case 1: return 1;
    case 2: return foundation::rand_hlasky(100) < 67 ? 1 : 2;
    default: {
      const std::int32_t r = foundation::rand_hlasky(100);
      return r < 50 ? 1 : r < 83 ? 2 : 3;
    }
  }
}

std::string GetHeroName(std::uint8_t voice) {
  // Bounded by the table's size as well as its count; the first entry for the voice wins.
  for (std::int32_t v = 1; v <= world::defVoicesCount && v <= world::maxvoices; ++v)
    if (world::defvoices[v].Hero == voice) return std::string(world::defvoices[v].Name.view());
  return {};
}

std::string GetHeroNameOverride(const world::TKQHuman& person) {
  // Classes are numbered from 1, so other values are refused before the table is read.
  if (person.povolani < 1 || person.povolani > world::nclasses) return {};
  return world::defhumans.classes[person.povolani].customsound;
}

std::string GetExclamationIdent(std::int32_t& type, std::uint8_t voice, const std::string& name_override) {
  const std::string name = name_override.empty() ? GetHeroName(voice) : name_override;
  if (name.empty()) return {};
  std::int32_t variant = GetProbNumber(type);
  // A type outside the table also gives 0, so it never gets as far as indexing defExclamations.
  if (variant == 0) return {};
  for (std::int32_t i = 1; i <= world::maxprobitems; ++i) {
    const world::tProbItem& it = world::defExclamations[type].Prob[variant][i];
    // The first row for this voice settles the result; without one the remark stays silent.
    if (it.Hero != voice) continue;
    // A row with a Voice sends the speaker to another remark type, for which a new variant is
    // drawn.
    if (it.Voice != 0) {
      if (it.Voice < 1 || it.Voice > world::defExclamationsCount) return {};
      type = it.Voice;
      variant = GetProbNumber(type);
      // Only one step is followed: if the same row of the new remark points on again, nothing is
      // said. This rules out endless loops.
      if (variant == 0 || world::defExclamations[type].Prob[variant][i].Voice != 0) return {};
    }
    // Remark "Yes", name "Bob" and variant 2 make "Yes-Bob-2".
    return std::string(world::defExclamations[type].Name.view()) + "-" + name + "-" + std::to_string(variant);
  }
  return {};
}

std::string GetWaveName(const std::string& ident) {
  std::string name;
  for (const char* folder : {"AM\\Exclamations\\", "RU\\Exclamations\\", "Nature\\"}) {
    name = folder + ident;
    if (GetSndExists2(name)) return name;
  }
  // Found nowhere, the name still gets a folder, and Say finds out that there is no such file.
  return "Nature\\" + ident;
}

void Say(world::TKQUnit* unit, const std::string& ident, const std::u16string& caption, bool show_face) {
  world::TKQHuman* h = world::as_human(unit);
  if (world::stop_talking || h == nullptr || !Sound) return;
  // One person has one voice: the line still playing is stopped before the new one starts.
  if (h->zvuk != 0 && Sound->Playing(h->zvuk)) Sound->Stop(h->zvuk);
  const char* folder = h->narod == 1 || h->narod == 2 ? "AM\\Exclamations\\"
                       : h->narod == 3                ? "RU\\Exclamations\\"
                                                      : "Nature\\";
  std::string name = folder + ident;
  // The folder of the speaker's own nation comes first; the others are tried only when it lacks
  // the sound.
  if (!GetSndExists2(name)) name = GetWaveName(ident);
  std::int32_t id;
  // Without a recording a simulated sound takes its place, its length growing with the caption: 20
  // characters give 70 * 20 + 1000 = 2400. The player's own people are played without a position
  // at speech volume, others from their place on the map at effects volume.
  if (name == "?" || !foundation::DoesSoundPakFileExist(name + ".wav"))
    id = Sound->SimulateSound(std::int32_t(70 * caption.size() + 1000));
  else if (h->strana == world::ktery_hrac)
    id = Sound->Play(name + ".wav", false, VolumeSpeech, false);
  else
    id = Sound->PlayXY(name + ".wav", h->draw_x / 10, h->draw_y / 10, false, VolumeEffects, false);
  // Kept on the person so that later calls can tell whether this line is still playing, and stop
  // it.
  h->zvuk = id;
  if (show_face) show_caption(*h, id, caption);
}

}  // namespace media

/*
 * Renders script values as text for the debug log, reads and changes the fog settings, plays
 * sounds at hexes, forwards Lua commands and answers option queries. The fog routines compare
 * first and return early when nothing changes; otherwise they update the world state and then
 * renew what is displayed. Requests for sound and Lua go through the game view. Some slots are
 * deliberately empty and let the script run on, while the obsolete music slots raise a runtime
 * error on the calling thread.
 */
#include "script/velmfce_media.h"

#include "foundation/decimalpoint.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "script/velmfunctions.h"
#include "world/fog_display.h"
#include "world/hexgeom.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/usight.h"
#include "world/uview.h"

namespace script {

namespace {

// Appends to one shared string and calls itself for list items, so nested lists come out in nested
// brackets, such as [1,[2,"a"],---]. Text inside strings is not escaped.
void append_debug_text(const tvalue& v, std::string& out) {
  switch (v.typ) {
    case vk_none: out += "---"; break;
    case vk_int: out += std::to_string(v.intval); break;
    case vk_real: out += foundation::FloatToStr_DOT(v.realval); break;
    case vk_addr:
      switch (v.addrtype) {
        case as_kqvar: out += "KQ"; break;
        case as_global: out += "GLOBAL"; break;
        case as_export: out += "EXPORT"; break;
        case as_module: out += "MODULE"; break;
        default:
          // A negative type outside the named cases returns at once, so no address follows the
          // question marks. Other unnamed types print as an index: type 12 with address 7 would
          // read VAR[12] 7.
          if (v.addrtype < 0) {
            out += "???";
            return;
          }
          out += "VAR[" + std::to_string(v.addrtype) + "]";
          break;
      }
      out += " " + std::to_string(v.addrval);
      break;
    case vk_string: out += '"' + mystrtostr(v.stringval) + '"'; break;
    case vk_list:
      out += '[';
      for (const tlist* p = v.listval; p != nullptr; p = p->next) {
        // Comparing with the head puts a comma before each item but the first; an empty list
        // prints as [].
        if (p != v.listval) out += ',';
        append_debug_text(p->value, out);
      }
      out += ']';
      break;
    default: out += "???"; break;
  }
}

// Guards the index into side_fog and is also applied to the fog value, so 0 is refused for both.
bool fog_side_ok(std::int32_t side) { return side >= 1 && side <= 8; }

// The displayed fog renewed after a change of who sees what.
void renew_fog_display() {
  simulation::fogobj_reset_all();
  simulation::zmena_zobr_fogu();
  simulation::fog_trava_reset();
}

void GetSideFog(tvalue& r, tvelm_args& a) { set_int(r, fog_side_ok(a.i[0]) ? world::side_fog[a.i[0]] : 0); }

void ChangeSideFog(tvalue&, tvelm_args& a) {
  const std::int32_t side = a.i[0], fog = a.i[1];
  // Setting the fog a side already has stops here and spares the resets below.
  if (!fog_side_ok(side) || !fog_side_ok(fog) || world::side_fog[side] == fog) return;
  world::side_fog[side] = fog;
  // Only a change to the player's own side alters what is on screen. ktery_fog must be set before
  // the display is renewed, and the selection is dropped because the visible units may differ.
  if (side == world::ktery_hrac) {
    world::ktery_fog = std::uint8_t(fog);
    renew_fog_display();
    world::view().deselect_all();
    world::jednotky_zmeneny = true;
  }
  // Done for every accepted change, also for sides other than the player's.
  simulation::reset_LOS();
}

void FogOff(tvalue&, tvelm_args& a) {
  // Any nonzero argument selects kind 2 and zero selects kind 0; this routine never sets kind 1.
  const std::uint8_t kind = a.i[0] != 0 ? 2 : 0;
  if (world::druh_fogu == kind) return;
  world::druh_fogu = kind;
  renew_fog_display();
  world::jednotky_zmeneny = true;
  world::info_zmeneno = true;
}

std::int32_t play_at_hex(std::int32_t x, std::int32_t y, const std::string& sound, bool loop) {
  world::GameView& view = world::view();
  // The lookup works on a copy, so the caller's text stays as it was. The extension is added only
  // after it.
  std::string name = sound;
  view.GetSndExists2(name);
  // A hex off the map does not silence the sound: it is still played, with this fixed position in
  // place of the hex's own.
  std::int32_t px = -100, py = -100;
  if (world::valid_hex(x, y)) world::hex_coordinates(x, y, px, py);
  return view.prehrej_demo_zvuk(name + ".wav", px, py, loop);
}

void obsolete(const char* name) {
  runtime_error(akt_thread, std::string(name) + ": obsolete VELM function not supported.");
}

void ToLua(tvalue& r, tvelm_args& a) {
  std::string& command = a.s[0];
  // Longer commands are cut off and still sent, so their tail is lost without notice. The true
  // below says nothing about whether Lua succeeded.
  if (command.size() > kToLuaMaxLength) command.resize(kToLuaMaxLength);
  world::view().ToLua(command);
  set_bool(r, true);
}

void DebugLog(tvalue&, tvelm_args& a) { foundation::DebugLog(foundation::LOG_VELM, debug_text(*a.v[0])); }

// An index outside the 60 parameters answers 0.
void GetMultiplayerSetting(tvalue& r, tvelm_args& a) {
  const std::int32_t index = a.i[0];
  set_int(r, index >= 0 && index <= 59 ? world::MultiDef.MapParams[index] : 0);
}

}  // namespace

std::string debug_text(const tvalue& value) {
  std::string out;
  append_debug_text(value, out);
  return out;
}

void register_media_builtins() {
  set_velm_routine(342, GetSideFog);
  set_velm_routine(343, ChangeSideFog);
  set_velm_routine(344, FogOff);
  set_velm_routine(359, DebugLog);
  // Empty routines keep their slots filled: the call has no effect and, unlike the obsolete ones,
  // raises no error.
  set_velm_routine(360, [](tvalue&, tvelm_args&) {});  // DebugLogAll
  set_velm_routine(361, [](tvalue&, tvelm_args&) {});  // MultiplayerCRC
  set_velm_routine(362, [](tvalue& r, tvelm_args&) { set_int(r, foundation::OptGamma); });
  set_velm_routine(363, [](tvalue&, tvelm_args&) {});  // SetGraphicsGamma
  set_velm_routine(364, [](tvalue& r, tvelm_args&) { set_int(r, foundation::OptBrightness); });
  set_velm_routine(365, [](tvalue&, tvelm_args&) {});  // SetGraphicsBrightness
  // The number returned for the sound is dropped here. Slot 557 passes it back for its looping
  // sound, and slot 558 takes such an integer for StopSound.
  set_velm_routine(366, [](tvalue&, tvelm_args& a) { play_at_hex(a.i[0], a.i[1], a.s[2], false); });
  set_velm_routine(367, [](tvalue&, tvelm_args&) { obsolete("StopMusic"); });
  set_velm_routine(368, [](tvalue&, tvelm_args&) { obsolete("PlayMusic"); });
  set_velm_routine(369, [](tvalue&, tvelm_args&) { obsolete("PlayMusicNoLoop"); });
  set_velm_routine(370, [](tvalue&, tvelm_args&) { obsolete("AddMusic"); });
  set_velm_routine(371, [](tvalue&, tvelm_args&) { obsolete("InsertMusic"); });
  set_velm_routine(372, [](tvalue& r, tvelm_args&) { set_bool(r, world::view().MusicIsPlaying()); });
  set_velm_routine(426, GetMultiplayerSetting);
  set_velm_routine(557, [](tvalue& r, tvelm_args& a) { set_int(r, play_at_hex(a.i[0], a.i[1], a.s[2], true)); });
  set_velm_routine(558, [](tvalue&, tvelm_args& a) { world::view().StopSound(a.i[0]); });
  set_velm_routine(559, ToLua);
}

}  // namespace script

/*
 * Turns the stored objectives into the lines shown, and puts hints with time left on their screen
 * lines. MissionObjectives is derived: a change to MissionObjectivesSource shows after the next
 * rebuild.
 */
#include "script/velmobjectives.h"

#include "foundation/plang.h"
#include "foundation/text.h"
#include "script/velmfunctions.h"
#include "world/udatstr_globals.h"

namespace script {

std::vector<tobjective_params> MissionObjectivesSource;
std::vector<std::u16string> MissionObjectives;

void create_mission_objectives() {
  MissionObjectivesSource.clear();
  MissionObjectives.clear();
}

void free_mission_objectives() {
  MissionObjectivesSource.clear();
  MissionObjectives.clear();
}

void rebuild_mission_objectives() {
  MissionObjectives.clear();
  std::int32_t last = 0;
  for (tobjective_params& o : MissionObjectivesSource) {
    // Source order is kept, not sorted, so kinds 1, 1, 2, 1 give three headings.
    if (o.typ != last) {
      const std::int32_t title = o.typ == 1 ? 625 : o.typ == 2 ? 627 : o.typ == 3 ? 626 : 0;
      if (title != 0) MissionObjectives.push_back(u"T" + foundation::LangGetString(title));
      last = o.typ;
    }
    MissionObjectives.push_back(std::u16string(1, char16_t(std::uint8_t(o.state))) +
                                foundation::cp1252_to_utf16(o.text));
    if (o.state == 'N') o.state = 'O';
  }
}

void hint_tick() {
  for (std::int32_t i = 1; i <= 4; ++i) {
    thintik& h = hintiky[i];
    world::tvypis& line = world::rumvypis[i];
    // A hint with t = 2 shows for two ticks and is hidden on the third.
    if (h.t > 0) {
      --h.t;
      line.v = true;
      line.t = u"^FFFFFF" + foundation::cp1252_to_utf16(h.s);
    } else {
      line.v = false;
    }
  }
}

}  // namespace script

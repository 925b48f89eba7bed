/*
 * Writes the state of the script machine as the text of one Lua call and runs it when a script
 * asks for it. Each section function walks live script or world globals, collects its items as
 * table text and wraps them with their count or limits; VelmDumpText joins the sections.
 * VelmValueText and VelmTriggerLine format single values and triggers for them. Nothing is cached,
 * so each dump shows the state at the moment of the call.
 */
#include "frontend/svelmdump.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/decimalpoint.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "frontend/slua.h"
#include "script/velm_events.h"
#include "script/velmdatstr.h"
#include "script/velmidents.h"
#include "script/velmvalue.h"
#include "script/velmvariables.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

namespace frontend {

namespace {

constexpr std::int32_t kDumpSides = 9;
constexpr std::int32_t kArtifactSlots = 15;

std::string scope_text(std::int8_t scope) {
  switch (scope) {
    case script::as_kqvar: return "KQ";
    case script::as_global: return "GLOBAL";
    case script::as_export: return "EXPORT";
    case script::as_module: return "MODULE";
    case script::as_stack: return "STACK";
    default: return "VAR[" + std::to_string(scope) + "]";
  }
}

// NAME=<text>,VALUE=<text>, of one variable.
std::string name_value(std::string_view name, std::string_view value) {
  std::string s;
  foundation::LUASTR_Add(s, "NAME", foundation::cp1252_to_utf16(name), true);
  foundation::LUASTR_Add(s, "VALUE", foundation::cp1252_to_utf16(value), true);
  return s;
}

// COUNT=<count>,ITEMS={<items>},
std::string counted(std::int32_t count, std::string_view items) {
  std::string s;
  foundation::LUASTR_Add(s, "COUNT", count);
  foundation::LUASTR_TABLE_ADD(s, "ITEMS", items);
  return s;
}

// The first `count` variables of the scope with the cells of the area.
std::string area_section(const script::trange* range, const script::tvalue* area, std::int32_t count) {
  std::string items;
  // i is both the number of variables seen and the cell index, so the walk must visit the
  // variables in slot order. Without an area, or past its last cell, variables are left out, while
  // COUNT still reports the size passed in.
  std::int32_t i = 0;
  script::for_each_variable(range, [&](const script::tident& id) {
    if (i >= count || area == nullptr) return;
    foundation::LUASTR_ARRAY_ADD(items, i, "{" + name_value(id.name, VelmValueText(area[i])) + "}");
    ++i;
  });
  return counted(count, items);
}

std::string builtin_section() {
  std::string items;
  for (std::int32_t n = 1; n <= script::kVelmVariableCount; ++n) {
    // Variables are numbered from 1 but the name table and the array index start at 0, hence the n
    // - 1 below: variable 1 has its name in entry 0 and becomes item [1].
    const std::string value = script::to_string(script::read_velm_variable(n));
    foundation::LUASTR_ARRAY_ADD(items, n - 1,
                                 "{" + name_value(script::velm_var_table[std::size_t(n - 1)].name, value) + "}");
  }
  script::finalize_var(script::result_value);
  return counted(script::kVelmVariableCount, items);
}

std::string line_literal(const script::ttrigger& t) {
  return TLUA::SafeString_UTF8(foundation::cp1252_to_utf16(VelmTriggerLine(t)));
}

std::string trigger_section() {
  std::string items;
  std::int32_t n = 0;
  // n numbers the items and ends as the count, so the list is walked once.
  for (const script::ttrigger* t = script::triggers; t != nullptr; t = t->next)
    foundation::LUASTR_ARRAY_ADD(items, n++, line_literal(*t));
  return counted(n, items);
}

std::string event_section() {
  std::string items;
  // Events without a handler are skipped but keep their number: event 5 is passed as index 4 and
  // becomes [5] even when events 1 to 4 are absent. COUNT is therefore the number of events, not
  // of lines.
  for (std::int32_t e = 1; e <= script::velm_event_count; ++e)
    if (const script::ttrigger* t = script::event_triggers[e]) foundation::LUASTR_ARRAY_ADD(items, e - 1, line_literal(*t));
  return counted(script::velm_event_count, items);
}

std::string artifact_section() {
  std::string sides;
  for (std::int32_t side = 0; side < kDumpSides; ++side) {
    std::string slots;
    // Slots are numbered from 1; entry 0 of a side is not read.
    for (std::int32_t k = 1; k <= kArtifactSlots; ++k) {
      const world::tartuse& a = world::artifact_use[side][k];
      if (a.state == 0 && a.lab == 0) continue;
      std::string entry;
      foundation::LUASTR_Add(entry, "STATE", std::int32_t(a.state));
      foundation::LUASTR_Add(entry, "LAB", std::int32_t(a.lab));
      // The key is written out because unused slots leave gaps: slot 4 with state 1 and laboratory
      // 0 becomes [4]={STATE=1,LAB=0,},.
      slots += "[" + std::to_string(k) + "]={" + entry + "},";
    }
    // A side without used slots still gets an empty table, so a reader can index every side up to
    // MAXSIDES.
    foundation::LUASTR_ARRAY_ADD(sides, side, "{" + slots + "}");
  }
  std::string s;
  foundation::LUASTR_Add(s, "MAXSIDES", kDumpSides);
  foundation::LUASTR_Add(s, "MAXARTICONS", kArtifactSlots);
  foundation::LUASTR_TABLE_ADD(s, "ITEMS", sides);
  return s;
}

// KQ_DEBUG_VELM(): no arguments, no result.
int kq_debug_velm(lua_State*) {
  if (LUAScript) LUAScript->ToLua(VelmDumpText(), "KQ_DEBUG_VELM");
  return 0;
}

}  // namespace

std::string VelmValueText(const script::tvalue& v) {
  switch (v.typ) {
    case script::vk_none: return "---";
    case script::vk_int: return std::to_string(v.intval);
    case script::vk_real: return foundation::FloatToStr(v.realval);
    case script::vk_addr: return scope_text(v.addrtype) + " " + std::to_string(v.addrval);
    case script::vk_string: return "\"" + script::mystrtostr(v.stringval) + "\"";
    case script::vk_list: {
      std::string s = "[";
      std::int32_t n = 0;
      // The walk ends at the count or at the end of the chain, whichever comes first. Items are
      // formatted recursively, so a list holding 3 and the list of 1 and 2 reads [3,[1,2]].
      for (const script::tlist* l = v.listval; l != nullptr && n < v.listcount; l = l->next, ++n) {
        if (n > 0) s += ",";
        s += VelmValueText(l->value);
      }
      return s + "]";
    }
    default: return "???";
  }
}

std::string VelmTriggerLine(const script::ttrigger& t) {
  // The starting block is recognised by its address, so callers must pass the trigger itself; a
  // copy would be shown as an ordinary one.
  const bool starting = &t == script::startingblock;
  std::string line = starting ? "S" : t.enabled ? "+" : "-";
  std::string mark = starting || t.mark == 0 ? std::string() : "[" + std::to_string(t.mark) + "]";
  // Mark 7 becomes "  [7]" and an empty mark five blanks, which keeps the columns aligned. A
  // longer mark such as [1234] is kept whole and widens the line.
  if (mark.size() < 5) mark.insert(0, 5 - mark.size(), ' ');
  return line + mark + "  ";
}

std::string VelmDumpText() {
  std::string s;
  foundation::LUASTR_TABLE_ADD(s, "EXPORTS", area_section(script::export_range, script::expvars, script::nexp));
  foundation::LUASTR_TABLE_ADD(s, "LOCAL", area_section(script::local_range, script::locvars, script::nloc));
  foundation::LUASTR_TABLE_ADD(s, "VARS", builtin_section());
  foundation::LUASTR_TABLE_ADD(s, "TRIGGERS", trigger_section());
  foundation::LUASTR_TABLE_ADD(s, "EVENT", event_section());
  foundation::LUASTR_TABLE_ADD(s, "ARTIFACT", artifact_section());
  // The last section leaves a comma before the closing brace, which Lua accepts in a table
  // constructor.
  return "FROMKQ_DEBUG_VELM({" + s + "})";
}

void SVelmDumpRegister() {
  // Without a Lua state nothing is registered, so the script host has to exist before this is
  // called.
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_DEBUG_VELM", kq_debug_velm);
}

}  // namespace frontend

/*
 * Converts between the interpreter's tvalue cells and the ScriptValue form, and holds the results
 * kept in that form. Both directions recurse through nested lists, and the list versions add or
 * strip one outer level around the same two converters. Text is cp1252 in the cells and UTF-16
 * here.
 */
#include "world/velmresults.h"

#include "foundation/text.h"

namespace script {

ScriptList VELMMissionResult;
std::vector<ScriptValue> VELMGainedMedals;
std::vector<ScriptValue> VELMMissingMedals;
ScriptList VELMDisplayStrings;
ScriptList VELMDebugStrings;
std::int32_t SetNextMission_answer = 0;
bool SetNextMissionUsed = false;

namespace {

std::u16string decimal(std::int32_t n) { return foundation::cp1252_to_utf16(std::to_string(n)); }

}  // namespace

ScriptValue to_script_value(const tvalue& v) {
  ScriptValue s;
  s.kind = v.typ;
  // For a string this is its length and for a list its item count.
  s.number = to_int(v);
  if (v.typ == vk_real) s.real = v.realval;
  if (v.typ == vk_list) {
    for (const tlist* node = v.listval; node != nullptr; node = node->next) s.items.push_back(to_script_value(node->value));
    s.text.clear();
  } else {
    s.text = foundation::cp1252_to_utf16(to_string(v));
  }
  return s;
}

void from_script_value(const ScriptValue& s, tvalue& dest) {
  finalize_var(dest);
  std::uint8_t kind = s.kind;
  // Text "7" with number 7 gives an integer, while "07" with number 7 gives a string.
  if (kind == kind_auto) kind = s.text.empty() || s.text == decimal(s.number) ? vk_int : vk_string;
  switch (kind) {
    case vk_none: break;
    case vk_real: set_real(dest, s.real); break;
    case vk_string: set_string(dest, strtomystr(foundation::utf16_to_cp1252(s.text))); break;
    case vk_list: {
      empty_list(dest);
      tlist* cursor = nullptr;
      // One cell serves all the elements: the recursive call releases its old value, and the
      // append stores a copy.
      tvalue item;
      for (const ScriptValue& e : s.items) {
        from_script_value(e, item);
        add_item_at_end(dest, cursor, item);
      }
      finalize_var(item);
      break;
    }
    default: set_int(dest, s.number); break;
  }
}

ScriptList to_script_list(const tvalue& v) {
  if (v.typ == vk_none) return std::nullopt;
  if (v.typ != vk_list) return std::vector<ScriptValue>{to_script_value(v)};
  return std::move(to_script_value(v).items);
}

void from_script_list(const ScriptList& list, tvalue& dest) {
  finalize_var(dest);
  if (!list) return;
  ScriptValue s;
  s.kind = vk_list;
  s.items = *list;
  from_script_value(s, dest);
}

void set_mission_result(std::int32_t code, const std::u16string& text) {
  ScriptValue c{code, decimal(code)};
  c.kind = vk_int;
  ScriptValue t{0, text};
  // With kind_auto an empty text would read back as the integer 0.
  t.kind = vk_string;
  VELMMissionResult = std::vector<ScriptValue>{c, t};
}

void clear_mission_result() { VELMMissionResult.reset(); }

}  // namespace script

#include "script/velmidents.h"

#include "foundation/text.h"

namespace script {

trange* global_range = nullptr;
trange* export_range = nullptr;
trange* local_range = nullptr;

trange* new_range(std::int32_t typ, trange* overrange) {
  auto* r = new trange;
  r->typ = typ;
  r->overrange = overrange;
  if (overrange != nullptr) {
    r->level = overrange->level + 1;
    r->next = overrange->subranges;
    overrange->subranges = r;
  }
  return r;
}

tident* add_ident(trange* range, std::string_view name, std::int32_t typ) {
  auto* i = new tident;
  i->name = std::string(name.substr(0, kIdentNameLength));
  i->typ = typ;
  i->range = range;
  if (typ == ident_variable || typ == ident_reference) i->addr = ++range->nvars;
  tident** at = &range->idents;
  while (*at != nullptr) at = &(*at)->next;
  *at = i;
  return i;
}

tident* find_ident(tident* first, std::string_view name) {
  for (tident* i = first; i != nullptr; i = i->next)
    if (foundation::equals_nocase(i->name, name)) return i;
  return nullptr;
}

namespace {

void free_range(trange* r) {
  while (r != nullptr) {
    trange* next = r->next;
    free_range(r->subranges);
    while (r->idents != nullptr) {
      tident* i = r->idents;
      r->idents = i->next;
      delete i;
    }
    delete r;
    r = next;
  }
}

}  // namespace

void destroy_ranges() {
  free_range(global_range);
  global_range = export_range = local_range = nullptr;
}

void make_top_ranges() {
  destroy_ranges();
  global_range = new_range(range_global, nullptr);
  export_range = new_range(range_export, global_range);
  local_range = new_range(range_local, export_range);
}

}  // namespace script

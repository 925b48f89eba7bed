#include "world/udatstr.h"

#include "foundation/pdebug.h"
#include "foundation/serrorlog.h"
#include "foundation/urandom.h"

namespace world {

bool MultiCore = true;
TMultiDef MultiDef;

namespace {
std::uint32_t kqs_game_id() { return MultiDef.KQSGameID; }

void report_state(foundation::ErrorLogState& st) {
  st.MapName = MultiDef.MapName;
  st.ClanbaseUsed = MultiDef.ClanbaseUsed;
  st.MultiCore = MultiCore;
}
}  // namespace

void UDatStrInit() {
  // The shared generator from the clock, and every stream from it.
  foundation::Randomize();
  foundation::init_rand(foundation::RandSeed.load());
  MultiCore = true;
  MultiDef = TMultiDef{};
  foundation::SetKQSGameIDSource(&kqs_game_id);
  foundation::AddErrorLogStateSource(&report_state);
}

void UDatStrDone() {
  foundation::RemoveErrorLogStateSource(&report_state);
  foundation::SetKQSGameIDSource(nullptr);
}

}  // namespace world

#include "net/multi.h"

#include "foundation/serrorlog.h"
#include "foundation/text.h"
#include "net/clanbase.h"
#include "net/statistics.h"

namespace net {

std::unique_ptr<TMulti> Multi;
TWinsockAddr Multi_ServerToJoin;

namespace {

void report_state(foundation::ErrorLogState& st) {
  if (!Multi) return;
  st.GameState = static_cast<int>(Multi->GameState);
  st.ChatConnLost = Multi->ChatConnLost;
  st.IAMServer = Multi->IAMServer;
  st.Joined = Multi->FJoined;
  st.Loaded = Multi->Loaded;
  st.MapVersion = Multi->MapVersion;
  st.OffLine = Multi->OffLine;
  st.OnLine = Multi->OnLine;
  st.ServerLost = Multi->ServerLost;
  st.StatusText = foundation::cp1252_to_utf16(Multi->StatusText);
}

void report_to_ladder(int kind, const std::string& message) {
  std::string reply;
  ClanbaseSendWinLoose_KeepTrying(kind, false, false, reply, message);
}

void report_to_statistics(int kind, const std::string& message) { SendWinLose(kind, false, message); }

}  // namespace

const char* GameStateName(TGameState state) {
  switch (state) {
    case TGameState::Undef: return "Undef";
    case TGameState::ChatRoom: return "ChatRoom";
    case TGameState::PeopleRoom: return "PeopleRoom";
    case TGameState::Load: return "Load";
    case TGameState::Game: return "Game";
    case TGameState::NotConnected: return "NotConnected";
    case TGameState::FindServer: return "FindServer";
    case TGameState::MasterWait: return "MasterWait";
  }
  return "Undef";
}

void TMulti::DoneMulti() {
  OnLine = false;
  OffLine = true;
  FJoined = false;
  Loaded = false;
  IAMServer = false;
}

void MultiInit() {
  Multi = std::make_unique<TMulti>();
  foundation::AddErrorLogStateSource(&report_state);
  foundation::SetErrorLogReportHooks({&report_to_ladder, &report_to_statistics});
}

void MultiDone() {
  foundation::SetErrorLogReportHooks({});
  foundation::RemoveErrorLogStateSource(&report_state);
  Multi.reset();
}

}  // namespace net

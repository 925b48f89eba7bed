// Placeholder forms, the in-game menu and the menu's map start.
//
// A placeholder form (TFakeForm) is a 1 by 1 form that draws nothing and
// stands for a Lua window: the engine creates it (FakeForm_Create), tells
// Lua the id in the call that opens the window and runs it modally
// (FakeFormGD_ShowModal) until Lua closes it with a result (KQ_FORM_CLOSE,
// FakeFormGD_Close).  Ids are positions in FakeGDs; a freed form's entry is
// nil until every later entry is gone, so the ids of open forms stay valid.
#pragma once

#include "frontend/dxcontrols.h"
#include "frontend/gamescreen.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

class TFakeForm : public TDXForm {
 public:
  using TDXForm::TDXForm;
  // Sleeps 10 ms a frame while it waits.
  void Idle() override;
  void Paint() override {}
  // The modal run; FakeFormID is its own id again afterwards (nested forms
  // change it meanwhile).
  std::int32_t ShowModal() override;

  std::int32_t FFakeFormID = 0;
};

// The result of a placeholder form closed by FakeFormGD_CloseTop or
// FakeForms_Close.
inline constexpr std::int32_t kFakeFormCancelled = 486;

extern std::vector<TFakeForm*> FakeGDs;  // by id; nullptr once freed
extern std::int32_t FakeFormID;          // the form the next show, close or free refers to
extern std::int32_t FakeFormRes;         // the result of the last run

// A new placeholder form on the desktop; its id becomes FakeFormID.
std::int32_t FakeForm_Create();
// Frees the form at FakeFormID (nothing for an id outside the list or a
// freed one) and drops the nil entries at the end of the list.
void FakeForm_Free();
// Runs the form at FakeFormID modally, stores its result in FakeFormRes and
// frees it.
void FakeFormGD_ShowModal();
// Sets the result of the form at FakeFormID (ending its run at the next
// pass), then Lua runs "FROMKQ_CLOSEFORM_NORMAL(id)" for a normal close or
// "FROMKQ_CLOSEFORM(id)" otherwise; the call is made for any id.
void FakeFormGD_Close(std::int32_t result, bool normal_close);
// Closes the open form with the highest id with 486; false when none is open.
bool FakeFormGD_CloseTop();
// Closes every open form with 486 (Lua told for each) and empties the list;
// the forms are left hidden once their runs end.
void FakeForms_Close();

// The in-game menu: the game screen runs its command.
class TMenuFile {
 public:
  // 590 load, 591 save, 594 save and quit, 596 restart, 595 quick restart,
  // 592 leave to the menu, 593 quit the program, 597 back to the game.
  static constexpr std::array<std::int32_t, 8> TIDY = {590, 591, 594, 596, 595, 592, 593, 597};
  // The commands offered now, in table order: in multiplayer only the last
  // three, and quick restart only after a quick save.
  static std::vector<std::int32_t> EnabledCommands();
  // Shows the Lua menu behind a placeholder form; returns the chosen command.
  std::int32_t ShowModal();
};

extern TMenuFile MenuFile;

// Starts a map from the menu: the leave-game hook brings the menu back, the
// game screen loads the map and is shown.
void RunMap(TLoadMode mode, const std::string& map);
// Lua runs "FROMKQ_BACKTOMENU();".
void _LeaveGameHook();
// Deletes the save "___interrupt" left by an interrupted game; true when
// there was one.
bool Delete_Iterrupt_Save();

// Called when PANX is reset: the Steam first-frame call runs again and the
// video manager is cleared.
void CustomPANXReset();
// Installs CustomPANXReset and the game's Lua registration (module start);
// FakeFormsDone closes the placeholder forms and removes the hooks.
void PANX_KQStart();
void FakeFormsDone();

}  // namespace frontend

/*
 * Lets the engine block in a modal loop while Lua shows the actual window. A form is created, its
 * id goes into the Lua call, and the run lasts until a close call sets ModalResult; the result
 * comes back through FakeFormRes. Show, close and free all work on the shared FakeFormID, so it
 * has to point at the intended form first. The start-up and shut-down functions link this module's
 * reset into the PANX hook and take it out again.
 */
#include "frontend/fakeforms.h"

#include "foundation/global.h"
#include "frontend/gamescreen.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/mainwnd.h"
#include "frontend/slua.h"
#include "media/oalsound.h"
#include "media/ogl_video.h"
#include "platform/time.h"
#include "render/panx_desktop.h"
#include "saves/usavegame.h"
#include "world/udatstr_globals.h"

namespace frontend {

std::vector<TFakeForm*> FakeGDs;
std::int32_t FakeFormID = 0;
std::int32_t FakeFormRes = 0;
TMenuFile MenuFile;

namespace {

void to_lua(const std::string& text) {
  if (LUAScript) LUAScript->ToLua(text);
}

TFakeForm* form_at(std::int32_t id) {
  return id >= 0 && std::size_t(id) < FakeGDs.size() ? FakeGDs[std::size_t(id)] : nullptr;
}

}  // namespace

// ---- Placeholder forms ---------------------------------------------------------------------

void TFakeForm::Idle() { platform::sleep_ms(10); }

// Nested forms move FakeFormID, and FakeFormGD_ShowModal frees whatever it points at next, so the
// form's own id is put back before returning.
std::int32_t TFakeForm::ShowModal() {
  const std::int32_t result = TDXForm::ShowModal();
  FakeFormID = FFakeFormID;
  return result;
}

std::int32_t FakeForm_Create() {
  TFakeForm* form = DXCreate<TFakeForm>(Desktop, 1, 1, 0, 0);
  FakeGDs.push_back(form);
  FakeFormID = std::int32_t(FakeGDs.size()) - 1;
  form->FFakeFormID = FakeFormID;
  return FakeFormID;
}

void FakeForm_Free() {
  if (TFakeForm* form = form_at(FakeFormID)) {
    // The slot is cleared before Free, so a lookup made during destruction finds nothing. With
    // forms 0, 1 and 2 open, freeing 1 keeps three entries; freeing 2 then drops two, and the next
    // form gets id 1.
    FakeGDs[std::size_t(FakeFormID)] = nullptr;
    form->Free();
  }
  while (!FakeGDs.empty() && FakeGDs.back() == nullptr) FakeGDs.pop_back();
}

void FakeFormGD_ShowModal() {
  // With no form at the id, FakeFormRes keeps the value of an earlier run.
  if (TFakeForm* form = form_at(FakeFormID)) FakeFormRes = form->ShowModal();
  FakeForm_Free();
}

void FakeFormGD_Close(std::int32_t result, bool normal_close) {
  const std::int32_t id = FakeFormID;
  if (TFakeForm* form = form_at(id)) form->ModalResult = result;
  to_lua((normal_close ? "FROMKQ_CLOSEFORM_NORMAL(" : "FROMKQ_CLOSEFORM(") + std::to_string(id) + ")");
}

bool FakeFormGD_CloseTop() {
  for (std::size_t i = FakeGDs.size(); i-- > 0;) {
    if (FakeGDs[i] == nullptr) continue;
    FakeFormID = std::int32_t(i);
    FakeFormGD_Close(kFakeFormCancelled, false);
    return true;
  }
  return false;
}

void FakeForms_Close() {
  // Lua may open or close forms from the callbacks: walk a copy.
  const std::vector<TFakeForm*> forms = FakeGDs;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (forms[i] == nullptr) continue;
    to_lua("FROMKQ_CLOSEFORM(" + std::to_string(i) + ")");
    forms[i]->ModalResult = kFakeFormCancelled;
  }
  FakeGDs.clear();
}

// ---- In-game menu --------------------------------------------------------------------------

std::vector<std::int32_t> TMenuFile::EnabledCommands() {
  std::vector<std::int32_t> commands;
  for (std::size_t i = 0; i < TIDY.size(); ++i) {
    // The test goes by position, so reordering TIDY changes what a match offers; now 592, 593 and
    // 597 remain.
    if (world::Multiplayer && i < 5) continue;
    if (TIDY[i] == 595 && !saves::was_quicksaved) continue;
    commands.push_back(TIDY[i]);
  }
  return commands;
}

std::int32_t TMenuFile::ShowModal() {
  const std::vector<std::int32_t> commands = EnabledCommands();
  std::string buttons;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) buttons += ",";
    buttons += std::to_string(commands[i]);
  }
  const std::int32_t id = FakeForm_Create();
  // The form must exist before this call because its id is part of the text. In single player
  // without a quick save the list is 590,591,594,596,592,593,597 and COUNT is 7.
  to_lua("FROMKQ_SHOW_INGAME_MENU({BUTTONS={" + buttons + "},COUNT=" + std::to_string(commands.size()) +
         ",FORMID=" + std::to_string(id) + "})");
  FakeFormGD_ShowModal();
  return FakeFormRes;
}

// ---- Map start from the menu ---------------------------------------------------------------

bool Delete_Iterrupt_Save() { return saves::DeleteSaveGame("___interrupt"); }

void RunMap(TLoadMode mode, const std::string& map) {
  foundation::LeaveGameHook = &_LeaveGameHook;
  if (!GameScreen) return;
  GameScreen->GenericLoad(mode, map);
  GameScreen->Show();
}

void _LeaveGameHook() { to_lua("FROMKQ_BACKTOMENU();"); }

// ---- PANX start-up hooks -------------------------------------------------------------------

namespace {

void (*g_previous_reset)() = nullptr;

}  // namespace

void CustomPANXReset() {
  SteamFirstFrame = false;
  media::OGL_Video_Manager.Clear();
  media::OALSoundSystem.Clear();
  if (g_previous_reset) g_previous_reset();
}

void PANX_KQStart() {
  // A repeated call must not store this module's own function as the previous one, or
  // CustomPANXReset would call itself without end.
  if (render::CustomPANXReset != &CustomPANXReset) {
    g_previous_reset = render::CustomPANXReset;
    render::CustomPANXReset = &CustomPANXReset;
  }
  LUA_CustomRegister = &KQLUA_Register;
}

void FakeFormsDone() {
  FakeForms_Close();
  // The earlier hook returns only while ours is still installed; one set later by other code
  // stays.
  if (render::CustomPANXReset == &CustomPANXReset) render::CustomPANXReset = g_previous_reset;
  g_previous_reset = nullptr;
}

}  // namespace frontend

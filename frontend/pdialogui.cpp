/*
 * Puts questions and the mission objectives to the player through the Lua interface. Both windows
 * take the same path: the content is turned into the text of one Lua call, run_form creates a
 * form, sends the call with the form's id and blocks in the modal show, and the script's closing
 * call supplies the result. The answer lists are shared globals that InitDialogs replaces as a
 * whole.
 */
#include "frontend/pdialogui.h"

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/plang.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "frontend/dxcontrols.h"
#include "frontend/fakeforms.h"
#include "frontend/mainwnd.h"
#include "frontend/slua.h"
#include "platform/process.h"
#include "script/velm_events.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

#include <exception>

namespace frontend {

// Until the language texts are read.
std::vector<std::u16string> AnswerYesNo{u"Yes", u"No"}, AnswerOk{u"OK"}, AnswerOkGo{u"OK", u"Go"},
    AnswerCancel{u"Cancel"}, AnswerOkCancel{u"OK", u"Cancel"};

namespace {

// True while the lists hold texts. The built-in English ones count too, so the first InitDialogs
// clears them before it builds its own.
bool g_dialogs_built = true;

// A text that cannot be read becomes an empty string, so one failing number does not stop the
// building of the other lists.
std::u16string lang(std::int32_t n) {
  try {
    return foundation::LangGetString(n);
  } catch (const std::exception&) {
    return std::u16string();
  }
}

// The objectives window's answer that ends the mission.
constexpr std::int32_t kEndMission = 631;
constexpr std::size_t kObjectiveNameMax = 2000;

// Whether a placeholder form can be shown and closed by the scripts.
bool can_show() { return LUAScript && LUAScript->IsOpen() && Desktop; }

// Runs the call made for a new form, then the form modally; its result.
template <class Call>
std::int32_t run_form(const Call& call) {
  ShowSystemCursor(false);
  // The id must exist before the call text is built, because the script needs it to close the
  // right form. FakeFormID is set after the script has run, so the modal show starts with this
  // form's id.
  const std::int32_t id = FakeForm_Create();
  LUAScript->ToLua(call(id));
  FakeFormID = id;
  FakeFormGD_ShowModal();
  return FakeFormRes;
}

}  // namespace

void FreeDialogs() {
  if (!g_dialogs_built) return;
  for (auto* list : {&AnswerYesNo, &AnswerOk, &AnswerOkGo, &AnswerCancel, &AnswerOkCancel}) list->clear();
  g_dialogs_built = false;
}

void InitDialogs() {
  FreeDialogs();
  AnswerYesNo = {lang(483), lang(484)};
  AnswerOk = {lang(485)};
  AnswerOkGo = {lang(485), lang(487)};
  AnswerCancel = {lang(486)};
  AnswerOkCancel = {lang(485), lang(486)};
  g_dialogs_built = true;
}

std::u16string RemoveLine(const std::u16string& text) {
  return !text.empty() && text[0] == u'|' ? text.substr(1) : text;
}

std::string GameDialogCall(const std::u16string& question, const std::vector<std::u16string>& answers,
                           std::int32_t form) {
  std::string list;
  // The answers are indexed from 0 here, while the script reports its choice counted from 1;
  // GameDialog evens this out.
  for (std::size_t i = 0; i < answers.size(); ++i)
    foundation::LUASTR_ARRAY_ADD(list, std::int32_t(i), TLUA::SafeString_UTF8(RemoveLine(answers[i])));
  return "FROMKQ_SHOW_GAMEDIALOG({LIST={" + list + "},COUNT=" + std::to_string(answers.size()) +
         ",FORMID=" + std::to_string(form) + ",QUESTION=" + TLUA::SafeString_UTF8(question) + "});";
}

std::int32_t GameDialog(const std::u16string& question, const std::vector<std::u16string>& answers, bool) {
  if (answers.empty()) return 0;
  // Without the interface the question cannot be put: no answer.
  if (!can_show()) return -1;
  // The form's result 1 becomes answer 0 and 2 becomes 1. A result of 0 becomes -1, the same value
  // as for a question that could not be shown.
  return run_form([&](std::int32_t id) { return GameDialogCall(question, answers, id); }) - 1;
}

std::string MissionObjectivesList(const std::vector<std::u16string>& lines) {
  struct TMark {
    char16_t first;
    std::int32_t r, g, b, mode;
  };
  static constexpr TMark kMarks[] = {
      {u'T', 247, 255, 255, 1}, {u'N', 255, 229, 189, 2}, {u'O', 255, 183, 74, 3}, {u'X', 128, 6, 18, 4}};
  std::string list;
  // The colour is kept outside the loop and the mode inside it: after an "O" line an unmarked line
  // is again RGB(255,183,74), but with mode 0. An unmarked first line is black.
  std::int32_t r = 0, g = 0, b = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    std::int32_t mode = 0;
    for (const TMark& m : kMarks)
      if (!line.empty() && line[0] == m.first) {
        r = m.r, g = m.g, b = m.b, mode = m.mode;
      }
    // The first character is dropped whether or not it is a known mark, so a line of one character
    // gives an empty name.
    const std::u16string name = line.size() > 1 ? line.substr(1, kObjectiveNameMax) : std::u16string();
    const std::string colour =
        "RGB(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")";
    std::string e;
    foundation::LUASTR_Add(e, "NAME", name, true);
    e += "COLOUR=" + colour + ",";
    foundation::LUASTR_Add(e, "STRIKETHROUGH", mode == 4);
    foundation::LUASTR_Add(e, "MODE", mode);
    foundation::LUASTR_ARRAY_ADD(list, std::int32_t(i), "{" + e + "}");
  }
  return list;
}

void ShowMissionObjectives(const std::vector<std::u16string>& lines, std::int32_t) {
  // Set before the test for an interface, so it holds even when no window can be shown.
  foundation::MissObjEnabled = true;
  if (!can_show()) return;
  // Read once before the window opens: the script's ALLOW_END and the check of the result then
  // agree even if the global changes meanwhile.
  const bool allow_end = world::end_the_mission_allowed;
  const std::int32_t result = run_form([&](std::int32_t id) {
    return "FROMKQ_MISSIONOBJECTIVES_SHOW({LIST={" + MissionObjectivesList(lines) + "},COUNT=" +
           std::to_string(lines.size()) + ",FORMID=" + std::to_string(id) +
           ",ALLOW_END=" + (allow_end ? "true" : "false") + "})";
  });
  if (allow_end && result == kEndMission) script::VELM_event(script::SE_EndTheMissionRaised);
}

namespace {

void not_found_dialog(const std::string&) {
  // OK, or a dialog that could not be shown, goes on without the archive.
  if (GameDialog(lang(492), AnswerOkCancel) <= 0) return;
  // The new process has to be started first, since nothing after terminate_self runs in this one.
  platform::spawn_detached(platform::program_path(), {"skip"});
  platform::terminate_self(0);
}

// KQ_GAMEDIALOG_EXIT(result, form): the script closes its dialogue's form.
int kq_gamedialog_exit(lua_State* L) {
  // FakeFormGD_Close takes no form id, so the script's second argument goes into FakeFormID before
  // the call.
  FakeFormID = LUA_ToInt(L, 2);
  FakeFormGD_Close(LUA_ToInt(L, 1), true);
  return 0;
}

// KQ_ERROR(text): the text in a dialogue with OK.
int kq_error(lua_State* L) {
  const std::u16string text = foundation::utf8_to_utf16(LUA_ToANSIString(L, 1));
  GameDialog(text, AnswerOk);
  return 0;
}

}  // namespace

void SetNotFoundDialog() { foundation::NotFoundDialog = &not_found_dialog; }

void PDialogUIRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_GAMEDIALOG_EXIT", kq_gamedialog_exit);
  LUAScript->RegFunc("KQ_ERROR", kq_error);
}

}  // namespace frontend

/*
 * Pumps the window messages and drives the drawing of the main thread. A pass raises a stored
 * error text before any other work, so MsgLoop ends through that exception and the caller has to
 * handle it. Waiting messages come before drawing: a frame is tried only when the queue is empty.
 */
#include "frontend/msgloop.h"

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "foundation/serrorhelper.h"
#include "foundation/serrorlog.h"
#include "frontend/dxcontrols.h"
#include "frontend/mainwnd.h"
#include "frontend/wndmsg.h"
#include "platform/time.h"

namespace frontend {

void RaiseStoredThreadErrors() {
  struct Cell {
    const foundation::TSharedText* text;
    const char* prefix;
  };
  const Cell cells[] = {{&foundation::WndProcException, "WndProc: "},
                        {&foundation::ExtrnExceptionSound, "Sound thread error:  "},
                        {&foundation::ExtrnExceptionMasterServer, "MasterServer thread error:  "},
                        {&foundation::PSockException, "Multiplayer fatal error:  "}};
  // The table's order is the priority: the first cell with a text is thrown and the later ones are
  // not looked at in that pass.
  for (const Cell& c : cells) {
    if (c.text->empty()) continue;
    foundation::IgnoreNextErrorStack = true;
    throw foundation::Exception(c.prefix + c.text->get());
  }
}

void MsgLoop(TDXForm* form) {
  if (foundation::HlavniOknoHW == 0) {
    foundation::DebugLog(foundation::LOG_DX, "MsgLoop: no window");
    return;
  }
  while (form == nullptr || form->ModalResult == 0) {
    RaiseStoredThreadErrors();
    // Reached only when nothing was thrown, so errors raised later in the pass are recorded with
    // their stack again.
    foundation::IgnoreNextErrorStack = false;
    TMsg msg;
    if (!PeekWindowMessage(msg)) {
      bool drew = false;
      if (foundation::TUIDrawTickProc proc = foundation::UIDrawTickProc) drew = proc();
      if (drew) {
        IdleProc();
        if (form && form->InternalShowModalHook) form->InternalShowModalHook(form);
        if (UseAdditionalSleep && !TitlesRunning) platform::sleep_ms(1);
      } else {
        // No frame was drawn, so the loop waits for a message here instead of spinning.
        WaitWindowMessage(50);
      }
      continue;
    }
    TakeWindowMessage(msg);
    if (msg.message == WM_QUIT) break;
    if (!TranslateAccelerator(msg)) MainWndProc(msg.message, msg.wparam, msg.lparam);
  }
  foundation::DebugLog(foundation::LOG_DX, form ? "MsgLoop: modal form closed" : "MsgLoop: window closed");
}

}  // namespace frontend

// The main message loop.
#pragma once

namespace frontend {

class TDXForm;

// Runs the message loop until the form's ModalResult is set or, without a
// form, until the main window quits.  Each pass first raises on the main
// thread the first error text that the window procedure or a worker thread
// left in its cell (the window procedure's, the sound thread's, the
// master-server thread's, the sockets'), then either runs one frame
// (UIDrawTickProc, then IdleProc and the form's InternalShowModalHook) when
// no window message waits, or takes the next message and hands it to the
// accelerators and the window procedure.  It catches no exception.
// Without a window (the headless client) it returns at once.
void MsgLoop(TDXForm* form);

// The error cells' test of a pass: raises the first stored text with its
// prefix ("WndProc: ", "Sound thread error:  ", "MasterServer thread
// error:  ", "Multiplayer fatal error:  "), the error hook told to record
// no stack trace for it.  The cells are not cleared.
void RaiseStoredThreadErrors();

}  // namespace frontend

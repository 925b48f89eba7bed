// The main message loop.
#pragma once

namespace frontend {

class TDXForm;

// Runs the message loop until the form is marked closed or, without a form,
// until the main window quits.  Before each message it raises on the main
// thread the error text that a worker thread or the window procedure left;
// when no message waits it runs UIDrawTickProc and the forms' idle work.  It
// catches no exception.  Without a window (the headless client) it returns
// at once.
void MsgLoop(TDXForm* form);

}  // namespace frontend

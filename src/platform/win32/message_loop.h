#pragma once
// The one user-interface thread's message handling: key preview, tab order through
// IsDialogMessage, and no button ever answering Enter or Esc by itself.

#include <windows.h>

namespace kaleidra::win32 {

class Win32Forms;

// Handles one message taken from the queue.
void DispatchOne(MSG& msg);
// Handles everything queued when called, painting included, then returns. A WM_QUIT is put
// back.
void DoEvents();
// Runs until PostQuitMessage; unloaded windows are freed between messages.
int RunMessageLoop(Win32Forms& forms);

}  // namespace kaleidra::win32

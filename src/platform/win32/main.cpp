// Kaleidra.scr: builds the Windows services, runs start-up, then the message loop until no
// window of the process is loaded.

#include <windows.h>

#include "platform/password_primitives.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/registry_store.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_window_system.h"
#include "startup/program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace kaleidra;
  win32::RegistryStore store;
  win32::Win32WindowSystem windows;
  win32::Win32Forms forms;
  Program program(Services{store, windows, forms, SystemPasswordPrimitives()});
  program.Start();
  forms.StartupReturned();
  if (forms.Empty()) return 0;
  return win32::RunMessageLoop(forms);
}

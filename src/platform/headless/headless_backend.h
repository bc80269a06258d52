#pragma once
// The whole headless platform in one object: a memory store, a test window system and forms,
// wired together. A test builds one, prepares it (store values, command line, foreign windows),
// hands services() to the program, and then drives it through `forms` and `windows`:
//
//   HeadlessBackend backend;
//   backend.windows.SetCommandLine("/s");
//   RunStartup(backend.services());                 // whatever the program's entry is
//   backend.forms.KeyPress("Form1", 'a');
//   backend.forms.AdvanceTime(7000);
//   EXPECT_FALSE(backend.forms.AnyWindowLoaded());  // the process would end
//
// See memory_store.h, headless_window_system.h, headless_forms.h and headless_window.h for every
// capability and the numbers the backend uses.

#include "platform/headless/headless_forms.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "platform/headless/memory_store.h"
#include "platform/password_primitives.h"
#include "platform/services.h"

namespace kaleidra {

class HeadlessBackend {
 public:
  // The system's primitives by default: real PBKDF2, which costs a noticeable fraction of a
  // second at full strength; a test that checks many passwords may pass cheaper ones.
  explicit HeadlessBackend(PasswordPrimitives& passwords = SystemPasswordPrimitives())
      : passwords_(passwords) {}

  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  Services services() { return Services{store, windows, forms, passwords_}; }

  MemoryStore store;
  HeadlessWindowSystem windows;
  HeadlessForms forms{windows};

 private:
  PasswordPrimitives& passwords_;
};

}  // namespace kaleidra

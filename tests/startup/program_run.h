#pragma once
// One process of the program on the headless backend, from its command line to its end.

#include <string>
#include <string_view>

#include "platform/headless/headless_backend.h"
#include "recording_primitives.h"
#include "startup/program.h"

namespace kaleidra::testing {

// Stands in for PBKDF2 where a test is about the windows, not the hash.
inline RecordingPrimitives& SharedCheapPasswords() {
  static RecordingPrimitives passwords;
  return passwords;
}

struct ProgramRun {
  explicit ProgramRun(std::string_view commandLine,
                      PasswordPrimitives& passwords = SharedCheapPasswords())
      : backend(passwords) {
    backend.windows.SetCommandLine(std::string(commandLine));
  }

  // Start-up; the test then drives the windows until the process would end.
  void Start() { program.Start(); }
  bool Ended() const { return !backend.forms.AnyWindowLoaded(); }
  HeadlessWindow* Window(std::string_view name) { return backend.forms.Get(name); }
  std::string Stored(std::string_view key) const {
    return backend.store.Get(key).value_or("<missing>");
  }

  HeadlessBackend backend;
  Program program{backend.services()};
};

}  // namespace kaleidra::testing

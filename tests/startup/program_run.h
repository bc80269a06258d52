#pragma once
// One process of the program on the headless backend, from its command line to its end.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/headless/headless_backend.h"
#include "startup/program.h"

namespace kaleidra::testing {

// Stands in for PBKDF2 where a test is about the windows, not the hash: cheap and
// deterministic, yet a different digest for every password and salt.
class CheapPasswords final : public PasswordPrimitives {
 public:
  void RandomBytes(std::span<std::uint8_t> out) override {
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(++counter_ * 37);
  }
  void Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out) override {
    std::uint64_t h = 1469598103934665603ull ^ iterations;
    auto mix = [&h](std::uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
    for (char c : password) mix(static_cast<std::uint8_t>(c));
    for (std::uint8_t b : salt) mix(b);
    for (std::uint8_t& b : out) {
      mix(0);
      b = static_cast<std::uint8_t>(h >> 56);
    }
  }

 private:
  unsigned counter_ = 0;
};

inline CheapPasswords& SharedCheapPasswords() {
  static CheapPasswords passwords;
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

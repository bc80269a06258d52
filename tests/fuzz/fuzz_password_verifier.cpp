// The verifier's parser and check on any stored PASW text and any typed text.
// Holds: no crash; a cost the parser refuses never reaches the primitive; a text the parser
// refuses is compared as plain text; a fresh verifier matches its own password and no other.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "recording_primitives.h"
#include "settings/password_verifier.h"
#include "settings/settings.h"

using namespace kaleidra;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckStored(const std::string& typed, const std::string& stored) {
  testing::RecordingPrimitives primitives;
  const bool matches = PasswordMatches(typed, stored, primitives);
  if (primitives.calls == 0) {
    const std::string& plain = stored == kMissingSetting ? std::string() : stored;
    Require(matches == (typed == plain));
    return;
  }
  Require(primitives.calls == 1);
  Require(primitives.minIterations >= 1 && primitives.maxIterations <= kMaxVerifierIterations);
  Require(primitives.minSaltBytes >= kMinVerifierSaltBytes &&
          primitives.maxSaltBytes <= kMaxVerifierSaltBytes);
}

void CheckFreshVerifier(const std::string& password, const std::string& other) {
  testing::RecordingPrimitives primitives;
  const std::string verifier = MakePasswordVerifier(password, primitives);
  Require(PasswordMatches(password, verifier, primitives));
  Require(!PasswordMatches(password + "x", verifier, primitives));
  if (other != password) Require(!PasswordMatches(other, verifier, primitives));
  Require(primitives.maxIterations == kVerifierIterations);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string typed = input.ConsumeRandomLengthString(256);
  const std::string stored = input.ConsumeRemainingBytesAsString();
  CheckStored(typed, stored);
  // The stored text also serves as a typed text, so that prefixes of verifiers get tried.
  CheckStored(stored, typed);
  CheckFreshVerifier(typed, stored);
  return 0;
}

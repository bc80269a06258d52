#pragma once
// The stored form of the unlock password. PASW holds a salted PBKDF2 digest,
//   $pbkdf2-sha256$i=600000$<salt>$<digest>   (unpadded standard base64)
// never the password itself. A stored text that is not a well-formed verifier is a password kept
// as plain text by an older store or a hand edit, and is compared as such.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/password_primitives.h"

namespace kaleidra {

inline constexpr std::uint32_t kVerifierIterations = 600000;
// A stored verifier asking for more is not taken as one: checking it would freeze the unlock
// dialog for seconds. Twice our own cost leaves room to raise the cost later.
inline constexpr std::uint32_t kMaxVerifierIterations = 2 * kVerifierIterations;
inline constexpr std::size_t kVerifierSaltBytes = 16;
inline constexpr std::size_t kMinVerifierSaltBytes = 16;
inline constexpr std::size_t kMaxVerifierSaltBytes = 64;
inline constexpr std::size_t kVerifierDigestBytes = 32;

// A verifier of the password with a fresh random salt.
std::string MakePasswordVerifier(std::string_view password, PasswordPrimitives& primitives);

// Whether the typed text unlocks against the stored PASW text. A missing key ("ERROR") is the
// empty password; a well-formed verifier is checked by its digest; anything else is a plain-text
// password compared exactly, letter case included. Both comparisons take the same time whatever
// the position of the first difference.
bool PasswordMatches(std::string_view typed, std::string_view storedPasw,
                     PasswordPrimitives& primitives);

// Overwrites the text's bytes so that no copy of a password lingers in freed memory, then empties
// it. For callers holding a typed password.
void WipeSecret(std::string& secret);

}  // namespace kaleidra

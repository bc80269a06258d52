/*
 * Turns a password into a salted PBKDF2 text and checks a typed password against a stored one.
 * Making and checking both go through DeriveDigest, so they hash alike; a check takes its salt and
 * iteration count from the stored text. Random bytes and hashing come from the caller's
 * PasswordPrimitives. Derived digests are wiped from the local buffers before returning.
 */
#include "settings/password_verifier.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "settings/settings.h"

namespace kaleidra {
namespace {

constexpr std::string_view kVerifierPrefix = "$pbkdf2-sha256$i=";
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Writes through a volatile pointer, because a compiler may drop plain stores to a buffer that is
// not read again.
void WipeBytes(std::span<std::uint8_t> bytes) {
  volatile std::uint8_t* p = bytes.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
}

std::string Base64(std::span<const std::uint8_t> bytes) {
  std::string text;
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (std::uint8_t byte : bytes) {
    // Bits already written out stay above the pending ones and are masked off when a character is
    // taken, so their falling off the top of the word does no harm.
    bits = (bits << 8) | byte;
    bitCount += 8;
    while (bitCount >= 6) {
      bitCount -= 6;
      text += kBase64Alphabet[(bits >> bitCount) & 0x3F];
    }
  }
  // Pads the last 2 or 4 bits with zeros on the right: the single byte 0xFF gives "/" and then
  // 110000, which is "w".
  if (bitCount > 0) text += kBase64Alphabet[(bits << (6 - bitCount)) & 0x3F];
  return text;
}

// Strict: unpadded, and the unused low bits of the last character must be zero, so that one
// byte string has exactly one text.
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
  // One character left over after the groups of four carries 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (char c : text) {
    const std::size_t value = kBase64Alphabet.find(c);
    if (value == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
    }
    // Keeps just the bits not yet written out, so that the test after the loop sees only the
    // leftover ones: "/w" leaves 0000 and passes, "/x" leaves 0001 and is refused.
    bits &= (1u << bitCount) - 1;
  }
  if (bits != 0) return std::nullopt;
  return bytes;
}

// Plain decimal from 1 to the cap: no sign, no leading zero, no blanks.
std::optional<std::uint32_t> ParseIterations(std::string_view text) {
  // Ten digits at most keep the 64-bit sum from overflowing before it is compared with the cap.
  // Refusing a leading zero also refuses 0 itself.
  if (text.empty() || text.size() > 10 || text.front() == '0') return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > kMaxVerifierIterations) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

struct Verifier {
  std::uint32_t iterations = 0;
  std::vector<std::uint8_t> salt;
  std::vector<std::uint8_t> digest;
};

// Expects the prefix, the iterations, "$", the salt, "$" and the digest. A further "$" fails too,
// since it would fall in the digest and is not in the Base64 alphabet.
std::optional<Verifier> ParseVerifier(std::string_view text) {
  if (!text.starts_with(kVerifierPrefix)) return std::nullopt;
  text.remove_prefix(kVerifierPrefix.size());
  const std::size_t saltStart = text.find('$');
  if (saltStart == std::string_view::npos) return std::nullopt;
  const std::size_t digestStart = text.find('$', saltStart + 1);
  if (digestStart == std::string_view::npos) return std::nullopt;

  const auto iterations = ParseIterations(text.substr(0, saltStart));
  auto salt = FromBase64(text.substr(saltStart + 1, digestStart - saltStart - 1));
  auto digest = FromBase64(text.substr(digestStart + 1));
  if (!iterations || !salt || !digest) return std::nullopt;
  if (salt->size() < kMinVerifierSaltBytes || salt->size() > kMaxVerifierSaltBytes) {
    return std::nullopt;
  }
  if (digest->size() != kVerifierDigestBytes) return std::nullopt;
  return Verifier{*iterations, std::move(*salt), std::move(*digest)};
}

// Equal bytes and equal lengths; the time depends on the lengths only.
bool ConstantTimeEquals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // A length mismatch is recorded up front, because the loop covers only a: a longer b, or one
  // whose missing bytes match zeros in a, would otherwise pass as equal.
  std::uint8_t difference = a.size() == b.size() ? 0 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint8_t other = i < b.size() ? b[i] : 0;
    difference |= static_cast<std::uint8_t>(a[i] ^ other);
  }
  return difference == 0;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// HMAC-SHA256 replaces a key longer than its 64-byte block by the key's SHA-256, and a PBKDF2
// may do that again in every one of its rounds (Wine's does: minutes for a long password).
// Hashed once here, the key is the one HMAC would use, so the digest is exactly the same.
constexpr std::size_t kHmacBlockBytes = 64;

void DeriveDigest(std::string_view password, std::span<const std::uint8_t> salt,
                  std::uint32_t iterations, std::span<std::uint8_t> digest,
                  PasswordPrimitives& primitives) {
  // A password of exactly 64 bytes still goes in as it is; one of 65 is replaced by its 32-byte
  // hash.
  if (password.size() <= kHmacBlockBytes) {
    return primitives.Pbkdf2Sha256(password, salt, iterations, digest);
  }
  std::array<std::uint8_t, 32> key{};
  primitives.Sha256(password, key);
  primitives.Pbkdf2Sha256(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()),
                          salt, iterations, digest);
  // The hashed key yields the same digest as the password, so it is wiped like one.
  WipeBytes(key);
}

}  // namespace

// A fresh salt for each call gives the same password a different text every time. The iteration
// count is written into the text, so verifiers made with another count still check after the
// constant changes.
std::string MakePasswordVerifier(std::string_view password, PasswordPrimitives& primitives) {
  std::array<std::uint8_t, kVerifierSaltBytes> salt{};
  std::array<std::uint8_t, kVerifierDigestBytes> digest{};
  primitives.RandomBytes(salt);
  DeriveDigest(password, salt, kVerifierIterations, digest, primitives);
  std::string verifier = std::string(kVerifierPrefix) + std::to_string(kVerifierIterations) + "$" +
                         Base64(salt) + "$" + Base64(digest);
  WipeBytes(digest);
  return verifier;
}

bool PasswordMatches(std::string_view typed, std::string_view storedPasw,
                     PasswordPrimitives& primitives) {
  // With no password stored, only an empty entry matches.
  if (storedPasw == kMissingSetting) return ConstantTimeEquals(Bytes(typed), {});
  std::optional<Verifier> verifier = ParseVerifier(storedPasw);
  // Text that does not parse as a verifier is taken as the password itself and compared byte for
  // byte.
  if (!verifier) return ConstantTimeEquals(Bytes(typed), Bytes(storedPasw));

  std::array<std::uint8_t, kVerifierDigestBytes> digest{};
  DeriveDigest(typed, verifier->salt, verifier->iterations, digest, primitives);
  const bool matches = ConstantTimeEquals(digest, verifier->digest);
  WipeBytes(digest);
  return matches;
}

// Overwrites the characters before clear, which resets the length but need not erase the buffer.
void WipeSecret(std::string& secret) {
  volatile char* p = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

}  // namespace kaleidra

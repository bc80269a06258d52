// The platform's real primitives: a known answer, and the verifier at its full cost. Each real
// derivation at 600,000 iterations is slow, so only two run here.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/password_primitives.h"
#include "settings/password_verifier.h"

namespace kaleidra {
namespace {

TEST(SystemPasswordsTest, Pbkdf2MatchesAKnownAnswer) {
  // RFC 7914, section 11: PBKDF2-HMAC-SHA-256 of "passwd" with salt "salt", one iteration.
  const std::array<std::uint8_t, 4> salt = {'s', 'a', 'l', 't'};
  const std::array<std::uint8_t, 64> expected = {
      0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f, 0xec, 0x16, 0x91, 0xc2, 0x25,
      0x44, 0xb6, 0x05, 0xf9, 0x41, 0x85, 0x21, 0x6d, 0xde, 0x04, 0x65, 0xe6, 0x8b,
      0x9d, 0x57, 0xc2, 0x0d, 0xac, 0xbc, 0x49, 0xca, 0x9c, 0xcc, 0xf1, 0x79, 0xb6,
      0x45, 0x99, 0x16, 0x64, 0xb3, 0x9d, 0x77, 0xef, 0x31, 0x7c, 0x71, 0xb8, 0x45,
      0xb1, 0xe3, 0x0b, 0xd5, 0x09, 0x11, 0x20, 0x41, 0xd3, 0xa1, 0x97, 0x83};
  std::array<std::uint8_t, 64> out{};
  SystemPasswordPrimitives().Pbkdf2Sha256("passwd", salt, 1, out);
  EXPECT_EQ(out, expected);
}

TEST(SystemPasswordsTest, RandomBytesDiffer) {
  std::array<std::uint8_t, 16> a{}, b{};
  SystemPasswordPrimitives().RandomBytes(a);
  SystemPasswordPrimitives().RandomBytes(b);
  EXPECT_NE(a, b);
}

TEST(SystemPasswordsTest, VerifierRoundTripAtFullCost) {
  PasswordPrimitives& primitives = SystemPasswordPrimitives();
  const std::string verifier = MakePasswordVerifier("ﾊﾟｽﾜｰﾄﾞ", primitives);
  EXPECT_EQ(verifier.find("ﾊﾟｽﾜｰﾄﾞ"), std::string::npos);
  EXPECT_TRUE(PasswordMatches("ﾊﾟｽﾜｰﾄﾞ", verifier, primitives));
}

}  // namespace
}  // namespace kaleidra

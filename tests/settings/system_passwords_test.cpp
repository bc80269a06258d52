// The platform's real primitives: known answers, and the verifier at its full cost. Each real
// derivation at 600,000 iterations is slow, so only a few run here.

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

TEST(SystemPasswordsTest, Sha256MatchesKnownAnswers) {
  const struct {
    std::string bytes;
    std::array<std::uint8_t, 32> digest;
  } cases[] = {
      // FIPS 180-2, appendix B.1.
      {"abc", {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
               0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
               0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad}},
      {"", {0xe3, 0xb0, 0xc4, 0x42, 0x98, 0xfc, 0x1c, 0x14, 0x9a, 0xfb, 0xf4,
            0xc8, 0x99, 0x6f, 0xb9, 0x24, 0x27, 0xae, 0x41, 0xe4, 0x64, 0x9b,
            0x93, 0x4c, 0xa4, 0x95, 0x99, 0x1b, 0x78, 0x52, 0xb8, 0x55}},
  };
  for (const auto& c : cases) {
    std::array<std::uint8_t, 32> out{};
    SystemPasswordPrimitives().Sha256(c.bytes, out);
    EXPECT_EQ(out, c.digest) << c.bytes;
  }
}

// Letters in a pattern that never repeats within a short stretch, so a cut anywhere shows.
std::string PatternPassword(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + (i * 7) % 26);
  return text;
}

// The expected verifiers come from an independent PBKDF2-HMAC-SHA256 (Python, salt bytes 0 to
// 15): a password longer than HMAC's block checks exactly as the plain derivation would.
TEST(SystemPasswordsTest, PasswordsOfAnyLengthCheckAgainstAnIndependentDerivation) {
  const std::string head = "$pbkdf2-sha256$i=600000$AAECAwQFBgcICQoLDA0ODw$";
  const struct {
    std::size_t length;
    std::string digest;
  } cases[] = {
      {64, "dx6dQliqUenk1mf5/FPq1yT9QUHyU3r4VQN8GcbRdDE"},
      {65, "Gz7h1R71WCNsJoBsWxsS3rx8+XfW4Vi4isWZaWcRUdo"},
      {10000, "ex8nkodaFDInrXStSzwU4F/yezdWYxQx0wH8Go8Pa2c"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(
        PasswordMatches(PatternPassword(c.length), head + c.digest, SystemPasswordPrimitives()))
        << c.length;
  }
  std::string lastLetterChanged = PatternPassword(10000);
  lastLetterChanged.back() = '!';
  EXPECT_FALSE(
      PasswordMatches(lastLetterChanged, head + cases[2].digest, SystemPasswordPrimitives()));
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

/*
 * Checks the system's password primitives from outside: PBKDF2 with SHA-256 against known results,
 * then with empty input, and the random bytes for not repeating. Each derivation fills the whole
 * buffer it is given, so the buffer's size chooses the key length.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/password_primitives.h"

namespace kaleidra {
namespace {

std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(CngPasswords, Pbkdf2MatchesPublishedVectors) {
  struct Case {
    std::string_view password, salt;
    std::uint32_t iterations;
    std::size_t length;
    std::string_view hex;
  };
  // The 40-byte case needs a second 32-byte SHA-256 block, of which 8 bytes are kept; the 16-byte
  // one cuts the first block short. The last row gives its lengths explicitly, because a view made
  // from a plain literal would end at the embedded zero.
  const Case cases[] = {
      {"password", "salt", 1, 32,
       "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
      {"password", "salt", 4096, 32,
       "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
      {std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096, 16,
       "89b69d0516f829893c696226650a8687"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out(c.length);
    SystemPasswordPrimitives().Pbkdf2Sha256(c.password, Bytes(c.salt), c.iterations, out);
    EXPECT_EQ(Hex(out), c.hex) << c.password;
  }
}

TEST(CngPasswords, EmptyPasswordAndSaltAreAccepted) {
  std::array<std::uint8_t, 32> first{}, second{};
  SystemPasswordPrimitives().Pbkdf2Sha256("", {}, 2, first);
  SystemPasswordPrimitives().Pbkdf2Sha256("", {}, 2, second);
  EXPECT_EQ(first, second);
  // Equal results alone would also come from a call that left both zeroed buffers untouched.
  EXPECT_NE(first, (std::array<std::uint8_t, 32>{}));
}

TEST(CngPasswords, RandomBytesDifferBetweenCalls) {
  std::array<std::uint8_t, 16> first{}, second{};
  SystemPasswordPrimitives().RandomBytes(first);
  SystemPasswordPrimitives().RandomBytes(second);
  // Two honest 16-byte draws match by chance once in 2^128, so a failure means repeated or
  // unwritten bytes.
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace kaleidra

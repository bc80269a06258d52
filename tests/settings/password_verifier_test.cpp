/*
 * Checks how a password becomes a stored verifier text and how typed text is compared with
 * whatever is stored. The tests hand the verifier functions a FakePrimitives, which replaces
 * random bytes, hash and key derivation with quick repeatable ones and records what it was asked
 * for. A stored text in the exact verifier format costs one derivation per check; other text is
 * compared as a plain password, which the tests recognise by an empty record of derivations. Salts
 * and records live in the FakePrimitives object, so calls that are to be compared must share one.
 */
#include "settings/password_verifier.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace kaleidra {
namespace {

// A cheap stand-in for PBKDF2 that still depends on every byte of password, salt and count, and
// records each derivation so that a test can see whether one ran at all.
class FakePrimitives : public PasswordPrimitives {
 public:
  // The counter runs on from call to call, so a second 16-byte salt from the same object starts at
  // 17 x 37 = 629, stored as 117, where the first started at 37. The bytes repeat after 256, that
  // is after 16 such salts.
  void RandomBytes(std::span<std::uint8_t> out) override {
    for (std::uint8_t& byte : out) byte = static_cast<std::uint8_t>(++counter_ * 37);
  }
  void Sha256(std::string_view bytes, std::span<std::uint8_t, 32> out) override {
    hashed.emplace_back(bytes);
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](std::uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
    for (char c : bytes) mix(static_cast<std::uint8_t>(c));
    for (std::uint8_t& byte : out) {
      mix(0);
      // The top byte is taken because multiplication carries changes upwards only: the low bits
      // would miss differences in the higher ones.
      byte = static_cast<std::uint8_t>(h >> 56);
    }
  }
  void Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out) override {
    derivations.push_back(iterations);
    keys.emplace_back(password);
    std::uint64_t h = 1469598103934665603ull ^ iterations;
    auto mix = [&h](std::uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
    for (char c : password) mix(static_cast<std::uint8_t>(c));
    // Marks where the password ends. Without it password "ab" with salt "c" would mix the same
    // bytes as "a" with "bc"; 0xFF occurs in no UTF-8 text.
    mix(0xFF);
    for (std::uint8_t byte : salt) mix(byte);
    for (std::uint8_t& byte : out) {
      mix(0);
      byte = static_cast<std::uint8_t>(h >> 56);
    }
  }
  std::vector<std::uint32_t> derivations;
  std::vector<std::string> keys;  // the password each derivation was given
  std::vector<std::string> hashed;

 private:
  unsigned counter_ = 0;
};

constexpr std::string_view kPrefix = "$pbkdf2-sha256$i=600000$";
const std::string kSalt16 = "AAAAAAAAAAAAAAAAAAAAAA";                         // 16 zero bytes
const std::string kDigest32 = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";  // 32 zero bytes

TEST(PasswordVerifierTest, HasThePbkdf2Sha256TextFormat) {
  FakePrimitives primitives;
  const std::string verifier = MakePasswordVerifier("secret", primitives);
  ASSERT_TRUE(verifier.starts_with(kPrefix)) << verifier;
  const std::string rest = verifier.substr(kPrefix.size());
  const std::size_t dollar = rest.find('$');
  ASSERT_NE(dollar, std::string::npos);
  // Base64 carries 6 bits a character: 128 bits need 22 characters with 4 bits to spare, and 256
  // bits need 43 with 2 to spare.
  EXPECT_EQ(dollar, 22u);                    // 16 bytes, unpadded
  EXPECT_EQ(rest.size() - dollar - 1, 43u);  // 32 bytes, unpadded
  EXPECT_EQ(rest.find('='), std::string::npos);
  EXPECT_EQ(primitives.derivations, std::vector<std::uint32_t>{600000});
}

TEST(PasswordVerifierTest, OnlyTheRegisteredPasswordUnlocks) {
  FakePrimitives primitives;
  // The last two differ only after a zero byte, so a comparison that stopped there would let them
  // unlock each other. Their length is given because a plain literal would be cut to "a".
  const std::string passwords[] = {"secret",
                                   "Secret",
                                   "secret ",
                                   "",
                                   "パスワード",
                                   "x",
                                   std::string("a\0b", 3),
                                   std::string("a\0c", 3)};
  for (const std::string& password : passwords) {
    SCOPED_TRACE(password);
    const std::string verifier = MakePasswordVerifier(password, primitives);
    if (password.size() >= 6) {  // a shorter one may turn up in the base64 by chance
      EXPECT_EQ(verifier.find(password), std::string::npos);
    }
    for (const std::string& typed : passwords) {
      EXPECT_EQ(PasswordMatches(typed, verifier, primitives), typed == password) << typed;
    }
    // The verifier itself typed in is no password.
    EXPECT_FALSE(PasswordMatches(verifier, verifier, primitives));
  }
}

TEST(PasswordVerifierTest, EveryVerifierHasAFreshSalt) {
  FakePrimitives primitives;
  std::set<std::string> verifiers;
  // The set drops duplicates, so five entries mean five different salts. A new FakePrimitives per
  // call would repeat the same salt.
  for (int i = 0; i < 5; ++i) verifiers.insert(MakePasswordVerifier("same", primitives));
  EXPECT_EQ(verifiers.size(), 5u);
}

TEST(PasswordVerifierTest, OtherStoredTextsArePlainTextPasswords) {
  FakePrimitives primitives;
  const struct {
    std::string stored;
    std::string typed;
    bool matches;
  } cases[] = {
      {"ERROR", "", true},  // missing: the empty password
      {"ERROR", "ERROR", false},
      {"ERROR", " ", false},
      {"Hunter2", "Hunter2", true},
      {"Hunter2", "hunter2", false},
      {"Hunter2", "Hunter", false},
      {"Hunter2", "Hunter22", false},
      {"", "", true},
      {"", "x", false},
      {"ﾊﾟｽ", "ﾊﾟｽ", true},
      {"error", "error", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored + " / " + c.typed);
    EXPECT_EQ(PasswordMatches(c.typed, c.stored, primitives), c.matches);
  }
  // One object served the whole table, so this covers the cases together.
  EXPECT_TRUE(primitives.derivations.empty());
}

TEST(PasswordVerifierTest, MalformedVerifiersArePlainTextAndRunNoDerivation) {
  const std::string good = std::string(kPrefix) + kSalt16 + "$" + kDigest32;
  const std::string head = "$pbkdf2-sha256$i=";
  const std::string tail = "$" + kSalt16 + "$" + kDigest32;
  // Each entry breaks the format in one place. 4294967297 is 2^32 + 1 and would pass as a count of
  // 1 if cut to 32 bits. The last digest character has 2 spare bits, so a final "B" decodes to the
  // same 32 bytes as "A" but is a second spelling and is refused.
  const std::string malformed[] = {
      head + "0" + tail,
      head + "-1" + tail,
      head + "+600000" + tail,
      head + "0600000" + tail,
      head + "6e5" + tail,
      head + " 600000" + tail,
      head + tail,
      head + "1200001" + tail,     // above the cap
      head + "4294967297" + tail,  // wraps 32 bits
      head + "99999999999999999999" + tail,
      std::string(kPrefix) + "AAAAAAAAAAAAAAAAAAAA$" + kDigest32,            // 15-byte salt
      std::string(kPrefix) + std::string(88, 'A') + "$" + kDigest32,         // 66-byte salt
      std::string(kPrefix) + kSalt16 + "$" + kDigest32 + "AA",               // 33-byte digest
      std::string(kPrefix) + kSalt16 + "$" + kDigest32.substr(1),            // 31 bytes and a bit
      std::string(kPrefix) + kSalt16 + "$" + kDigest32 + "=",                // padding
      std::string(kPrefix) + kSalt16 + "$" + kDigest32.substr(0, 42) + "B",  // stray low bits
      std::string(kPrefix) + kSalt16 + "$" + kDigest32.substr(0, 42) + "-",  // url alphabet
      std::string(kPrefix) + kSalt16 + "$" + kDigest32 + "$",
      std::string(kPrefix) + kSalt16 + kDigest32,
      std::string(kPrefix) + "$" + kDigest32,
      "$pbkdf2-sha512$i=600000" + tail,
      "$PBKDF2-SHA256$i=600000" + tail,
      "$pbkdf2-sha256$rounds=600000" + tail,
      good + "\n",
      " " + good,
  };
  for (const std::string& stored : malformed) {
    SCOPED_TRACE(stored);
    FakePrimitives primitives;
    // A text taken as a verifier does not match itself, so this match shows the plain comparison;
    // the next check shows that a malformed text does not count as a missing password.
    EXPECT_TRUE(PasswordMatches(stored, stored, primitives));
    EXPECT_FALSE(PasswordMatches("", stored, primitives));
    EXPECT_TRUE(primitives.derivations.empty());
  }
}

TEST(PasswordVerifierTest, AHandMadeVerifierWithinTheLimitsIsChecked) {
  const std::string salt64 = std::string(86, 'A');  // 64 bytes: the largest salt taken
  for (const std::string& stored :
       {std::string("$pbkdf2-sha256$i=1$") + kSalt16 + "$" + kDigest32,
        std::string("$pbkdf2-sha256$i=1200000$") + salt64 + "$" + kDigest32}) {
    SCOPED_TRACE(stored);
    FakePrimitives primitives;
    // Refused although typed exactly as stored, and after one derivation: counts of 1 and 1200000
    // are both still within the limits.
    EXPECT_FALSE(PasswordMatches(stored, stored, primitives));
    EXPECT_EQ(primitives.derivations.size(), 1u);
  }
}

// HMAC would hash a key longer than its 64-byte block itself; the verifier does it once instead,
// on registering and on checking alike.
TEST(PasswordVerifierTest, OnlyAPasswordLongerThanTheHmacBlockIsHashedFirst) {
  for (const std::size_t length : {0u, 64u, 65u, 10000u}) {
    SCOPED_TRACE(length);
    FakePrimitives primitives;
    const std::string password(length, 'p');
    const std::string verifier = MakePasswordVerifier(password, primitives);
    EXPECT_TRUE(PasswordMatches(password, verifier, primitives));
    EXPECT_FALSE(PasswordMatches(password + "p", verifier, primitives));
    // Registering, the right try and the longer try, in that order. It is an ASSERT because the
    // entries are indexed below.
    ASSERT_EQ(primitives.keys.size(), 3u);
    if (length <= 64) {
      EXPECT_EQ(primitives.keys[0], password);
      // At 64 the longer try has 65 bytes and is hashed; at 0 it has only 1.
      EXPECT_EQ(primitives.hashed.size(), length == 64 ? 1u : 0u);  // only the longer try
    } else {
      std::array<std::uint8_t, 32> key{};
      // A separate object, so that working out the expected key adds nothing to the records under
      // test.
      FakePrimitives().Sha256(password, key);
      EXPECT_EQ(primitives.keys[0], std::string(key.begin(), key.end()));
      EXPECT_EQ(primitives.keys[1], primitives.keys[0]);
      EXPECT_EQ(primitives.hashed, (std::vector<std::string>{password, password, password + "p"}));
    }
  }
}

TEST(WipeSecretTest, OverwritesAndEmpties) {
  std::string secret = "a password long enough to live on the heap";
  // Pointer and size are taken first, since the emptied string reports a size of 0.
  const char* bytes = secret.data();
  const std::size_t size = secret.size();
  WipeSecret(secret);
  EXPECT_TRUE(secret.empty());
  // clear() keeps the buffer, so the old bytes can be inspected.
  EXPECT_EQ(std::string(bytes, size), std::string(size, '\0'));
}

}  // namespace
}  // namespace kaleidra

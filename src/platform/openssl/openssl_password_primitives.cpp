// PBKDF2 and random bytes from OpenSSL's libcrypto.

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <random>

#include "platform/password_primitives.h"

namespace kaleidra {
namespace {

class OpenSslPasswordPrimitives final : public PasswordPrimitives {
 public:
  void RandomBytes(std::span<std::uint8_t> out) override {
    if (out.size() <= INT_MAX && RAND_bytes(out.data(), static_cast<int>(out.size())) == 1) return;
    // Only when OpenSSL cannot seed itself; the system's device is the next best source.
    std::random_device device;
    for (std::uint8_t& byte : out) byte = static_cast<std::uint8_t>(device());
  }

  void Sha256(std::string_view bytes, std::span<std::uint8_t, 32> out) override {
    unsigned int length = 0;
    if (EVP_Digest(bytes.empty() ? "" : bytes.data(), bytes.size(), out.data(), &length,
                   EVP_sha256(), nullptr) == 1 &&
        length == out.size()) {
      return;
    }
    // As for a failed derivation: a key that matches nothing.
    RandomBytes(out);
  }

  void Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out) override {
    const bool fits = password.size() <= INT_MAX && salt.size() <= INT_MAX && iterations >= 1 &&
                      iterations <= INT_MAX && out.size() <= INT_MAX;
    // A default string_view may carry a null pointer; OpenSSL wants a real one.
    const char* text = password.empty() ? "" : password.data();
    if (fits && PKCS5_PBKDF2_HMAC(text, static_cast<int>(password.size()), salt.data(),
                                  static_cast<int>(salt.size()), static_cast<int>(iterations),
                                  EVP_sha256(), static_cast<int>(out.size()), out.data()) == 1) {
      return;
    }
    // A digest that failed must match nothing, never a fixed value that every failure shares.
    RandomBytes(out);
  }
};

}  // namespace

PasswordPrimitives& SystemPasswordPrimitives() {
  static OpenSslPasswordPrimitives primitives;
  return primitives;
}

}  // namespace kaleidra

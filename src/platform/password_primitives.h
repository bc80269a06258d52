#pragma once
// The cryptographic primitives behind the password verifier: CNG on Windows, Nettle on Linux.
// The verifier's text format and its comparison are portable (settings/).

#include <cstdint>
#include <span>
#include <string_view>

namespace kaleidra {

class PasswordPrimitives {
 public:
  virtual ~PasswordPrimitives() = default;

  // Fills the buffer from the system's cryptographic random source.
  virtual void RandomBytes(std::span<std::uint8_t> out) = 0;
  // SHA-256 of the bytes.
  virtual void Sha256(std::string_view bytes, std::span<std::uint8_t, 32> out) = 0;
  // PBKDF2-HMAC-SHA256 of the UTF-8 password; fills out with the derived key.
  virtual void Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                            std::uint32_t iterations, std::span<std::uint8_t> out) = 0;
};

// The primitives of the platform the program is built for: CNG on Windows, Nettle on Linux.
// CMake target kaleidra_system_passwords provides it on each platform.
PasswordPrimitives& SystemPasswordPrimitives();

}  // namespace kaleidra

// PBKDF2 and SHA-256 from Nettle, random bytes from the kernel.

#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <cerrno>
#include <random>

#include "platform/password_primitives.h"

namespace kaleidra {
namespace {

// False when the kernel could not fill the buffer.
bool KernelRandomBytes(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    const ssize_t n = ::getrandom(out.data() + filled, out.size() - filled, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    filled += static_cast<std::size_t>(n);
  }
  return true;
}

// A default string_view may carry a null pointer; Nettle wants a real one.
const std::uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.empty() ? "" : text.data());
}

class NettlePasswordPrimitives final : public PasswordPrimitives {
 public:
  void RandomBytes(std::span<std::uint8_t> out) override {
    if (KernelRandomBytes(out)) return;
    // Only on a kernel without getrandom; the system's device is the next best source.
    std::random_device device;
    for (std::uint8_t& byte : out) byte = static_cast<std::uint8_t>(device());
  }

  void Sha256(std::string_view bytes, std::span<std::uint8_t, 32> out) override {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), Bytes(bytes));
    sha256_digest(&context, out.size(), out.data());
  }

  void Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out) override {
    // Nettle asserts on these; a derivation that cannot run must match nothing, never a fixed
    // value that every failure shares.
    if (iterations == 0 || out.empty()) return RandomBytes(out);
    pbkdf2_hmac_sha256(password.size(), Bytes(password), iterations, salt.size(), salt.data(),
                       out.size(), out.data());
  }
};

}  // namespace

PasswordPrimitives& SystemPasswordPrimitives() {
  static NettlePasswordPrimitives primitives;
  return primitives;
}

}  // namespace kaleidra

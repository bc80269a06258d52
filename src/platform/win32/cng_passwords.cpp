// PBKDF2-HMAC-SHA256 and random bytes from CNG (bcrypt.dll).

#include <windows.h>
// bcrypt.h needs the types of windows.h.
#include <bcrypt.h>

#include <algorithm>
#include <cstdlib>

#include "platform/password_primitives.h"

namespace kaleidra {
namespace {

// A failed call means the system's cryptography is unusable; going on would store a weak
// verifier or accept a wrong password, so the process stops instead.
void Require(NTSTATUS status) {
  if (!BCRYPT_SUCCESS(status)) std::abort();
}

class CngPasswordPrimitives final : public PasswordPrimitives {
 public:
  CngPasswordPrimitives() {
    Require(BCryptOpenAlgorithmProvider(&hmac_, BCRYPT_SHA256_ALGORITHM, nullptr,
                                        BCRYPT_ALG_HANDLE_HMAC_FLAG));
    Require(BCryptOpenAlgorithmProvider(&sha256_, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
  }
  ~CngPasswordPrimitives() override {
    BCryptCloseAlgorithmProvider(sha256_, 0);
    BCryptCloseAlgorithmProvider(hmac_, 0);
  }
  CngPasswordPrimitives(const CngPasswordPrimitives&) = delete;
  CngPasswordPrimitives& operator=(const CngPasswordPrimitives&) = delete;

  void RandomBytes(std::span<std::uint8_t> out) override {
    constexpr std::size_t kChunk = 1u << 30;
    for (std::size_t done = 0; done < out.size(); done += kChunk) {
      const auto length = static_cast<ULONG>(std::min(kChunk, out.size() - done));
      Require(BCryptGenRandom(nullptr, out.data() + done, length, BCRYPT_USE_SYSTEM_PREFERRED_RNG));
    }
  }

  void Sha256(std::string_view bytes, std::span<std::uint8_t, 32> out) override {
    BCRYPT_HASH_HANDLE hash = nullptr;
    Require(BCryptCreateHash(sha256_, &hash, nullptr, 0, nullptr, 0, 0));
    // Lengths are ULONG: longer input goes in parts.
    constexpr std::size_t kChunk = 1u << 30;
    for (std::size_t done = 0; done < bytes.size(); done += kChunk) {
      const auto length = static_cast<ULONG>(std::min(kChunk, bytes.size() - done));
      auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + done));
      Require(BCryptHashData(hash, data, length, 0));
    }
    Require(BCryptFinishHash(hash, out.data(), static_cast<ULONG>(out.size()), 0));
    BCryptDestroyHash(hash);
  }

  void Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out) override {
    if (out.empty()) return;
    // CNG wants a non-null buffer even for the empty password or an empty salt.
    static UCHAR empty = 0;
    auto* passwordBytes =
        password.empty() ? &empty : reinterpret_cast<PUCHAR>(const_cast<char*>(password.data()));
    auto* saltBytes = salt.empty() ? &empty : const_cast<PUCHAR>(salt.data());
    Require(BCryptDeriveKeyPBKDF2(hmac_, passwordBytes, static_cast<ULONG>(password.size()),
                                  saltBytes, static_cast<ULONG>(salt.size()), iterations,
                                  out.data(), static_cast<ULONG>(out.size()), 0));
  }

 private:
  BCRYPT_ALG_HANDLE hmac_ = nullptr;
  BCRYPT_ALG_HANDLE sha256_ = nullptr;
};

}  // namespace

PasswordPrimitives& SystemPasswordPrimitives() {
  static CngPasswordPrimitives primitives;
  return primitives;
}

}  // namespace kaleidra

/*
 * Keeps settings texts in the current user's registry, converting between UTF-8 and UTF-16 at the
 * border. Read and Write both build the key's path with KeyPath and hand the opened key to an
 * OpenKey, which closes it on each way out. Nothing is cached, so a Read goes to the registry
 * anew.
 */
#include "platform/win32/registry_store.h"

#include <windows.h>

#include <vector>

#include "platform/win32/utf.h"

namespace kaleidra::win32 {
namespace {

std::wstring KeyPath(std::string_view application, std::string_view section) {
  return L"Software\\" + Widen(application) + L"\\" + Widen(section);
}

// Copying is deleted because two owners would close the same handle twice.
class OpenKey {
 public:
  explicit OpenKey(HKEY key) : key_(key) {}
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_;
};

}  // namespace

std::string RegistryStore::Read(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view fallback) {
  HKEY raw = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(application, section).c_str(), 0, KEY_QUERY_VALUE,
                    &raw) != ERROR_SUCCESS) {
    return std::string(fallback);
  }
  const OpenKey open(raw);
  const std::wstring name = Widen(key);
  // The value may grow between the size query and the read; try again until it fits.
  std::vector<wchar_t> buffer(64);
  for (;;) {
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    const LONG status = RegQueryValueExW(open.get(), name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    if (status == ERROR_MORE_DATA) {
      // On ERROR_MORE_DATA, bytes holds the size needed. A value of 200 bytes gives 100 + 2
      // characters, and the spare ones also cover an odd byte count.
      buffer.resize(bytes / sizeof(wchar_t) + 2);
      continue;
    }
    if (status != ERROR_SUCCESS || type != REG_SZ) return std::string(fallback);
    // A stored text need not end in NUL, so the scan stops at the stored size. An empty value
    // gives an empty text, not the fallback.
    const std::size_t stored = bytes / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < stored && buffer[length] != L'\0') ++length;
    return Narrow(std::wstring_view(buffer.data(), length));
  }
}

bool RegistryStore::Write(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view text) {
  HKEY raw = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(application, section).c_str(), 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &raw, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const OpenKey open(raw);
  const std::wstring value = Widen(text);
  // The size is in bytes and includes the closing NUL: "abc" is stored as 8 bytes.
  return RegSetValueExW(open.get(), Widen(key).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace kaleidra::win32

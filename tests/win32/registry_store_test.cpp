#include "platform/win32/registry_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace kaleidra::win32 {
namespace {

// Each test works in its own application key and removes it afterwards.
class RegistryStoreTest : public ::testing::Test {
 protected:
  static constexpr const char* kApp = "KaleidraStoreTest";
  static constexpr const wchar_t* kKey = L"Software\\KaleidraStoreTest\\Startup";

  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KaleidraStoreTest"); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KaleidraStoreTest"); }

  void WriteRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
  }

  RegistryStore store;
};

TEST_F(RegistryStoreTest, MissingKeyOrValueGivesTheFallback) {
  EXPECT_EQ(store.Read(kApp, "Startup", "MODE", "ERROR"), "ERROR");
  store.Write(kApp, "Startup", "SYURUI", "1");
  EXPECT_EQ(store.Read(kApp, "Startup", "MODE", "777"), "777");
}

TEST_F(RegistryStoreTest, TextsRoundTripAsRegSz) {
  const std::string texts[] = {"51",
                               "",
                               "16711680",
                               "パスワード ﾊﾟｽﾜｰﾄﾞ",
                               std::string(5000, 'x'),
                               "$pbkdf2-sha256$i=600000$abc$def"};
  for (const std::string& text : texts) {
    store.Write(kApp, "Startup", "PASW", text);
    EXPECT_EQ(store.Read(kApp, "Startup", "PASW", "ERROR"), text);
  }
  DWORD type = 0;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kKey, L"PASW", RRF_RT_ANY, &type, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
}

TEST_F(RegistryStoreTest, HandEditedValuesHaveDefinedReads) {
  const wchar_t embedded[] = L"55\0junk";
  WriteRaw(L"MODE", REG_SZ, embedded, sizeof(embedded));
  EXPECT_EQ(store.Read(kApp, "Startup", "MODE", "ERROR"), "55");

  // Stored without its terminating NUL, as a hand-made value may be.
  WriteRaw(L"SYURUI", REG_SZ, L"12", 2 * sizeof(wchar_t));
  EXPECT_EQ(store.Read(kApp, "Startup", "SYURUI", "ERROR"), "12");

  const DWORD number = 57;
  WriteRaw(L"PASW_SET", REG_DWORD, &number, sizeof(number));
  EXPECT_EQ(store.Read(kApp, "Startup", "PASW_SET", "ERROR"), "ERROR");
  WriteRaw(L"KIDOU", REG_EXPAND_SZ, L"1", 2 * sizeof(wchar_t));
  EXPECT_EQ(store.Read(kApp, "Startup", "KIDOU", "777"), "777");

  // A write replaces a value of another type, so the setting is not stuck.
  store.Write(kApp, "Startup", "PASW_SET", "1");
  EXPECT_EQ(store.Read(kApp, "Startup", "PASW_SET", "ERROR"), "1");
}

}  // namespace
}  // namespace kaleidra::win32

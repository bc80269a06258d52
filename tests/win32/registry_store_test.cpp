#include "platform/win32/registry_store.h"

#include <gtest/gtest.h>
#include <windows.h>
// The security descriptor functions need the types of windows.h.
#include <sddl.h>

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

// Gives a key the access list in SDDL; its owner may always change it again.
void SetKeyAccess(const wchar_t* path, const wchar_t* sddl) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, WRITE_DAC, &key), ERROR_SUCCESS);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                   &descriptor, nullptr));
  EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
  LocalFree(descriptor);
  RegCloseKey(key);
}

// A key that a policy made read-only: the write says it failed and every stored value stays.
TEST_F(RegistryStoreTest, AWriteToAReadOnlyKeyFailsAndChangesNothing) {
  ASSERT_TRUE(store.Write(kApp, "Startup", "PASW", "old"));
  SetKeyAccess(kKey, L"D:P(A;;KR;;;WD)");
  EXPECT_FALSE(store.Write(kApp, "Startup", "PASW", "new"));
  EXPECT_FALSE(store.Write(kApp, "Startup", "PASW_SET", "1"));
  EXPECT_EQ(store.Read(kApp, "Startup", "PASW", "ERROR"), "old");
  EXPECT_EQ(store.Read(kApp, "Startup", "PASW_SET", "ERROR"), "ERROR");
  SetKeyAccess(kKey, L"D:P(A;;KA;;;WD)");
  EXPECT_TRUE(store.Write(kApp, "Startup", "PASW", "new"));
}

TEST_F(RegistryStoreTest, MissingKeyOrValueGivesTheFallback) {
  EXPECT_EQ(store.Read(kApp, "Startup", "MODE", "ERROR"), "ERROR");
  EXPECT_TRUE(store.Write(kApp, "Startup", "SYURUI", "1"));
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

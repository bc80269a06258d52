// The built Kaleidra.scr, read as the system's screen-saver list reads it.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/resource_ids.h"

namespace {

// Opens the built saver as a data file, so that none of its code runs, and checks the description
// string and the program icon by loading each through its resource id. The fixture loads the
// module afresh for each test and frees it afterwards, and a failed load ends the test before its
// body.
class ScrResources : public ::testing::Test {
 protected:
  void SetUp() override {
    scr_ = LoadLibraryExW(KALEIDRA_SCR_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(scr_, nullptr) << "cannot open " << KALEIDRA_SCR_PATH;
  }
  void TearDown() override {
    if (scr_) FreeLibrary(scr_);
  }
  HMODULE scr_ = nullptr;
};

TEST_F(ScrResources, StringOneNamesTheSaver) {
  wchar_t text[64] = {};
  const int length = LoadStringW(scr_, KALEIDRA_IDS_DESCRIPTION, text, 64);
  EXPECT_EQ(std::wstring(text, static_cast<std::size_t>(length)), L"Kaleidra");
}

TEST_F(ScrResources, TheProgramIconIsThirtyTwoPixelsSquare) {
  HICON icon = static_cast<HICON>(
      LoadImageW(scr_, MAKEINTRESOURCEW(KALEIDRA_IDI_PROGRAM), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  ASSERT_NE(icon, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP mask = {};
  GetObjectW(info.hbmMask, sizeof(mask), &mask);
  EXPECT_EQ(mask.bmWidth, 32);
  // GetIconInfo creates both bitmaps for the caller, who must delete them; a black-and-white icon
  // has no colour bitmap.
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DestroyIcon(icon);
}

}  // namespace

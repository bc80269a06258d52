// Events run from inside a handler (a batch that paints lets pending events run) while the
// system's message box is up, and under a flood of input.

#include "platform/win32/message_loop.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "forms_contract_layout.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_window_system.h"

namespace kaleidra::win32 {
namespace {

class Silent : public WindowEvents {};

struct PostedKey {
  UINT message;
  WPARAM key;
};

// What the thread timer below does once the box is up: the keys go to the box's focus, then a
// handler runs the events, as Timer1's batch does while the エラー box waits.
struct BoxVisit {
  std::vector<PostedKey> keys;
  bool closedByKeys = false;
  bool visited = false;
};
BoxVisit visit;

void CALLBACK RunEventsUnderTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowW(L"#32770", L"エラー");
  if (!box || !IsWindowVisible(box)) return;
  KillTimer(nullptr, timer);
  visit.visited = true;
  for (const PostedKey& key : visit.keys) PostMessageW(GetFocus(), key.message, key.key, 1);
  DoEvents();
  visit.closedByKeys = !IsWindowVisible(box);
  if (!visit.closedByKeys) EndDialog(box, IDCANCEL);
}

TEST(MessageLoop, TheMessageBoxAnswersItsKeysWhenAHandlerRunsTheEvents) {
  struct Case {
    const char* name;
    std::vector<PostedKey> keys;
    bool closes;
  };
  const Case cases[] = {
      {"Return", {{WM_KEYDOWN, VK_RETURN}}, true},
      {"Escape", {{WM_KEYDOWN, VK_ESCAPE}}, true},
      {"Space on OK", {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}, true},
      {"a letter", {{WM_KEYDOWN, 'Z'}, {WM_CHAR, 'z'}, {WM_KEYUP, 'Z'}}, false},
  };
  Win32Forms forms;
  Silent events;
  Window& owner = forms.Load(forms_contract::kFormA, events);
  owner.Show();
  DoEvents();
  Win32WindowSystem windows;
  for (const Case& c : cases) {
    visit = {c.keys};
    SetTimer(nullptr, 0, 10, &RunEventsUnderTheBox);
    windows.ShowMessageBox("パスワードが違います", "エラー");
    ASSERT_TRUE(visit.visited) << c.name;
    EXPECT_EQ(visit.closedByKeys, c.closes) << c.name;
    EXPECT_EQ(FindWindowW(L"#32770", L"エラー"), nullptr) << c.name;
  }
  forms.Unload(std::string(owner.Name()));
  DoEvents();
}

// A window that, while its budget lasts, posts itself a new message for each one it handles:
// input that keeps coming as fast as it is taken.
constexpr UINT kFloodMessage = WM_APP + 7;
int floodBudget = 0;
int floodHandled = 0;

LRESULT CALLBACK FloodProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kFloodMessage) return DefWindowProcW(hwnd, message, wParam, lParam);
  ++floodHandled;
  if (--floodBudget > 0) PostMessageW(hwnd, kFloodMessage, 0, 0);
  return 0;
}

TEST(MessageLoop, RunningTheEventsComesBackUnderAFloodOfMessages) {
  WNDCLASSW flood = {};
  flood.lpfnWndProc = &FloodProc;
  flood.hInstance = GetModuleHandleW(nullptr);
  flood.lpszClassName = L"KaleidraFloodTest";
  RegisterClassW(&flood);
  HWND window = CreateWindowExW(0, flood.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, flood.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  constexpr int kBudget = 100000;
  floodBudget = kBudget;
  floodHandled = 0;
  PostMessageW(window, kFloodMessage, 0, 0);
  DoEvents();
  EXPECT_GE(floodHandled, 1) << "what was queued when called runs";
  EXPECT_LT(floodHandled, kBudget) << "it ran until the flood ended";
  floodBudget = 0;
  DestroyWindow(window);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

}  // namespace
}  // namespace kaleidra::win32

// What the end-to-end scripts cannot do with xdotool alone: look inside the program's windows
// with the Windows API, close a window from outside, and host a preview.
//   e2e_tool info TITLE                 rect, topmost, shown, minimised, who is in front and
//                                       holds the keyboard, Wine's X window, child texts
//   e2e_tool count TITLE                how many shown windows of ours are titled TITLE
//   e2e_tool where TITLE CAPTION|#CLASS  screen centre of a control, for xdotool to click
//   e2e_tool close TITLE [SECONDS]      posts WM_CLOSE to every window TITLE of ours, then prints
//                                       every KIDOU value it sees for SECONDS
//   e2e_tool preview PROGRAM            hosts PROGRAM /p, checks the window tree and the end
//   e2e_tool screen                     the virtual screen, the primary monitor's size, the
//                                       desktop's dpi and every monitor, as Windows sees them
//   e2e_tool endsession SECONDS [up]    ends the log-on for every window of ours
//                                       (WM_QUERYENDSESSION, WM_ENDSESSION), from the top of
//                                       the z-order down (or up), then as close
//   e2e_tool attack TITLE               asks our window TITLE to minimise, maximise, move, size,
//                                       leave the topmost band, as another program may
//   e2e_tool front SECONDS              a window of its own, topmost and in front, that counts
//                                       its keys; prints them and who is in front at the end
//   e2e_tool decoy TITLE SECONDS        keeps a hidden window of another class titled TITLE
//   e2e_tool title CLASS                the title of a visible top-level window of that class
//   e2e_tool store-access read|all      lets everyone only read, or do anything with, the
//                                       settings key (it must exist), as a policy might
//   e2e_tool repaint TITLE              asks our window TITLE's picture boxes to paint their
//                                       middle again, as after an uncover
// Exit status 0 when the window was found (or the preview behaved), 1 otherwise.

#include <windows.h>
// The security descriptor functions need the types of windows.h.
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t kFormClass[] = L"KaleidraForm";

void Print(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), length,
                      nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::wstring TextOf(HWND hwnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

// Our windows by title; a message box has the system's dialog class instead.
HWND FindOurs(const std::wstring& title) {
  if (HWND form = FindWindowW(kFormClass, title.c_str())) return form;
  return FindWindowW(L"#32770", title.c_str());
}

std::wstring RectText(const RECT& rect) {
  return std::to_wstring(rect.left) + L" " + std::to_wstring(rect.top) + L" " +
         std::to_wstring(rect.right) + L" " + std::to_wstring(rect.bottom);
}

// The title of the top-level window that holds the keyboard, whichever program owns it.
std::wstring KeyboardHolder() {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(0, &info) || !info.hwndFocus) return L"-";
  return TextOf(GetAncestor(info.hwndFocus, GA_ROOT));
}

int Info(const std::wstring& title) {
  HWND window = FindOurs(title);
  if (!window) return 1;
  RECT rect = {};
  GetWindowRect(window, &rect);
  Print(L"rect " + RectText(rect));
  const bool topmost = GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST;
  Print(std::wstring(L"topmost ") + (topmost ? L"1" : L"0"));
  Print(std::wstring(L"visible ") + (IsWindowVisible(window) ? L"1" : L"0"));
  Print(std::wstring(L"iconic ") + (IsIconic(window) ? L"1" : L"0"));
  HWND front = GetForegroundWindow();
  Print(L"front " + (front ? TextOf(front) : std::wstring(L"-")));
  Print(L"keyboard " + KeyboardHolder());
  // Wine's X11 window behind ours, for xdotool to compare with the X input focus.
  const auto x11 = reinterpret_cast<UINT_PTR>(GetPropW(window, L"__wine_x11_whole_window"));
  Print(L"x11 " + std::to_wstring(x11));
  for (HWND child : Children(window)) {
    if (IsWindowVisible(child)) Print(L"text " + TextOf(child));
  }
  return 0;
}

int Where(const std::wstring& title, const std::wstring& control) {
  HWND window = FindOurs(title);
  if (!window) return 1;
  const bool wantClass = control.starts_with(L"#");
  const std::wstring className = wantClass ? control.substr(1) : std::wstring();
  for (HWND child : Children(window)) {
    const bool byClass = wantClass && ClassOf(child) == className;
    if (byClass || TextOf(child) == control) {
      RECT rect = {};
      GetWindowRect(child, &rect);
      Print(std::to_wstring((rect.left + rect.right) / 2) + L" " +
            std::to_wstring((rect.top + rect.bottom) / 2));
      return 0;
    }
  }
  return 1;
}

std::wstring Kidou() {
  wchar_t value[64] = {};
  DWORD bytes = sizeof(value) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Kaleidra\\Startup", L"KIDOU", RRF_RT_REG_SZ,
                   nullptr, value, &bytes) != ERROR_SUCCESS) {
    return L"missing";
  }
  return value;
}

int Screen() {
  const RECT all = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  Print(L"virtual " + RectText(all));
  Print(L"primary " + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L" " +
        std::to_wstring(GetSystemMetrics(SM_CYSCREEN)));
  HDC screen = GetDC(nullptr);
  Print(L"dpi " + std::to_wstring(GetDeviceCaps(screen, LOGPIXELSX)));
  ReleaseDC(nullptr, screen);
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, RECT*, LPARAM) {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        GetMonitorInfoW(monitor, &info);
        Print(L"monitor " + RectText(info.rcMonitor));
        return TRUE;
      },
      0);
  return 0;
}

// Asks as another program may; a window that obeys shows it in `info` afterwards.
int Attack(const std::wstring& title) {
  HWND window = FindWindowW(kFormClass, title.c_str());
  if (!window) return 1;
  for (const WPARAM command : {SC_MINIMIZE, SC_MAXIMIZE, SC_MOVE, SC_SIZE, SC_TASKLIST}) {
    PostMessageW(window, WM_SYSCOMMAND, command, 0);
  }
  ShowWindow(window, SW_MINIMIZE);
  Sleep(300);
  ShowWindow(window, SW_MAXIMIZE);
  SetWindowPos(window, HWND_NOTOPMOST, 100, 100, 300, 200, SWP_NOACTIVATE);
  SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  MoveWindow(window, 50, 60, 400, 300, TRUE);
  ShowWindow(window, SW_SHOWMINNOACTIVE);
  return 0;
}

// Another program that puts itself in front of everything and waits for the keyboard.
int Front(int seconds) {
  static int keys = 0;
  WNDCLASSW intruder = {};
  intruder.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_KEYDOWN || message == WM_CHAR) ++keys;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  };
  intruder.hInstance = GetModuleHandleW(nullptr);
  intruder.lpszClassName = L"Intruder";
  RegisterClassW(&intruder);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, L"Intruder", L"intruder", WS_POPUP | WS_VISIBLE, 0,
                                0, 400, 300, nullptr, nullptr, intruder.hInstance, nullptr);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int tries = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (tries++ < 5) {
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
      SetForegroundWindow(window);
      SetFocus(window);
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(20);
  }
  HWND front = GetForegroundWindow();
  Print(L"keys " + std::to_wstring(keys));
  Print(L"front " + (front ? TextOf(front) : std::wstring(L"-")));
  Print(L"keyboard " + KeyboardHolder());
  DestroyWindow(window);
  return 0;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows(
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

int Count(const std::wstring& title) {
  int count = 0;
  for (HWND window : TopLevelWindows()) {
    if (ClassOf(window) == kFormClass && TextOf(window) == title && IsWindowVisible(window)) {
      ++count;
    }
  }
  Print(std::to_wstring(count));
  return 0;
}

int Close(const std::wstring& title, int seconds, bool endSession, bool upwards = false) {
  std::vector<HWND> all = TopLevelWindows();
  if (upwards) std::reverse(all.begin(), all.end());
  bool found = false;
  for (HWND window : all) {
    // The end of the log-on reaches every window, an open unlock dialog too.
    if (ClassOf(window) != kFormClass || (!endSession && TextOf(window) != title)) continue;
    found = true;
    if (!endSession) {
      PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (SendMessageW(window, WM_QUERYENDSESSION, 0, 0)) {
      // Windows waits for the answer to the query; the end itself needs no answer here.
      SendNotifyMessageW(window, WM_ENDSESSION, TRUE, 0);
    }
  }
  if (!found) return 1;
  std::wstring last;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const std::wstring now = Kidou();
    if (now != last) Print(L"KIDOU " + now);
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}

// Handles sent and posted messages while waiting, as a host's preview window must.
bool WaitFor(HANDLE process, DWORD milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (MsgWaitForMultipleObjects(1, &process, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0)
      return true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  return false;
}

HWND WaitForChild(HWND host, HANDLE process) {
  for (int i = 0; i < 200; ++i) {
    if (HWND child = FindWindowExW(host, nullptr, kFormClass, nullptr)) return child;
    if (WaitFor(process, 50)) return nullptr;
  }
  return nullptr;
}

int Preview(const std::wstring& program) {
  HWND frame = CreateWindowExW(0, L"STATIC", L"preview host", WS_POPUP | WS_VISIBLE, 100, 100, 700,
                               550, nullptr, nullptr, nullptr, nullptr);
  HWND host = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 20, 30, 640, 480, frame,
                              nullptr, nullptr, nullptr);
  std::wstring line =
      L"\"" + program + L"\" /p " + std::to_wstring(reinterpret_cast<UINT_PTR>(host));
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    Print(L"cannot start the program");
    return 1;
  }
  int failures = 0;
  const auto check = [&failures](bool ok, const wchar_t* what) {
    Print(std::wstring(ok ? L"ok " : L"FAILED ") + what);
    if (!ok) ++failures;
  };
  HWND preview = WaitForChild(host, process.hProcess);
  check(preview != nullptr, L"the preview is a child of the host window");
  if (preview) {
    WaitFor(process.hProcess, 1000);
    RECT hostRect = {}, previewRect = {};
    GetWindowRect(host, &hostRect);
    GetWindowRect(preview, &previewRect);
    check(EqualRect(&hostRect, &previewRect), L"the preview covers the host window exactly");
    check((GetWindowLongPtrW(preview, GWL_STYLE) & WS_CHILD) != 0, L"the preview has WS_CHILD");
    check(IsWindowVisible(preview), L"the preview is shown");
    DWORD owner = 0;
    GetWindowThreadProcessId(preview, &owner);
    check(owner == process.dwProcessId, L"the preview belongs to the started process");
    check(!WaitFor(process.hProcess, 500), L"the preview run lives while its host does");
    // The preview was 640 x 480 like its host: after the host shrinks it must take the new size.
    SetWindowPos(host, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(host, &hostRect);
    bool followed = false;
    for (int i = 0; i < 30 && !followed; ++i) {
      WaitFor(process.hProcess, 100);
      GetWindowRect(preview, &previewRect);
      followed = EqualRect(&hostRect, &previewRect);
    }
    check(hostRect.right - hostRect.left == 320 && followed,
          L"the preview follows its host from 640 x 480 to 320 x 240");
  }
  DestroyWindow(host);
  check(WaitFor(process.hProcess, 8000), L"the process ends when the host window is destroyed");
  TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  DestroyWindow(frame);
  return failures == 0 ? 0 : 1;
}

// The system's own dialogs (the colour picker) carry a title in the user's language.
int Title(const std::wstring& className) {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, className.c_str(), nullptr))) {
    if (IsWindowVisible(window)) {
      Print(TextOf(window));
      return 0;
    }
  }
  return 1;
}

// Another program's window that happens to carry one of our titles, never in front.
int Decoy(const std::wstring& title, int seconds) {
  HWND window = CreateWindowExW(0, L"STATIC", title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  if (!window) return 1;
  Print(L"holding");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  DestroyWindow(window);
  return 0;
}

int StoreAccess(const std::wstring& access) {
  const wchar_t* sddl = access == L"read" ? L"D:P(A;;KR;;;WD)" : L"D:P(A;;KA;;;WD)";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kaleidra\\Startup", 0, WRITE_DAC, &key) !=
      ERROR_SUCCESS) {
    return 1;
  }
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  bool set = ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                  &descriptor, nullptr) &&
             RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
  LocalFree(descriptor);
  RegCloseKey(key);
  return set ? 0 : 1;
}

// Asks our window TITLE's picture boxes to paint their middle again, as the system does for the
// part of a window that another one uncovers.
int Repaint(const std::wstring& title) {
  HWND window = FindOurs(title);
  if (!window) return 1;
  int asked = 0;
  for (HWND child : Children(window)) {
    if (ClassOf(child) != L"KaleidraPicture" || !IsWindowVisible(child)) continue;
    RECT client = {};
    GetClientRect(child, &client);
    // Off the corner, so that a part painted from the wrong place in the picture shows.
    const RECT middle = {client.right / 4, client.bottom / 4, client.right * 3 / 4,
                         client.bottom * 3 / 4};
    if (RedrawWindow(child, &middle, nullptr, RDW_INVALIDATE | RDW_UPDATENOW)) ++asked;
  }
  return asked > 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == L"info") return Info(args[1]);
  if (args.size() == 2 && args[0] == L"count") return Count(args[1]);
  if (args.size() == 3 && args[0] == L"where") return Where(args[1], args[2]);
  if (args.size() == 2 && args[0] == L"close") return Close(args[1], 0, false);
  if (args.size() == 3 && args[0] == L"close") return Close(args[1], _wtoi(args[2].c_str()), false);
  if (args.size() == 2 && args[0] == L"endsession") return Close({}, _wtoi(args[1].c_str()), true);
  if (args.size() == 3 && args[0] == L"endsession" && args[2] == L"up") {
    return Close({}, _wtoi(args[1].c_str()), true, true);
  }
  if (args.size() == 1 && args[0] == L"screen") return Screen();
  if (args.size() == 2 && args[0] == L"attack") return Attack(args[1]);
  if (args.size() == 2 && args[0] == L"front") return Front(_wtoi(args[1].c_str()));
  if (args.size() == 2 && args[0] == L"preview") return Preview(args[1]);
  if (args.size() == 3 && args[0] == L"decoy") return Decoy(args[1], _wtoi(args[2].c_str()));
  if (args.size() == 2 && args[0] == L"title") return Title(args[1]);
  if (args.size() == 2 && args[0] == L"store-access") return StoreAccess(args[1]);
  if (args.size() == 2 && args[0] == L"repaint") return Repaint(args[1]);
  Print(
      L"usage: e2e_tool info|where|close|endsession|preview|screen|attack|front|decoy|title|"
      L"store-access|repaint ...");
  return 2;
}

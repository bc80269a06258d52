// What the end-to-end scripts cannot do with xdotool alone: look inside the program's windows
// with the Windows API, close a window from outside, and host a preview.
//   e2e_tool info TITLE                 rect, topmost, child texts of our window TITLE
//   e2e_tool where TITLE CAPTION|#CLASS  screen centre of a control, for xdotool to click
//   e2e_tool close TITLE [SECONDS]      posts WM_CLOSE to every window TITLE of ours, then prints
//                                       every KIDOU value it sees for SECONDS
//   e2e_tool preview PROGRAM            hosts PROGRAM /p, checks the window tree and the end
//   e2e_tool store-access read|all      lets everyone only read, or do anything with, the
//                                       settings key (it must exist), as a policy might
// Exit status 0 when the window was found (or the preview behaved), 1 otherwise.

#include <windows.h>
// The security descriptor functions need the types of windows.h.
#include <sddl.h>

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

int Info(const std::wstring& title) {
  HWND window = FindOurs(title);
  if (!window) return 1;
  RECT rect = {};
  GetWindowRect(window, &rect);
  Print(L"rect " + std::to_wstring(rect.left) + L" " + std::to_wstring(rect.top) + L" " +
        std::to_wstring(rect.right) + L" " + std::to_wstring(rect.bottom));
  const bool topmost = GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST;
  Print(std::wstring(L"topmost ") + (topmost ? L"1" : L"0"));
  Print(std::wstring(L"visible ") + (IsWindowVisible(window) ? L"1" : L"0"));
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

int Close(const std::wstring& title, int seconds) {
  std::vector<HWND> all;
  EnumWindows(
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  bool found = false;
  for (HWND window : all) {
    if (ClassOf(window) == kFormClass && TextOf(window) == title) {
      PostMessageW(window, WM_CLOSE, 0, 0);
      found = true;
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
  HWND frame = CreateWindowExW(0, L"STATIC", L"preview host", WS_POPUP | WS_VISIBLE, 100, 100, 300,
                               250, nullptr, nullptr, nullptr, nullptr);
  HWND host = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 20, 30, 152, 112, frame,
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
  }
  DestroyWindow(host);
  check(WaitFor(process.hProcess, 8000), L"the process ends when the host window is destroyed");
  TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  DestroyWindow(frame);
  return failures == 0 ? 0 : 1;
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == L"info") return Info(args[1]);
  if (args.size() == 3 && args[0] == L"where") return Where(args[1], args[2]);
  if (args.size() == 2 && args[0] == L"close") return Close(args[1], 0);
  if (args.size() == 3 && args[0] == L"close") return Close(args[1], _wtoi(args[2].c_str()));
  if (args.size() == 2 && args[0] == L"preview") return Preview(args[1]);
  if (args.size() == 2 && args[0] == L"store-access") return StoreAccess(args[1]);
  Print(L"usage: e2e_tool info|where|close|preview|store-access ...");
  return 2;
}

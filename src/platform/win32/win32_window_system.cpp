#include "platform/win32/win32_window_system.h"

#include <windows.h>
// commdlg.h needs the types of windows.h.
#include <commdlg.h>

#include <array>
#include <span>
#include <string>

#include "platform/win32/current_screen.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/utf.h"

namespace kaleidra::win32 {
namespace {

HWND AsHwnd(NativeWindow window) { return reinterpret_cast<HWND>(window); }

constexpr wchar_t kSaverRunName[] = L"Local\\Kaleidra.Saver";
// A relaunch waits this long for the saver it replaces to go; then it runs on without the mutex
// rather than leave no saver at all.
constexpr ULONGLONG kClaimPatienceMs = 30000;
constexpr UINT kClaimRetryMs = 20;
constexpr ULONGLONG kHandOverPatienceMs = 15000;
// Under Wine the new saver's word can come before the X server has carried out its requests
// (they leave with its next wait for messages): a window of this saver destroyed meanwhile
// while it holds the X focus would hand that focus to whatever the window manager picks.
constexpr ULONGLONG kHandOverGraceMs = 50;
constexpr DWORD kHandOverPollMs = 20;

bool Taken(HANDLE mutex) {
  const DWORD answer = WaitForSingleObject(mutex, 0);
  // Abandoned: the saver that held it ended without letting go, which is how a saver ends.
  return answer == WAIT_OBJECT_0 || answer == WAIT_ABANDONED;
}

// The claim a relaunch has yet to take: one per process, as the saver run is.
struct PendingClaim {
  HANDLE mutex = nullptr;
  ULONGLONG giveUpAt = 0;
};
PendingClaim pendingClaim;

// A thread timer: it runs on the user-interface thread, which then owns the mutex.
void CALLBACK RetryClaim(HWND, UINT, UINT_PTR timer, DWORD) {
  if (Taken(pendingClaim.mutex) || GetTickCount64() >= pendingClaim.giveUpAt) {
    KillTimer(nullptr, timer);
  }
}

// The event by which the saver of that process says it holds the screen: named by its process,
// so that no word of an earlier saver can pass for it.
std::wstring ScreenHeldName(DWORD process) {
  return L"Local\\Kaleidra.ScreenHeld." + std::to_wstring(process);
}

// Windows a message box or the colour picker belongs to: the active one of ours, if any.
HWND OwnerWindow() { return GetActiveWindow(); }

// Under Wine, a message box that hides while it has the keyboard gives the X input focus back to
// the X server, and the window manager hands it to another program before the owner takes it
// (under a lock: the terminal behind gets what is typed next). So the owner takes the keyboard
// while the box is still up. One box at a time: it is modal, on the one user-interface thread.
struct OpenMessageBox {
  HHOOK hook = nullptr;
  HWND box = nullptr;
  WNDPROC proc = nullptr;
};
OpenMessageBox openBox;

LRESULT CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGING &&
      (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) &&
      GetActiveWindow() == box) {
    if (HWND owner = GetWindow(box, GW_OWNER); owner && IsWindowEnabled(owner)) {
      SetActiveWindow(owner);
    }
  }
  return CallWindowProcW(openBox.proc, box, message, wParam, lParam);
}

// The box's window is known first when it is about to be activated.
LRESULT CALLBACK WatchMessageBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && !openBox.box) {
    HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    if (GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, L"#32770") == 0) {
      openBox.box = window;
      openBox.proc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageBoxProc)));
    }
  }
  return CallNextHookEx(openBox.hook, code, wParam, lParam);
}

// Which of the handles was signalled first, or -1 once the time has passed; meanwhile only the
// messages other threads send are handled.
int WaitHandlingSentMessages(std::span<const HANDLE> handles, ULONGLONG patienceMs) {
  const ULONGLONG giveUpAt = GetTickCount64() + patienceMs;
  const auto count = static_cast<DWORD>(handles.size());
  while (GetTickCount64() < giveUpAt) {
    const DWORD woke =
        MsgWaitForMultipleObjects(count, handles.data(), FALSE, kHandOverPollMs, QS_SENDMESSAGE);
    if (woke < WAIT_OBJECT_0 + count) return static_cast<int>(woke - WAIT_OBJECT_0);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return -1;
}

}  // namespace

std::wstring ArgumentsOf(std::wstring_view line) {
  std::size_t at = 0;
  if (!line.empty() && line[0] == L'"') {
    const std::size_t close = line.find(L'"', 1);
    at = close == std::wstring_view::npos ? line.size() : close + 1;
  }
  while (at < line.size() && line[at] != L' ' && line[at] != L'\t') ++at;
  if (at < line.size()) ++at;
  return std::wstring(line.substr(at));
}

std::wstring QuoteArgument(std::wstring_view argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring_view::npos) {
    return std::wstring(argument);
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: double them there, and escape the quote.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

Win32WindowSystem::~Win32WindowSystem() {
  if (lastStarted_) CloseHandle(lastStarted_);
  // Closing the handle lets go of nothing: the mutex is free when the thread that took it ends.
  if (saverRun_) CloseHandle(saverRun_);
}

std::string Win32WindowSystem::CommandLine() { return Narrow(ArgumentsOf(GetCommandLineW())); }

std::string Win32WindowSystem::ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string Win32WindowSystem::ForegroundWindowClass() {
  HWND front = GetForegroundWindow();
  if (!front) return {};
  std::array<wchar_t, 257> name = {};
  const int length = GetClassNameW(front, name.data(), static_cast<int>(name.size()));
  return length > 0 ? Narrow(std::wstring_view(name.data(), static_cast<std::size_t>(length))) : "";
}

NativeWindow Win32WindowSystem::FindWindowByTitle(std::string_view className,
                                                  std::string_view title) {
  // FindWindowW would take an empty class as any class: then another program's window with the
  // same title would pass for a copy of ours.
  if (className.empty()) return 0;
  const std::wstring wideClass = Widen(className);
  const std::wstring wideTitle = Widen(title);
  HWND found = FindWindowW(wideClass.c_str(), wideTitle.c_str());
  return reinterpret_cast<NativeWindow>(found);
}

bool Win32WindowSystem::WindowRect(NativeWindow window, PixelRect& rect) {
  RECT native = {};
  if (!window || !GetWindowRect(AsHwnd(window), &native)) return false;
  rect = {native.left, native.top, native.right, native.bottom};
  return true;
}

void Win32WindowSystem::SetParentWindow(NativeWindow child, NativeWindow parent) {
  // A parent that does not exist leaves the child where it is; its host watch then closes it.
  if (!child || !parent || !IsWindow(AsHwnd(parent)) || !IsWindow(AsHwnd(child))) return;
  // WS_CHILD first, so that the window is clipped to its parent and never takes the foreground.
  const LONG_PTR style = GetWindowLongPtrW(AsHwnd(child), GWL_STYLE);
  SetWindowLongPtrW(AsHwnd(child), GWL_STYLE, style | WS_CHILD);
  SetParent(AsHwnd(child), AsHwnd(parent));
}

void Win32WindowSystem::MakeTopmost(NativeWindow window) {
  constexpr UINT kShowNoMoveNoSizeNoActivate = 0x53;
  if (window) SetWindowPos(AsHwnd(window), HWND_TOPMOST, 0, 0, 0, 0, kShowNoMoveNoSizeNoActivate);
}

ScreenMetrics Win32WindowSystem::Screen() { return CurrentScreen(); }

void Win32WindowSystem::ShowMessageBox(std::string_view text, std::string_view title) {
  openBox = {SetWindowsHookExW(WH_CBT, &WatchMessageBox, nullptr, GetCurrentThreadId())};
  MessageBoxW(OwnerWindow(), Widen(text).c_str(), Widen(title).c_str(), MB_ICONEXCLAMATION | MB_OK);
  if (openBox.hook) UnhookWindowsHookEx(openBox.hook);
  openBox = {};
}

Colour Win32WindowSystem::ChooseColour(Colour held) {
  static std::array<COLORREF, 16> custom = [] {
    std::array<COLORREF, 16> white;
    white.fill(RGB(255, 255, 255));
    return white;
  }();
  CHOOSECOLORW choose = {};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = OwnerWindow();
  choose.rgbResult = held & 0x00FFFFFFu;
  choose.lpCustColors = custom.data();
  choose.Flags = CC_RGBINIT | CC_ANYCOLOR;
  return ChooseColorW(&choose) ? static_cast<Colour>(choose.rgbResult) : held;
}

void Win32WindowSystem::StartProcess(const std::string& program,
                                     const std::vector<std::string>& arguments) {
  const std::wstring application = Widen(program);
  std::wstring commandLine = QuoteArgument(application);
  for (const std::string& argument : arguments)
    commandLine += L" " + QuoteArgument(Widen(argument));
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    if (lastStarted_) CloseHandle(lastStarted_);
    lastStarted_ = process.hProcess;
  }
}

bool Win32WindowSystem::ClaimSaverRun(bool relaunch) {
  if (!saverRun_) saverRun_ = CreateMutexW(nullptr, FALSE, kSaverRunName);
  // Without the object (a broken session) a saver must still be able to lock.
  if (!saverRun_ || Taken(saverRun_)) return true;
  if (!relaunch) return false;
  // The saver this one replaces lets go when it has gone, after this one holds the screen.
  pendingClaim = {saverRun_, GetTickCount64() + kClaimPatienceMs};
  SetTimer(nullptr, 0, kClaimRetryMs, &RetryClaim);
  return true;
}

void Win32WindowSystem::HandOverScreen() {
  // No process started: nothing will take over.
  if (!lastStarted_) return;
  HANDLE held =
      CreateEventW(nullptr, TRUE, FALSE, ScreenHeldName(GetProcessId(lastStarted_)).c_str());
  if (!held) return;
  // Either said, or the new saver ended without taking over.
  const HANDLE either[] = {held, lastStarted_};
  if (WaitHandlingSentMessages(either, kHandOverPatienceMs) == 0) {
    WaitHandlingSentMessages({&lastStarted_, 1}, kHandOverGraceMs);
  }
  CloseHandle(held);
}

void AnnounceScreenHeld() {
  // Kept open for the process's life, so that the word outlasts a predecessor that asks late.
  static const HANDLE held =
      CreateEventW(nullptr, TRUE, FALSE, ScreenHeldName(GetCurrentProcessId()).c_str());
  if (held) SetEvent(held);
}

void Win32WindowSystem::DoEvents() { win32::DoEvents(); }

}  // namespace kaleidra::win32

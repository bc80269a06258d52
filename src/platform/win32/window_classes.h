#pragma once
// What the parts of Win32Window share: the window classes, control ids and timer ids.

#include <windows.h>

namespace kaleidra::win32 {

inline constexpr wchar_t kFormClass[] = L"KaleidraForm";
inline constexpr wchar_t kPictureClass[] = L"KaleidraPicture";
// Control ids start above IDOK and IDCANCEL, which IsDialogMessage sends for Enter and Esc.
inline constexpr int kFirstControlId = 100;
inline constexpr UINT_PTR kHostWatchTimer = 1;
inline constexpr UINT kHostWatchMs = 500;
// A locked saver checks this often that no other program has taken the front or the keyboard.
inline constexpr UINT_PTR kScreenWatchTimer = 2;
inline constexpr UINT kScreenWatchMs = 200;
// After one of our windows closes or hides over a locked saver, the X server lets the window
// manager hand the keyboard to another program, at a time later than the one Wine gives with the
// focus at once: the saver takes it back from a timer of its own, a few times, as soon as the
// window manager has acted.
inline constexpr UINT_PTR kRetakeInputTimer = 3;
inline constexpr UINT kRetakeInputMs = 15;
inline constexpr int kRetakes = 12;
// Wine stamps its X focus requests with a time that lags the X server's by however late the
// saver read its first input event, and the server ignores a request older than the last focus
// change: a retake just after another client took the keyboard may be lost while Windows reports
// it ours. So the screen watch goes on taking the keyboard for this long after every activation.
inline constexpr DWORD kRetakeSpanMs = 2500;
// Posted by a window that holds the screen to itself, so that it acts after the window system
// has finished the change it is being told of.
inline constexpr UINT kRestoreMessage = WM_APP + 1;
inline constexpr UINT kTakeInputMessage = WM_APP + 2;
inline constexpr UINT kScreenHeldMessage = WM_APP + 3;

// One class for every form, so that the single-copy guard finds our windows by class and title.
void RegisterWindowClasses();

}  // namespace kaleidra::win32

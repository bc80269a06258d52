#pragma once
// The pictures stored with the program, and the invisible pointer made at run time.
// A picture that is not in the executable (a unit test) is null and draws nothing.

#include <windows.h>

namespace kaleidra::win32 {

HICON ProgramIcon(int size);
HBITMAP PreviewBitmap();
// A 32 x 32 cursor whose every pixel is transparent.
HCURSOR TransparentCursor();

}  // namespace kaleidra::win32

#pragma once
// UTF-8 inside the program, UTF-16 at the Windows API.

#include <string>
#include <string_view>

namespace kaleidra::win32 {

// Invalid UTF-8 becomes U+FFFD; it never fails.
std::wstring Widen(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view text);

}  // namespace kaleidra::win32

// Wide strings are UTF-16, as the game's original platform had them: the code-page
// conversion produces them, and the platform calls that take a path or a caption
// take them. char16_t keeps them UTF-16 on Linux, where wchar_t is 32 bits.
#pragma once

#include <string>
#include <string_view>

using WCHAR = char16_t;
using LPCWSTR = const char16_t*;
using WideString = std::u16string;

// UTF-16 to UTF-8, for handing a wide path or text to the C library and SDL.
// An unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view text);

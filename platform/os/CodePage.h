// Code-page conversion between narrow strings and UTF-16, as MultiByteToWideChar
// and WideCharToMultiByte do it. The game's narrow texts are code page 932
// (Shift_JIS with the Windows extensions); 65001 is UTF-8.
#pragma once

#include "platform/os/WideString.h"

#include <string>
#include <string_view>

using UINT = unsigned int;

inline constexpr UINT CP_SHIFT_JIS = 932;
inline constexpr UINT CP_UTF8 = 65001;

// Converts the bytes of `text` (no terminator needed) to UTF-16. Bytes that are
// not valid in the code page become U+FFFD; an unknown code page gives "".
WideString MultiByteToWide(UINT codePage, std::string_view text);

// Converts UTF-16 to the code page. Characters the code page lacks become '?';
// an unknown code page gives "".
std::string WideToMultiByte(UINT codePage, std::u16string_view text);

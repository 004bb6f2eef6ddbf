// Narrow-to-wide text conversion for the framework: window names, texture paths and
// sound paths are narrow code-page-932 strings that the platform takes as UTF-16.
#pragma once

#include "platform/os/CodePage.h"

#include <string>

// The UTF-16 form of `text` in `codePage` (the game always passes 932); empty when
// the text is empty or nothing in it converts.
WideString ZuMultiByteToWide(const std::string& text, UINT codePage);

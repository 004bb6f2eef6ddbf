/*
 * Hands the conversion to the platform layer, which takes the code page first.
 */
#include "framework/ZuString.h"

WideString ZuMultiByteToWide(const std::string& text, UINT codePage)
{
    return MultiByteToWide(codePage, text);
}

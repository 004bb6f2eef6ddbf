// MessageBoxA over SDL's message box, and the COM start and end the program makes.
#include "platform/os/Win32Internal.h"

#include "platform/os/CodePage.h"

#include <cstdio>

namespace {

bool g_capture = false;
std::vector<MessageBoxRecord> g_captured;

Uint32 SdlBoxFlags(UINT type)
{
    switch (type & 0xF0u) { // the icon bits
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // The program's narrow texts are code page 932, the ANSI code page it was written for.
    const WideString wideText = MultiByteToWide(CP_SHIFT_JIS, text ? text : "");
    const WideString wideCaption = MultiByteToWide(CP_SHIFT_JIS, caption ? caption : "");
    if (g_capture) {
        g_captured.push_back(MessageBoxRecord{owner, wideText, wideCaption, type});
        return IDOK;
    }
    const std::string utf8Text = WideToUtf8(wideText);
    const std::string utf8Caption = WideToUtf8(wideCaption);
    const win32::Window* window = win32::FindWindow(owner);
    const bool shown = win32::EnsureSdlVideo() &&
                       SDL_ShowSimpleMessageBox(SdlBoxFlags(type), utf8Caption.c_str(), utf8Text.c_str(),
                                                window ? window->sdl : nullptr) == 0;
    if (!shown)
        std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    return IDOK;
}

HRESULT CoInitializeEx(LPVOID, DWORD)
{
    return S_OK;
}

void CoUninitialize()
{
}

void CaptureMessageBoxesForTest(bool capture)
{
    g_capture = capture;
    g_captured.clear();
}

std::vector<MessageBoxRecord> TakeMessageBoxesForTest()
{
    std::vector<MessageBoxRecord> taken;
    taken.swap(g_captured);
    return taken;
}

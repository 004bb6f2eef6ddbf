// Polled keyboard and mouse, the cursor and the active window, over SDL's device
// state, with a script that tests can put in the devices' place.
#include "platform/os/Win32Internal.h"

#include <array>
#include <bitset>

namespace win32 {
namespace {

struct KeyPair {
    int virtualKey;
    SDL_Scancode scancode;
};

// Virtual keys with a key of their own on the keyboard; letters and digits are added below.
constexpr KeyPair kNamedKeys[] = {
    {VK_BACK, SDL_SCANCODE_BACKSPACE}, {VK_TAB, SDL_SCANCODE_TAB},       {VK_RETURN, SDL_SCANCODE_RETURN},
    {VK_ESCAPE, SDL_SCANCODE_ESCAPE},  {VK_SPACE, SDL_SCANCODE_SPACE},   {VK_PRIOR, SDL_SCANCODE_PAGEUP},
    {VK_NEXT, SDL_SCANCODE_PAGEDOWN},  {VK_END, SDL_SCANCODE_END},       {VK_HOME, SDL_SCANCODE_HOME},
    {VK_LEFT, SDL_SCANCODE_LEFT},      {VK_UP, SDL_SCANCODE_UP},         {VK_RIGHT, SDL_SCANCODE_RIGHT},
    {VK_DOWN, SDL_SCANCODE_DOWN},      {VK_INSERT, SDL_SCANCODE_INSERT}, {VK_DELETE, SDL_SCANCODE_DELETE},
};
constexpr int kFunctionKeyCount = 12;

constexpr int kVirtualKeyCount = 256;
constexpr SHORT kHeldBit = static_cast<SHORT>(0x8000); // bit 15

struct KeyTables {
    std::array<SDL_Scancode, kVirtualKeyCount> scancodeOf{};
    std::array<int, SDL_NUM_SCANCODES> virtualKeyOf{};
};

KeyTables BuildKeyTables()
{
    KeyTables t;
    auto add = [&t](int virtualKey, SDL_Scancode scancode) {
        t.scancodeOf[virtualKey] = scancode;
        t.virtualKeyOf[scancode] = virtualKey;
    };
    for (const KeyPair& k : kNamedKeys)
        add(k.virtualKey, k.scancode);
    for (int i = 0; i < 26; ++i)
        add('A' + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i));
    add('0', SDL_SCANCODE_0); // SDL numbers 1 to 9 first, then 0
    for (int i = 1; i <= 9; ++i)
        add('0' + i, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i - 1));
    for (int i = 0; i < kFunctionKeyCount; ++i)
        add(VK_F1 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i));
    return t;
}

const KeyTables& Tables()
{
    static const KeyTables tables = BuildKeyTables();
    return tables;
}

struct InputScript {
    bool active = false;
    std::bitset<kVirtualKeyCount> held;
    POINT cursor;
    HWND activeWindow = nullptr;
};
InputScript g_script;

// Presses seen in the events since the last polls: a button or key pressed and
// released between two polls still reads as held by the polls that follow, so a
// tap is not lost. A press stays until a poll has read it and events are taken again.
std::bitset<kVirtualKeyCount> g_pressed;
std::bitset<kVirtualKeyCount> g_pressedPolled;

int g_cursorCount = 0; // the cursor shows while this is >= 0

void StartScript()
{
    g_script.active = true;
}

} // namespace

int VirtualKeyFromScancode(SDL_Scancode scancode)
{
    return (scancode >= 0 && scancode < SDL_NUM_SCANCODES) ? Tables().virtualKeyOf[scancode] : 0;
}

SDL_Scancode ScancodeFromVirtualKey(int virtualKey)
{
    return (virtualKey >= 0 && virtualKey < kVirtualKeyCount) ? Tables().scancodeOf[virtualKey] : SDL_SCANCODE_UNKNOWN;
}

int VirtualKeyFromMouseButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    default: return 0;
    }
}

void NotePress(int virtualKey)
{
    if (virtualKey > 0 && virtualKey < kVirtualKeyCount)
        g_pressed[virtualKey] = true;
}

void DropPolledPresses()
{
    g_pressed &= ~g_pressedPolled;
    g_pressedPolled.reset();
}

Uint32 MouseButtonMask(int virtualKey)
{
    switch (virtualKey) {
    case VK_LBUTTON: return SDL_BUTTON_LMASK;
    case VK_RBUTTON: return SDL_BUTTON_RMASK;
    case VK_MBUTTON: return SDL_BUTTON_MMASK;
    default: return 0;
    }
}

} // namespace win32

using namespace win32;

SHORT GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount)
        return 0;
    if (g_script.active)
        return g_script.held[virtualKey] ? kHeldBit : 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return 0;
    if (g_pressed[virtualKey]) {
        g_pressedPolled[virtualKey] = true;
        return kHeldBit;
    }
    if (const Uint32 mask = MouseButtonMask(virtualKey))
        return (SDL_GetGlobalMouseState(nullptr, nullptr) & mask) ? kHeldBit : 0;
    const SDL_Scancode scancode = ScancodeFromVirtualKey(virtualKey);
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return 0;
    return SDL_GetKeyboardState(nullptr)[scancode] ? kHeldBit : 0;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    if (g_script.active) {
        *point = g_script.cursor;
        return TRUE;
    }
    int x = 0, y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GetGlobalMouseState(&x, &y);
    *point = ProgramFromRealScreen(POINT{x, y});
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    if (g_script.active) {
        g_script.cursor = POINT{x, y};
        return TRUE;
    }
    if (!EnsureSdlVideo())
        return FALSE;
    const POINT real = RealFromProgramScreen(POINT{x, y});
    return SDL_WarpMouseGlobal(real.x, real.y) == 0 ? TRUE : FALSE;
}

int ShowCursor(BOOL show)
{
    g_cursorCount += show ? 1 : -1;
    if (EnsureSdlVideo())
        SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_cursorCount;
}

HWND GetActiveWindow()
{
    if (g_script.active)
        return FindWindow(g_script.activeWindow);
    return FocusedWindow();
}

void ScriptKeyForTest(int virtualKey, bool held)
{
    StartScript();
    if (virtualKey >= 0 && virtualKey < kVirtualKeyCount)
        g_script.held[virtualKey] = held;
}

void ScriptCursorForTest(POINT screenPosition)
{
    StartScript();
    g_script.cursor = screenPosition;
}

void ScriptActiveWindowForTest(HWND window)
{
    StartScript();
    g_script.activeWindow = window;
}

void EndInputScriptForTest()
{
    g_script = InputScript{};
    g_pressed.reset();
    g_pressedPolled.reset();
}

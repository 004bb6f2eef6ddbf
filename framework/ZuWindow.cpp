#include "framework/ZuWindow.h"

#include "framework/ZuString.h"

namespace {

// The window procedure finds its ZuWindow through this property, set on WM_CREATE.
constexpr const char16_t* kInstanceProperty = u"GameWindowInstance";

constexpr UINT kCodePage = 932;

// A fixed border with caption, system menu, minimise and maximise boxes; no sizing frame.
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr UINT kTimerResolutionMs = 1;

} // namespace

ZuWindow::~ZuWindow()
{
    // The window's property holds this object's address; it must not outlive it.
    Release();
}

bool ZuWindow::Create(int width, int height, const std::string& title, const std::string& className)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const WideString wideClassName = ZuMultiByteToWide(className, kCodePage);

    WNDCLASSEXW windowClass;
    windowClass.cbSize = sizeof(WNDCLASSEXW);
    windowClass.style = 0;
    windowClass.lpfnWndProc = &ZuWindow::WindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = wideClassName.c_str();
    windowClass.hIconSm = LoadIconW(nullptr, IDI_APPLICATION);
    if (!RegisterClassExW(&windowClass))
        return false;

    const WideString wideTitle = ZuMultiByteToWide(title, kCodePage);
    Hwnd = CreateWindowExW(0, wideClassName.c_str(), wideTitle.c_str(), kWindowStyle, 0, 0, width, height,
                           nullptr, nullptr, instance, this);
    if (!Hwnd)
        return false;

    // The size given to CreateWindowExW included the frame; grow the window by the
    // frame so that the client area gets exactly the size asked for.
    RECT windowRect;
    RECT clientRect;
    GetWindowRect(Hwnd, &windowRect);
    GetClientRect(Hwnd, &clientRect);
    const int frameWidth = (windowRect.right - windowRect.left) - (clientRect.right - clientRect.left);
    const int frameHeight = (windowRect.bottom - windowRect.top) - (clientRect.bottom - clientRect.top);
    MoveWindow(Hwnd, windowRect.left, windowRect.top, width + frameWidth, height + frameHeight, TRUE);

    ShowWindow(Hwnd, SW_SHOW);
    UpdateWindow(Hwnd);

    // The frame limiter's Sleep and timeGetTime need millisecond accuracy; never ended.
    timeBeginPeriod(kTimerResolutionMs);
    return true;
}

bool ZuWindow::ProcessMessage()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return false;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

void ZuWindow::Release()
{
    if (Hwnd) {
        DestroyWindow(Hwnd);
        Hwnd = nullptr;
    }
}

LRESULT ZuWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<ZuWindow*>(GetPropW(hwnd, kInstanceProperty));
    if (!self) {
        if (message == WM_CREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetPropW(hwnd, kInstanceProperty, create->lpCreateParams);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    switch (message) {
    case WM_DESTROY:
        RemovePropW(hwnd, kInstanceProperty);
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (wParam != VK_ESCAPE)
            return 0; // the game polls its keys itself
        [[fallthrough]];
    case WM_CLOSE:
        // Destroying sends WM_DESTROY at once; a second close finds the handle null.
        if (self->Hwnd) {
            DestroyWindow(self->Hwnd);
            self->Hwnd = nullptr;
        }
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

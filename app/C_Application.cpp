#include "app/C_Application.h"

#include "framework/ZuAudioManager.h"
#include "framework/ZuDirect3D.h"
#include "framework/ZuShaderManager.h"
#include "platform/os/CRuntime.h"
#include "platform/os/Win32.h"
#include "scene/C_SceneManager.h"
#include "scene/C_TitleScene.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kClientWidth = 1280;  // pixels
constexpr int kClientHeight = 720;  // pixels
constexpr char kWindowCaption[] = "VOYARA of BRENNIK ver.1.0.3";
constexpr char kWindowClassName[] = "Window";

// Message-box texts are narrow code-page-932 strings.
constexpr char kWindowFailedText[] = "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94\x73"; // ウィンドウ作成に失敗
constexpr char kErrorCaption[] = "\x83\x47\x83\x89\x81\x5B"; // エラー
constexpr char kDirect3DFailedCaption[] = "Direct3D\x8F\x89\x8A\xFA\x89\xBB\x8E\xB8\x94\x73"; // Direct3D初期化失敗

constexpr DWORD kMillisecondsPerSecond = 1000;

// The asset tree the game reads, relative to the working folder.
constexpr char kDataFolder[] = "Data";

// Started from another folder, the game shows a grey title and a grey field: one
// line says why, and the game runs on as it does for any missing file.
void ReportMissingDataFolder()
{
    std::error_code error;
    if (std::filesystem::is_directory(kDataFolder, error))
        return;
    const std::filesystem::path here = std::filesystem::current_path(error);
    std::fprintf(stderr, "No %s/ folder in %s: start the game from the repository root (bash scripts/play).\n",
                 kDataFolder, here.c_str());
}

// Running silently is not a failure; one line tells the player it is meant.
void ReportMissingSoundDevice()
{
    const auto& engine = ZuAudioManager::GetInstance().Engine;
    if (!engine || !engine->IsAudioDevicePresent())
        std::fprintf(stderr, "No sound device was found: the game plays without sound.\n");
}

} // namespace

C_Application& C_Application::GetInstance()
{
    static C_Application instance;
    return instance;
}

bool C_Application::Init(int width, int height)
{
    ReportMissingDataFolder();
    if (!Window.Create(width, height, kWindowCaption, kWindowClassName)) {
        MessageBoxA(nullptr, kWindowFailedText, kErrorCaption, MB_OK);
        return false;
    }
    // Then the Direct3D device; its failure shows the failing step's text in a box
    // owned by the window.
    std::string direct3DError;
    if (!ZuDirect3D::GetInstance().Init(Window.Hwnd, width, height, false, direct3DError)) {
        MessageBoxA(Window.Hwnd, direct3DError.c_str(), kDirect3DFailedCaption, MB_ICONERROR);
        return false;
    }
    // A shader that fails to build stays empty and draws nothing; the game runs on.
    ZuShaderManager::GetInstance().Init();

    // The audio manager always succeeds: a machine without working sound runs silently.
    ZuAudioManager::GetInstance().Init();
    ReportMissingSoundDevice();

    // Seeded once, from the millisecond clock.
    crt::srand(timeGetTime());
    return true;
}

void C_Application::Run()
{
    if (!Init(kClientWidth, kClientHeight))
        return;
    // Before the first frame's start time is taken, so the title's loading never
    // shortens a frame's sleep.
    HandOverFirstScene();
    MainLoop();
    Release();
}

void C_Application::HandOverFirstScene()
{
    // Built before the scene manager is first used: the caches and the audio the
    // title loads through exist before the manager, so the manager is destroyed
    // before them at exit and deletes the last scene while they are still there.
    auto* title = new C_TitleScene();
    C_SceneManager::GetInstance().ChangeScene(title);
}

void C_Application::MainLoop()
{
    const DWORD frameIntervalMs = kMillisecondsPerSecond / static_cast<DWORD>(MaxFps);
    for (;;) {
        const DWORD frameStartMs = timeGetTime();
        if (!RunFrame())
            break;
        // Unsigned difference: right across a wrap of the millisecond counter.
        const DWORD elapsedMs = timeGetTime() - frameStartMs;
        if (elapsedMs < frameIntervalMs)
            Sleep(frameIntervalMs - elapsedMs);
    }
}

bool C_Application::RunFrame()
{
    Window.ProcessMessage();
    // Escape or the close box destroyed the window during the dispatch: this
    // frame runs nothing more.
    if (!Window.Hwnd)
        return false;
    // Before the scene: drops the sounds that stopped or were paused.
    ZuAudioManager::GetInstance().Update();
    C_SceneManager::GetInstance().Update();
    // Sync interval 0: no wait for the vertical blank; the limiter keeps the pace.
    if (IDXGISwapChain* swapChain = ZuDirect3D::GetInstance().SwapChain)
        swapChain->Present(0, 0);
    return true;
}

void C_Application::Release()
{
    ZuShaderManager::GetInstance().Release();
    ZuDirect3D::GetInstance().Release();
    ZuAudioManager::GetInstance().Release();
    Window.Release();
}

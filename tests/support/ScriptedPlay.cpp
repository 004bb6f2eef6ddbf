/*
 * Drives the application singleton one frame at a time with scripted input and lets a test look at
 * the scenes that result. The constructor sets up input, framework and random seed in that order,
 * and the destructor undoes it from the scenes down to the message queue. Run and RunUntil both go
 * through Frame, the one place that advances the game and counts frames. The scene getters look
 * the scene up anew at each call, so a pointer from one should not be kept across frames.
 */
#include "tests/support/ScriptedPlay.h"

#include "app/C_Application.h"
#include "framework/ZuModelCache.h"
#include "framework/ZuTextureCache.h"
#include "game/C_KeyLatch.h"
#include "game/camera/C_Camera.h"
#include "platform/os/CRuntime.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "scene/C_TitleScene.h"
#include "tests/support/Scenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// The application's window class, registered by C_Application::Init.
constexpr char16_t kWindowClassName[] = u"Window";
} // namespace

unsigned ScriptedPlay::SeedFromEnvironment()
{
    const char* text = std::getenv(SeedVariable);
    if (!text || !*text)
        return RandomSeed;
    char* end = nullptr;
    const unsigned long seed = std::strtoul(text, &end, 10);
    // The whole text has to be a number that fits: "12x" stops at the x and is rejected, and
    // 4294967296 is too large for a 32-bit unsigned. Either fails the test but still yields a
    // usable seed.
    if (*end != '\0' || seed > std::numeric_limits<unsigned>::max()) {
        ADD_FAILURE() << SeedVariable << " holds no seed: " << text;
        return RandomSeed;
    }
    return static_cast<unsigned>(seed);
}

ScriptedPlay::ScriptedPlay(Start start, int width, int height, unsigned seed) : seed_(seed)
{
    // Boxes would only block a headless run: a failing start shows as a test failure.
    CaptureMessageBoxesForTest(true);
    C_Application& app = C_Application::GetInstance();
    ScriptActiveWindowForTest(nullptr); // starts the input script: every key up
    started_ = app.Init(width, height);
    if (!started_) {
        ADD_FAILURE() << "the framework did not start";
        // The object still exists after a failed start: Frame() then returns false, Run() 0 and
        // RunUntil() -1.
        return;
    }
    // Only now is there a window handle to make active.
    ScriptActiveWindowForTest(app.Window.Hwnd);
    POINT centre = C_Camera::ClientCentre;
    // The scripted cursor is in screen coordinates, so the client-area centre is converted first.
    ClientToScreen(app.Window.Hwnd, &centre);
    ScriptCursorForTest(centre);

    // The latch is a singleton, so presses from an earlier run in this process could still be set.
    C_KeyLatch& latch = C_KeyLatch::GetInstance();
    latch.Space = latch.LeftButton = latch.Delete = false;

    // Init seeded the generator from the clock; a played run is repeatable only
    // from a fixed seed, as a machine whose clock read the same would give.
    crt::srand(seed_);

    if (start == Start::Title)
        app.HandOverFirstScene();
}

ScriptedPlay::~ScriptedPlay()
{
    DeleteAllScenesForTest();
    // Cached models and textures hold objects of the device released below.
    ZuModelCache::GetInstance().Entries.clear();
    ZuTextureCache::GetInstance().Entries.clear();
    C_Application::GetInstance().Release();
    // This follows Release because the class cannot be unregistered while its window exists.
    UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
    EndInputScriptForTest();
    CaptureMessageBoxesForTest(false);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    } // input or a quit message left over from the run
}

void ScriptedPlay::Hold(int virtualKey, bool held)
{
    ScriptKeyForTest(virtualKey, held);
}

void ScriptedPlay::MoveMouse(int dx, int dy)
{
    POINT cursor;
    // Starting from the current position makes moves between two frames add up: 10 and then 5
    // gives 15.
    GetCursorPos(&cursor);
    ScriptCursorForTest(POINT{cursor.x + dx, cursor.y + dy});
}

void ScriptedPlay::SetActive(bool active)
{
    ScriptActiveWindowForTest(active ? Window() : nullptr);
}

bool ScriptedPlay::Frame()
{
    if (!started_ || !C_Application::GetInstance().RunFrame())
        return false;
    ++frames_;
    return true;
}

int ScriptedPlay::Run(int frames)
{
    int run = 0;
    while (run < frames && Frame())
        ++run;
    // A frame that fails is not counted: if the 12th call finds the window gone, the result is 11.
    return run;
}

int ScriptedPlay::RunUntil(const std::function<bool()>& done, int maxFrames)
{
    // The condition is tested only after a frame, so one that already holds still costs a frame
    // and returns 1. Losing the window and reaching the limit both give -1.
    for (int run = 1; run <= maxFrames; ++run) {
        if (!Frame())
            return -1;
        if (done())
            return run;
    }
    return -1;
}

HWND ScriptedPlay::Window() const
{
    return C_Application::GetInstance().Window.Hwnd;
}

const C_Scene* ScriptedPlay::Scene() const
{
    return C_SceneManager::GetInstance().Current;
}

const C_GameScene* ScriptedPlay::Game() const
{
    // The cast gives null both for another kind of scene and when no scene is running.
    return dynamic_cast<const C_GameScene*>(Scene());
}

const C_TitleScene* ScriptedPlay::Title() const
{
    return dynamic_cast<const C_TitleScene*>(Scene());
}

const C_Scene* ScriptedPlay::PendingScene() const
{
    const C_SceneManager& scenes = C_SceneManager::GetInstance();
    return scenes.IsChangePending() ? scenes.Next : nullptr;
}

void ProvideTextureForTest(const char* path, Rgba texel)
{
    const std::uint8_t bytes[4] = {texel.r, texel.g, texel.b, texel.a};
    // The row pitch is 4 bytes, one texel of four channels.
    const D3D11_SUBRESOURCE_DATA data{bytes, 4, 0};
    auto texture = std::make_unique<ZuTexture>();
    // A failed assertion returns from this function only, leaving the cache as it was while the
    // calling test goes on.
    ASSERT_TRUE(texture->CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    ZuTextureCache::GetInstance().Entries[path] = std::move(texture);
}

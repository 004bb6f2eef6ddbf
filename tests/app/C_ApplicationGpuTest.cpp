// The application's use of Direct3D: started after the window, presented every
// frame, released after the loop, and its failure shown to the player.
#include "app/C_Application.h"

#include "framework/ZuDirect3D.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "platform/os/Win32.h"
#include "scene/C_SceneManager.h"
#include "tests/support/GpuTestSupport.h"
#include "tests/support/PlatformSeams.h"
#include "tests/support/Scenes.h"

#include <gtest/gtest.h>

namespace {

class CountingScene : public C_Scene {
public:
    explicit CountingScene(HWND window, int frames) : window_(window), frames_(frames) {}
    void Update() override
    {
        // Equality pushes the close box just once. The frame that pushes it still finishes, with
        // its clear and present, and the loop ends on the next pass.
        if (++Updates == frames_)
            PushCloseBoxForTest(window_);
    }
    int Updates = 0;

private:
    HWND window_;
    int frames_;
};

class ApplicationGpuTest : public testing::Test {
protected:
    void SetUp() override
    {
        CaptureMessageBoxesForTest(true);
        FreezeTimeForTest(1000);
    }
    void TearDown() override
    {
        // Cleared here so that a step told to fail in one test does not fail in the next.
        d3d11_test::ClearFailures();
        // The window must be gone before its class can be unregistered. This also runs after a
        // test that has already called Release itself.
        app.Release();
        UnregisterClassW(u"Window", GetModuleHandleW(nullptr));
        DeleteAllScenesForTest();
    }

    PlatformSeamsGuard seams;
    C_Application& app = C_Application::GetInstance();
};

TEST_F(ApplicationGpuTest, Direct3DFailureShowsTheStepsTextInABoxOwnedByTheWindow)
{
    d3d11_test::FailStep(d3d11_test::Step::CreateSwapChain);
    EXPECT_FALSE(app.Init(1280, 720));
    const std::vector<MessageBoxRecord> boxes = TakeMessageBoxesForTest();
    ASSERT_EQ(boxes.size(), 1u);
    // Without this check the next one would also pass with no window at all, as null equals null.
    EXPECT_NE(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].owner, app.Window.Hwnd);
    EXPECT_EQ(boxes[0].text, u"\u30B9\u30EF\u30C3\u30D7\u30C1\u30A7\u30A4\u30F3\u4F5C\u6210\u5931\u6557"); // スワップチェイン作成失敗
    EXPECT_EQ(boxes[0].caption, u"Direct3D\u521D\u671F\u5316\u5931\u6557");                               // Direct3D初期化失敗
    EXPECT_EQ(boxes[0].type, UINT(MB_ICONERROR));
    EXPECT_EQ(ZuDirect3D::GetInstance().Device, nullptr);
}

TEST_F(ApplicationGpuTest, EveryFrameIsClearedAndPresentedAndReleaseDropsTheDevice)
{
    ASSERT_TRUE(app.Init(1280, 720));
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    ASSERT_NE(d3d.SwapChain, nullptr);
    EXPECT_EQ(d3d.BackBuffer->Desc.Width, 1280u);
    EXPECT_EQ(d3d.BackBuffer->Desc.Height, 720u);

    // The counter is a running total, so the test compares the difference.
    const std::uint64_t presentsBefore = d3d11_test::GetCounters().Presents;
    auto* scene = new CountingScene(app.Window.Hwnd, 3);
    C_SceneManager::GetInstance().ChangeScene(scene);
    app.MainLoop(); // three frames, the close box during the third
    // The loop deletes no scene, so the pointer is still valid here; TearDown deletes the scene.
    EXPECT_EQ(scene->Updates, 3);
    EXPECT_EQ(d3d11_test::GetCounters().Presents - presentsBefore, 3u);

    // The frame's clear: (0.1, 0.1, 0.1, 1).
    const Rgba pixel = ReadBackBuffer().At(640, 360);
    // 0.1 of 255 is 25.5, which may be stored as 25 or 26, so a tolerance of 1 accepts either.
    EXPECT_NEAR(pixel.r, 26, 1);
    EXPECT_NEAR(pixel.b, 26, 1);
    EXPECT_EQ(pixel.a, 255);

    app.Release();
    // The reference stays usable after the release: the instance remains, and only what it holds
    // is dropped.
    EXPECT_EQ(d3d.Device, nullptr);
    EXPECT_EQ(d3d.SwapChain, nullptr);
}

} // namespace

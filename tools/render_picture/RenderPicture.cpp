// render_picture: draws one frame of the game headless, as the program draws it
// at 1280 x 720 with the asset tree Data/ of the working directory, and writes
// it as a PNG. For the README's pictures; the game itself writes no files.
//
//   render_picture title out.png   the title scene, its prompt shown
//   render_picture field out.png   the field at the start, the opening view over
#include "app/C_Application.h"
#include "framework/ZuDirect3D.h"
#include "framework/ZuModelCache.h"
#include "framework/ZuTextureCache.h"
#include "game/camera/C_Camera.h"
#include "platform/os/CRuntime.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "platform/os/Win32.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/support/Scenes.h" // the one way to delete every scene, header only

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
// Frames drawn before the picture: the title's words and prompt fade in, the
// camera settles behind the player.
constexpr int SettleFrames = 60;
// Every run draws the same picture.
constexpr unsigned RandomSeed = 1;

// The game scene as the title hands it over, with its opening view taken as over.
void HandOverFieldAfterTheOpening()
{
    auto* game = new C_GameScene();
    game->Init();
    C_Camera& camera = *game->Camera;
    camera.OpeningLockArmed = camera.OpeningViewArmed = false;
    camera.EventLock = camera.LetterboxOn = false;
    C_SceneManager::GetInstance().ChangeScene(game);
}

std::vector<std::uint8_t> ReadBackBuffer()
{
    ID3D11Texture2D* buffer = nullptr;
    IDXGISwapChain* swapChain = ZuDirect3D::GetInstance().SwapChain;
    if (!swapChain || FAILED(swapChain->GetBuffer(0, &buffer)))
        return {};
    std::vector<std::uint8_t> pixels = d3d11_test::ReadTextureRGBA8(buffer);
    buffer->Release();
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc == 3 ? argv[1] : "";
    if (what != "title" && what != "field") {
        std::fprintf(stderr, "usage: render_picture title|field out.png\n");
        return 2;
    }
    // The model loader's progress lines would only fill the build's log.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    // Headless: no display, no sound device, Mesa's software renderer.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);

    C_Application& app = C_Application::GetInstance();
    // Input from a script: the window active, the cursor resting at its centre.
    ScriptActiveWindowForTest(nullptr);
    if (!app.Init(Width, Height)) {
        std::fprintf(stderr, "render_picture: the framework did not start\n");
        return 1;
    }
    srand(RandomSeed);
    ScriptActiveWindowForTest(app.Window.Hwnd);
    POINT centre = C_Camera::ClientCentre;
    ClientToScreen(app.Window.Hwnd, &centre);
    ScriptCursorForTest(centre);

    if (what == "title")
        app.HandOverFirstScene();
    else
        HandOverFieldAfterTheOpening();
    for (int frame = 0; frame < SettleFrames; ++frame)
        app.RunFrame();
    const std::vector<std::uint8_t> pixels = ReadBackBuffer();

    DeleteAllScenesForTest();
    ZuModelCache::GetInstance().Entries.clear();
    ZuTextureCache::GetInstance().Entries.clear();
    app.Release();
    EndInputScriptForTest();

    if (pixels.size() != static_cast<std::size_t>(Width) * Height * 4 ||
        !stbi_write_png(argv[2], Width, Height, 4, pixels.data(), Width * 4)) {
        std::fprintf(stderr, "render_picture: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// render_picture: draws one frame of the game headless, as the program draws it
// at 1280 x 720 with the asset tree Data/ of the working directory, and writes
// it as a PNG, or as a JPEG when the file name ends in .jpg. For the README's
// pictures (tools/pictures draws them all) and for looking at the field from
// any of its views; the game itself writes no files.
//
//   render_picture VIEW out.png|out.jpg
//
//   title          the title scene, its prompt shown
//   field          the field at the start, the opening view over
//   slimes         on the upper ground, looking along it at the slimes
//   summit         on the summit, facing the boar
//   steps          on the upper ground by the stone steps and the bridge
//   steps-raised   the same, the camera raised as far as the Up key takes it
#include "app/C_Application.h"
#include "framework/ZuDirect3D.h"
#include "framework/ZuModelCache.h"
#include "framework/ZuTextureCache.h"
#include "game/camera/C_Camera.h"
#include "game/player/C_Player.h"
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
// Small enough for the README's pictures, with no blocks one would notice.
constexpr int JpegQuality = 88;

// Where the player stands in the field views, and which way it and the camera face.
struct FieldView {
    const char* Name;
    DirectX::SimpleMath::Vector3 Player;
    float YawDegrees;
    bool Raised; // Up held: the eye rises until the smoothing balances it
};
constexpr float BodyAboveFloor = 1.5f;
const FieldView FieldViews[] = {
    {"field", {0.0f, BodyAboveFloor, 0.0f}, 0.0f, false},
    {"slimes", {5.0f, 15.0f + BodyAboveFloor, 180.0f}, 0.0f, false},
    {"summit", {-75.0f, 86.31f + BodyAboveFloor, 330.0f}, -90.0f, false},
    {"steps", {30.0f, 15.0f + BodyAboveFloor, 290.0f}, 60.0f, false},
    {"steps-raised", {30.0f, 15.0f + BodyAboveFloor, 290.0f}, 60.0f, true},
};

const FieldView* FindFieldView(const std::string& name)
{
    for (const FieldView& view : FieldViews)
        if (name == view.Name)
            return &view;
    return nullptr;
}

// The game scene as the title hands it over, with its opening view taken as
// over, the player put where `view` stands.
void HandOverField(const FieldView& view)
{
    auto* game = new C_GameScene();
    game->Init();
    C_Camera& camera = *game->Camera;
    camera.OpeningLockArmed = camera.OpeningViewArmed = false;
    camera.EventLock = camera.LetterboxOn = false;
    // No view scripted by where the player walks.
    camera.FirstStepArmed = false;
    camera.Yaw = view.YawDegrees;
    game->Player->Position = view.Player;
    game->Player->Yaw = view.YawDegrees;
    C_SceneManager::GetInstance().ChangeScene(game);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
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
    const FieldView* view = FindFieldView(what);
    if (what != "title" && !view) {
        std::fprintf(stderr, "usage: render_picture title|field|slimes|summit|steps|steps-raised out.png|out.jpg\n");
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
    crt::srand(RandomSeed);
    ScriptActiveWindowForTest(app.Window.Hwnd);
    POINT centre = C_Camera::ClientCentre;
    ClientToScreen(app.Window.Hwnd, &centre);
    ScriptCursorForTest(centre);

    if (view)
        HandOverField(*view);
    else
        app.HandOverFirstScene();
    if (view && view->Raised)
        ScriptKeyForTest(VK_UP, true);
    for (int frame = 0; frame < SettleFrames; ++frame)
        app.RunFrame();
    const std::vector<std::uint8_t> pixels = ReadBackBuffer();

    DeleteAllScenesForTest();
    ZuModelCache::GetInstance().Entries.clear();
    ZuTextureCache::GetInstance().Entries.clear();
    app.Release();
    EndInputScriptForTest();

    const std::string out = argv[2];
    const bool written = pixels.size() == static_cast<std::size_t>(Width) * Height * 4 &&
                         (EndsWith(out, ".jpg") ? stbi_write_jpg(out.c_str(), Width, Height, 4, pixels.data(), JpegQuality)
                                                : stbi_write_png(out.c_str(), Width, Height, 4, pixels.data(), Width * 4));
    if (!written) {
        std::fprintf(stderr, "render_picture: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

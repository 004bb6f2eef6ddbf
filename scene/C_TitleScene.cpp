#include "scene/C_TitleScene.h"

#include "framework/ZuModelCache.h"
#include "framework/ZuShaderManager.h"
#include "framework/ZuTextureCache.h"
#include "game/C_KeyLatch.h"
#include "game/camera/C_Camera.h"
#include "game/hud/C_ScreenOverlay.h"
#include "platform/os/Win32.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"

using DirectX::SimpleMath::Color;
using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector2;
using DirectX::SimpleMath::Vector3;

namespace {

struct SpriteSize {
    int Width;  // pixels, also the source rectangle's width in texels
    int Height; // pixels
};

constexpr SpriteSize TownSize{800, 600};
constexpr SpriteSize BrennikSize{321, 64};
constexpr SpriteSize OfSize{87, 64};
constexpr SpriteSize VoyaraSize{503, 64};
constexpr SpriteSize ClickSize{469, 75};

constexpr Vector2 Centred{0.5f, 0.5f};
const Color Opaque{1.0f, 1.0f, 1.0f, 1.0f};

// Translation then a scale with z scale 0: the translation is scaled too, so
// BRENNIK at (0, 20) under scale 2 lands at (0, 40).
Matrix SpriteMatrix(float x, float y, float scale)
{
    return Matrix::CreateTranslation(x, y, 0.0f) * Matrix::CreateScale(scale, scale, 0.0f);
}

// The sprite's matrix as the sprite transform, then the whole image as a quad of
// its size centred on the transformed origin.
void DrawSprite(ZuTexture* texture, const Matrix& matrix, SpriteSize size, const Color& colour)
{
    ZuSpriteShader& sprites = ZuShaderManager::GetInstance().SpriteShader;
    sprites.CBSprite.GetData().g_mTransform = matrix;
    const ZuRect source{0, 0, size.Width, size.Height};
    sprites.DrawTex(texture, 0, 0, size.Width, size.Height, &source, &colour, Centred);
}

// Where the title camera stands: 10 in front of the model, looking at the origin.
const Vector3 TitleEye{0.0f, 0.0f, -10.0f};

} // namespace

C_TitleScene::C_TitleScene()
{
    // Only the ambient light: the directional light stays as the last game left it
    // (or the shader manager's default on the first title).
    ZuConstantBuffer<cbLight>& light = ZuShaderManager::GetInstance().CBLight;
    light.GetData().g_AmbientLight = Vector3(1.0f, 1.0f, 1.0f);
    light.GetData().g_AmbientLight.Normalize();
    light.Write();

    ZuTextureCache& textures = ZuTextureCache::GetInstance();
    BrennikMatrix = SpriteMatrix(0.0f, 20.0f, 2.0f);
    BrennikTexture = textures.Get(BrennikPath);
    VoyaraMatrix = SpriteMatrix(0.0f, 120.0f, 2.0f);
    VoyaraTexture = textures.Get(VoyaraPath);
    OfMatrix = SpriteMatrix(0.0f, 100.0f, 1.5f);
    OfTexture = textures.Get(OfPath);
    ClickMatrix = Matrix::CreateTranslation(0.0f, -200.0f, 0.0f);
    ClickTexture = textures.Get(ClickPath);
    TownMatrix = SpriteMatrix(0.0f, 0.0f, 1.7f);
    TownTexture = textures.Get(TownPath);
    Model = ZuModelCache::GetInstance().Get(ModelPath);
    ModelMatrix = Matrix::CreateTranslation(0.0f, -3.0f, 0.0f);

    PressEnterSound = ZuLoadSound(PressEnterEffect, PressEnterSoundPath, false);
    PressEnterSound->SetVolume(PressEnterVolume);

    // The music starts while the scene is built, before its first frame.
    TitleBgm = ZuLoadSound(TitleBgmEffect, TitleBgmPath, false);
    TitleBgm->SetVolume(TitleBgmVolume);
    TitleBgm->Play(false, true);
    BgmCounter = 0;
}

C_TitleScene::~C_TitleScene()
{
    BrennikTexture = nullptr;
    OfTexture = nullptr;
    VoyaraTexture = nullptr;
    ClickTexture = nullptr;
    TownTexture = nullptr;
    Model = nullptr;
    if (Fade) {
        Fade->Release();
        delete Fade;
        Fade = nullptr;
    }
    PressEnterSound->Stop();
    TitleBgm->Stop();
    PressEnterSound.reset();
    PressEnterEffect.reset();
    TitleBgm.reset();
    TitleBgmEffect.reset();
}

void C_TitleScene::Update()
{
    // Not looped: the music is started again from the top every BgmLength + 1 frames.
    if (BgmCounter > BgmLength) {
        TitleBgm->Stop();
        TitleBgm->Play(false, true);
        BgmCounter = 0;
    }
    TitleBgm->SetVolume(TitleBgmVolume);

    if (Clicked == 0) {
        if (C_KeyLatch::TakePress(C_KeyLatch::GetInstance().LeftButton, VK_LBUTTON)) {
            PressEnterSound->Play(false, true);
            Clicked = 1;
            if (!Fade)
                Fade = new C_ScreenOverlay();
        }
        // The blink turns only after passing a limit, so it swings from about
        // 0.08 to 1.02; the click frame still steps it once.
        if (ClickRising) {
            ClickAlpha += ClickAlphaStep;
            if (ClickAlpha > ClickAlphaHigh)
                ClickRising = false;
        } else {
            ClickAlpha -= ClickAlphaStep;
            if (ClickAlpha <= ClickAlphaLow)
                ClickRising = true;
        }
    } else {
        TitleBgmVolume -= TitleBgmFadeStep;
        if (TitleBgmVolume < 0.0f)
            TitleBgmVolume = 0.0f;
        const float step = FadeStep;
        // The fade completes at most once: the scene is deleted at the next frame.
        C_SceneManager& scenes = C_SceneManager::GetInstance();
        if (Fade->AddAlpha(&step) && !scenes.IsChangePending()) {
            auto* game = new C_GameScene();
            game->Init();
            scenes.ChangeScene(game);
        }
    }

    ++BgmCounter;
}

void C_TitleScene::Draw()
{
    ZuShaderManager& shaders = ZuShaderManager::GetInstance();
    constexpr bool linearFilter = false; // point filtering
    constexpr bool depthOff = true;

    // The town writes no depth, so the model drawn next lies over it.
    shaders.SpriteShader.Begin(linearFilter, depthOff);
    DrawSprite(TownTexture, TownMatrix, TownSize, Opaque);
    shaders.SpriteShader.End();

    shaders.ModelShader.SetToDevice();
    shaders.ModelShader.Transform = ModelMatrix;
    shaders.ModelShader.DrawModel(Model);

    shaders.SpriteShader.Begin(linearFilter, depthOff);
    DrawSprite(BrennikTexture, BrennikMatrix, BrennikSize, Opaque);
    DrawSprite(OfTexture, OfMatrix, OfSize, Opaque);
    DrawSprite(VoyaraTexture, VoyaraMatrix, VoyaraSize, Opaque);
    DrawSprite(ClickTexture, ClickMatrix, ClickSize, Color(1.0f, 1.0f, 1.0f, ClickAlpha));
    if (Fade)
        Fade->Draw();
    shaders.SpriteShader.End();
}

void C_TitleScene::SetCamera()
{
    C_Camera::WriteCameraConstants(DirectX::XMMatrixLookAtLH(TitleEye, Vector3::Zero, Vector3::Up));
}

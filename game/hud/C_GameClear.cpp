/*
 * Animates and draws the two sprites of the end screen. Each update builds the image's transform,
 * then advances the zoom and the blink; the draw only reads what the update left behind. The zoom
 * runs once and holds at its limit, while the blink goes on for as long as updates come.
 */
#include "game/hud/C_GameClear.h"

#include "framework/ZuShaderManager.h"
#include "framework/ZuTextureCache.h"

using DirectX::SimpleMath::Color;
using DirectX::SimpleMath::Matrix;

namespace {

constexpr DirectX::SimpleMath::Vector2 Centred{0.5f, 0.5f};

} // namespace

// Members initialise in declaration order, so Scale, Translation and ScaleMatrix must stay
// declared before ImageTransform.
C_GameClear::C_GameClear()
    : Translation(Matrix::CreateTranslation(0.0f, ImageY, 0.0f)),
      ScaleMatrix(Matrix::CreateScale(Scale, Scale, 0.0f)),
      ImageTransform(ScaleMatrix * Translation),
      ImageTexture(ZuTextureCache::GetInstance().Get(ImagePath)),
      ClickTransform(Matrix::CreateTranslation(0.0f, ClickY, 0.0f)),
      ClickTexture(ZuTextureCache::GetInstance().Get(ClickPath))
{
}

void C_GameClear::Update()
{
    // The image of this frame shows the scale from before this update's step.
    Translation = Matrix::CreateTranslation(0.0f, ImageY, 0.0f);
    ScaleMatrix = Matrix::CreateScale(Scale, Scale, 0.0f);
    // Scaling comes first, which keeps the 200-pixel offset out of the zoom.
    ImageTransform = ScaleMatrix * Translation;

    Scale += ScaleStep;
    // Finished is set one update before the image is first built at full size.
    if (Scale >= MaxScale) {
        Scale = MaxScale;
        Finished = true;
    }

    // The blink turns only once it has passed a turning point, so it swings
    // one step beyond each.
    if (Rising) {
        ClickAlpha += AlphaStep;
        if (ClickAlpha >= MaxAlpha)
            Rising = false;
    } else {
        ClickAlpha -= AlphaStep;
        // The first update falls from 0.1 to 0.08 and turns at once, so the prompt starts by
        // brightening.
        if (MinAlpha >= ClickAlpha)
            Rising = true;
    }
}

void C_GameClear::Draw(const bool* hideClick)
{
    ZuSpriteShader& sprites = ZuShaderManager::GetInstance().SpriteShader;

    sprites.CBSprite.GetData().g_mTransform = ImageTransform;
    if (ImageTexture) {
        const ZuRect source{0, 0, ImageWidth, ImageHeight};
        const Color colour{1.0f, 1.0f, 1.0f, MaxAlpha};
        sprites.DrawTex(ImageTexture, 0, 0, ImageWidth, ImageHeight, &source, &colour, Centred);
    }
    if (*hideClick)
        return;

    sprites.CBSprite.GetData().g_mTransform = ClickTransform;
    if (ClickTexture) {
        const ZuRect source{0, 0, ClickWidth, ClickHeight};
        const Color colour{1.0f, 1.0f, 1.0f, ClickAlpha};
        sprites.DrawTex(ClickTexture, 0, 0, ClickWidth, ClickHeight, &source, &colour, Centred);
    }
}

void C_GameClear::Release()
{
    ImageTexture = nullptr;
    ClickTexture = nullptr;
}

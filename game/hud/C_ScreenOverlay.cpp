/*
 * Draws a fade quad and two letterbox bars from one texture, with an alpha and a width that
 * advance by steps the owner asks for. Drawing changes neither value, so the owner sets the pace
 * of both effects by how often it steps them.
 */
#include "game/hud/C_ScreenOverlay.h"

#include "framework/ZuShaderManager.h"
#include "framework/ZuTextureCache.h"

#include <algorithm>

using DirectX::SimpleMath::Color;
using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector2;
using DirectX::SimpleMath::Vector3;

namespace {

struct Bar {
    Vector3 Translation; // pixels from the screen centre
    Vector2 Pivot;       // the bar's anchor, in fractions of its size from the bottom-left corner
};

// Bottom bar first, grows leftward from the right edge; then the top bar,
// grows rightward from the left edge.
constexpr Bar Bars[] = {
    {{640.0f, -330.0f, 0.0f}, {1.0f, 0.5f}},
    {{-640.0f, 330.0f, 0.0f}, {0.0f, 0.5f}},
};

} // namespace

C_ScreenOverlay::C_ScreenOverlay() : Texture(ZuTextureCache::GetInstance().Get(TexturePath)) {}

void C_ScreenOverlay::Release()
{
    Texture = nullptr;
}

void C_ScreenOverlay::Draw()
{
    ZuSpriteShader& sprites = ZuShaderManager::GetInstance().SpriteShader;
    sprites.CBSprite.GetData().g_mTransform = Matrix::Identity;
    if (!Texture)
        return;
    const ZuRect source{0, 0, ScreenWidth, ScreenHeight};
    const Color colour{1.0f, 1.0f, 1.0f, Alpha};
    sprites.DrawTex(Texture, 0, 0, ScreenWidth, ScreenHeight, &source, &colour, {0.5f, 0.5f});
}

void C_ScreenOverlay::DrawBars()
{
    ZuSpriteShader& sprites = ZuShaderManager::GetInstance().SpriteShader;
    const ZuRect source{0, 0, BarWidth, BarHeight};
    const Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    for (const Bar& bar : Bars) {
        Transform = Matrix::CreateTranslation(bar.Translation);
        sprites.CBSprite.GetData().g_mTransform = Transform;
        if (Texture)
            sprites.DrawTex(Texture, 0, 0, BarWidth, BarHeight, &source, &colour, bar.Pivot);
    }
}

void C_ScreenOverlay::GrowBars()
{
    // 1280 is no multiple of 30: 42 calls from 0 give 1260, and the cap holds the 43rd at 1280.
    BarWidth = std::min(BarWidth + BarStep, ScreenWidth);
}

bool C_ScreenOverlay::ShrinkBars()
{
    BarWidth -= BarStep;
    // From 1280, 42 calls leave 20 and the 43rd gives -10, hence the reset to 0. A call at 0
    // returns false again.
    if (BarWidth > 0)
        return true;
    BarWidth = 0;
    return false;
}

bool C_ScreenOverlay::AddAlpha(const float* step)
{
    Alpha += *step;
    // Starting from 0 with a step of 0.25, the fourth call reaches 1.0 and returns false, the
    // fifth 1.25 and true.
    return Alpha > FadeCompleteAlpha;
}

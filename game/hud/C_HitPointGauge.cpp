#include "game/hud/C_HitPointGauge.h"

#include "framework/ZuShaderManager.h"
#include "framework/ZuTextureCache.h"

#include <algorithm>
#include <cmath>

using DirectX::SimpleMath::Color;
using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector2;
using DirectX::SimpleMath::Vector3;

namespace {

// Left edge on the translation, vertically centred on it.
constexpr Vector2 LeftMiddle{0.0f, 0.5f};

void DrawSprite(ZuSpriteShader& sprites, const Matrix& transform, ZuTexture* texture, int width, int height,
                const Color& colour)
{
    sprites.CBSprite.GetData().g_mTransform = transform;
    if (!texture)
        return;
    const ZuRect source{0, 0, width, height};
    sprites.DrawTex(texture, 0, 0, width, height, &source, &colour, LeftMiddle);
}

} // namespace

void DrawHitPointDisplay(const HitPointLayout& layout, const Matrix& frameTransform, ZuTexture* frameTexture,
                         const Matrix& barTransform, ZuTexture* barTexture, int hitPoints)
{
    ZuSpriteShader& sprites = ZuShaderManager::GetInstance().SpriteShader;
    const Color colour{1.0f, 1.0f, 1.0f, layout.Alpha};
    const int barWidth = std::max(0, static_cast<int>(static_cast<float>(hitPoints) * layout.BarPixelsPerPoint));
    DrawSprite(sprites, frameTransform, frameTexture, layout.FrameWidth, layout.FrameHeight, colour);
    DrawSprite(sprites, barTransform, barTexture, barWidth, layout.BarHeight, colour);
}

C_HitPointGauge::C_HitPointGauge()
    : GaugeTexture(ZuTextureCache::GetInstance().Get(GaugeTexturePath)),
      BarTexture(ZuTextureCache::GetInstance().Get(BarTexturePath))
{
}

void C_HitPointGauge::UpdateForBoss(const Vector3* pos)
{
    Project({pos->x, BossGaugeHeight, pos->z});
}

void C_HitPointGauge::UpdateForSlime(const Vector3* pos)
{
    Project({pos->x, pos->y + SlimeGaugeRise, pos->z});
}

// The enemies update before the camera writes this frame's view, so the point
// is placed with the camera of the previous frame.
void C_HitPointGauge::Project(Vector3 point)
{
    cbCamera& camera = ZuShaderManager::GetInstance().CBCamera.GetData();
    const Vector3 window = DirectX::XMVector3Project(point, 0.0f, 0.0f, ViewportWidth, ViewportHeight, 0.0f, 1.0f,
                                                     camera.g_mP, camera.g_mV, Matrix::Identity);
    ScreenPos = {window.x - ViewportWidth * 0.5f, ViewportHeight * 0.5f - window.y, window.z};
}

void C_HitPointGauge::DrawForBoss(const int* hitPoints)
{
    Draw(BossLayout, {ScreenPos.x - BossFrameOffset, ScreenPos.y, ScreenPos.z}, *hitPoints);
}

void C_HitPointGauge::DrawForSlime(const int* hitPoints)
{
    Draw(SlimeLayout, {ScreenPos.x - SlimeFrameOffset, ScreenPos.y, 0.0f}, *hitPoints);
}

void C_HitPointGauge::Draw(const HitPointLayout& layout, const Vector3& frameTranslation, int hitPoints)
{
    // Depth 1 and beyond is the far plane or behind the camera. A point on the
    // camera's own plane projects to an infinite depth (and x and y to
    // infinities or NaN): it has no place on the screen either, whichever sign
    // its depth comes out with.
    if (!std::isfinite(ScreenPos.z) || ScreenPos.z >= 1.0f)
        return;
    const Matrix frame = Matrix::CreateTranslation(frameTranslation);
    Transform = Matrix::CreateTranslation(frameTranslation + Vector3{BarInset, 0.0f, 0.0f});
    DrawHitPointDisplay(layout, frame, GaugeTexture, Transform, BarTexture, hitPoints);
}

void C_HitPointGauge::Release()
{
    GaugeTexture = nullptr;
    BarTexture = nullptr;
}

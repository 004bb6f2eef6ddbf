/*
 * Draws the player's bar through the shared hit-point display with fixed transforms; only the
 * bar's width varies, 195 pixels at 50 points.
 */
#include "game/hud/C_PlayerHp.h"

#include "framework/ZuTextureCache.h"

C_PlayerHp::C_PlayerHp()
    : GaugeTexture(ZuTextureCache::GetInstance().Get(GaugeTexturePath)),
      BarTexture(ZuTextureCache::GetInstance().Get(BarTexturePath))
{
}

void C_PlayerHp::Draw(const int* hitPoints)
{
    DrawHitPointDisplay(Layout, GaugeTransform, GaugeTexture, BarTransform, BarTexture, *hitPoints);
}

void C_PlayerHp::Release()
{
    GaugeTexture = nullptr;
    BarTexture = nullptr;
}

/*
 * Builds the quad shared by the hit effects and holds one enlarged copy of it in place until its
 * frames run out. The constructor and Update compose World from the same three matrices, Draw
 * reads it, and Release gives back the vertex buffer, which belongs to the one instance.
 */
#include "game/effect/C_HitCircle.h"

#include "framework/ZuEffectObject.h"
#include "framework/ZuTextureCache.h"
#include "game/MovementHelpers.h"

#include <array>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

constexpr float QuadHalfWidth = 0.1f;
constexpr float QuadHalfHeight = 0.4f;
// RingScale leaves z at 1, so the ring keeps this distance, while the half sizes 0.1 and 0.4 both
// become 2.
constexpr float QuadDistance = 1.0f; // along the quad's local z

// Scales the shared quad to a 4 by 4 square.
constexpr Vector3 RingScale(20.0f, 5.0f, 1.0f);

} // namespace

ZuBuffer* CreateHitQuadBuffer()
{
    static constexpr std::array<ZuEffectVertex, 4> quad{{
        {{-QuadHalfWidth, QuadHalfHeight, QuadDistance}, {0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {{QuadHalfWidth, QuadHalfHeight, QuadDistance}, {1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {{-QuadHalfWidth, -QuadHalfHeight, QuadDistance}, {0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {{QuadHalfWidth, -QuadHalfHeight, QuadDistance}, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    }};
    return ZuCreateEffectVertexBuffer(quad.data(), static_cast<UINT>(quad.size()));
}

C_HitCircle::C_HitCircle(const Vector3* hitPosition, const float* yaw)
    : Translation(Matrix::CreateTranslation(*hitPosition + Vector3(0.0f, HitHeight, 0.0f))),
      Scale(Matrix::CreateScale(RingScale)), Rotation(Matrix::CreateRotationY(*yaw * DegreesToRadians))
{
    World = Scale * Rotation * Translation;
    VertexBuffer = CreateHitQuadBuffer();
    Texture = ZuTextureCache::GetInstance().Get(TexturePath);
}

bool C_HitCircle::Update()
{
    // Tested before counting: counts 0 to 19 return true, and the 21st update returns false.
    if (Count >= LifeFrames)
        return false;
    World = Scale * Rotation * Translation;
    Count += 1;
    return true;
}

void C_HitCircle::Draw()
{
    ZuDrawEffectObject(VertexBuffer, Texture, World);
}

void C_HitCircle::Release()
{
    // Only the buffer is freed; the texture belongs to the cache, so its pointer is just dropped.
    ZuReleaseEffectVertexBuffer(VertexBuffer);
    Texture = nullptr;
}

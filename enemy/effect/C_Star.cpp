/*
 * Builds a star's world matrix so that its place turns with the ring while its quad faces the
 * camera. Update reads the ring's World, so the ring has to be spun first in the frame.
 */
#include "enemy/effect/C_Star.h"

#include "enemy/effect/BillboardRotation.h"
#include "enemy/effect/C_Confusion.h"
#include "framework/ZuEffectObject.h"
#include "framework/ZuTextureCache.h"

using DirectX::SimpleMath::Matrix;

namespace {

const char* const StarTexturePath = "Data/Texture/star.png";

// Where a star rides in the ring's frame: 2 out along x and 2 above the ring.
constexpr float StarRingX = 2.0f;
constexpr float StarRingY = 2.0f;

} // namespace

C_Star::C_Star(const float* scale, const float* z)
{
    Offset = Matrix::CreateTranslation(StarRingX, StarRingY, *z);
    Scale = Matrix::CreateScale(*scale, *scale, 1.0f);
    // Still in the ring's frame; the ring's own place enters with the first Update.
    World = Scale * Offset;
    VertexBuffer = CreateBillboardQuad({0.0f, 0.0f}, {1.0f, 1.0f});
    Texture = ZuTextureCache::GetInstance().Get(StarTexturePath);
}

void C_Star::Update(C_Confusion* ring)
{
    // Just the translation of the product is kept, or the ring's spin would tilt the quad too.
    const Matrix position = Matrix::CreateTranslation((Offset * ring->World).Translation());
    Billboard = BillboardRotation();
    World = Scale * Billboard * position;
}

void C_Star::Draw()
{
    ZuDrawEffectObject(VertexBuffer, Texture, World);
}

void C_Star::Release()
{
    ZuReleaseEffectVertexBuffer(VertexBuffer);
    Texture = nullptr;
}

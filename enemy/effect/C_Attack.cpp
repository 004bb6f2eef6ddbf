/*
 * Builds the strip once in the constructor, in its own space, and afterwards only changes the
 * matrix that carries it to the slime. Update has to run before Draw for the mark to follow the
 * slime.
 */
#include "enemy/effect/C_Attack.h"

#include "framework/ZuEffectObject.h"
#include "framework/ZuTextureCache.h"

using DirectX::SimpleMath::Matrix;

namespace {

// Four rows from top to bottom, the texture's v running down a third per band.
constexpr float HalfWidth = 1.5f;
constexpr float Depth = 1.0f;
constexpr float Top = 6.0f;
constexpr float BandHeight = 1.0f;
constexpr float BandV = 1.0f / 3.0f;
// Two vertices a row fill VertexCount = 8 exactly; more rows without a larger VertexCount would
// write past the array.
constexpr int Rows = 4;

const Matrix PlacementScale = Matrix::CreateScale(1.5f, 1.5f, 0.6f);
const Matrix PlacementOffset = Matrix::CreateTranslation(0.0f, -6.0f, 1.5f);

} // namespace

C_Attack::C_Attack()
{
    ZuEffectVertex strip[VertexCount];
    for (int row = 0; row < Rows; ++row) {
        const float y = Top - BandHeight * static_cast<float>(row);
        const float v = BandV * static_cast<float>(row);
        // Row 1, for example, puts vertices 2 and 3 at y = 5 with v = 1/3.
        strip[2 * row] = {{-HalfWidth, y, Depth}, {0.0f, v}, {1.0f, 1.0f, 1.0f, 1.0f}};
        strip[2 * row + 1] = {{HalfWidth, y, Depth}, {1.0f, v}, {1.0f, 1.0f, 1.0f, 1.0f}};
    }
    // The last row ends exactly on the texture's bottom edge.
    strip[VertexCount - 2].UV[1] = 1.0f;
    strip[VertexCount - 1].UV[1] = 1.0f;
    VertexBuffer = ZuCreateEffectVertexBuffer(strip, VertexCount);
    Texture = ZuTextureCache::GetInstance().Get(TexturePath);
}

void C_Attack::Update(const Matrix* slimeWorld)
{
    // Scale first, so the offset itself is not scaled: the top row ends at 6 x 1.5 - 6 = 3.
    World = PlacementScale * PlacementOffset * *slimeWorld;
}

void C_Attack::Draw()
{
    ZuDrawEffectObject(VertexBuffer, Texture, World);
}

void C_Attack::Release()
{
    ZuReleaseEffectVertexBuffer(VertexBuffer);
    Texture = nullptr;
}

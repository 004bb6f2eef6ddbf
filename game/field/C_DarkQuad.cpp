#include "game/field/C_DarkQuad.h"

#include "framework/ZuDirect3D.h"
#include "framework/ZuEffectObject.h"

namespace {

// The pane's foot stands at the height and depth of the castle's origin.
constexpr float DarkQuadY = 15.0f;  // world units
constexpr float DarkQuadZ = 300.0f; // world units

// In the pane's own y-z plane: 38 high from its foot, 24 wide about its middle.
constexpr float DarkQuadHeight = 38.0f;   // world units
constexpr float DarkQuadHalfWidth = 12.0f; // world units

} // namespace

C_DarkQuad::C_DarkQuad(const float& x, const float& alpha)
{
    World = DirectX::SimpleMath::Matrix::CreateTranslation(x, DarkQuadY, DarkQuadZ);

    // Untextured: drawn with the white texture, so a pixel is the vertex colour.
    const ZuEffectVertex quad[4] = {
        {{0.0f, DarkQuadHeight, -DarkQuadHalfWidth}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, alpha}},
        {{0.0f, DarkQuadHeight, DarkQuadHalfWidth}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, alpha}},
        {{0.0f, 0.0f, -DarkQuadHalfWidth}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, alpha}},
        {{0.0f, 0.0f, DarkQuadHalfWidth}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, alpha}},
    };
    VertexBuffer = ZuCreateEffectVertexBuffer(quad, 4);
}

void C_DarkQuad::Draw()
{
    ZuDrawEffectObject(VertexBuffer, ZuDirect3D::GetInstance().WhiteTexture.get(), World);
}

void C_DarkQuad::Release()
{
    ZuReleaseEffectVertexBuffer(VertexBuffer);
}

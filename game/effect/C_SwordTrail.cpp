#include "game/effect/C_SwordTrail.h"

#include "framework/ZuEffectObject.h"
#include "framework/ZuTextureCache.h"
#include "game/player/C_PlayerAttack.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// The blade's span in the sword's own units: the ribbon's two edges.
constexpr Vector3 BladeTip(0.0f, 0.0f, 11.0f);
constexpr Vector3 BladeBase(0.0f, 0.0f, 5.0f);

// A swing draws the ribbon this far below the blade (world units, straight
// down); a thrust this far back along the sword's own z axis (its own units).
constexpr float SwingDrop = 3.0f;
constexpr float ThrustPullBack = 3.0f;

constexpr float AlphaStepPerPair = 0.1f;
constexpr float LastPair = static_cast<float>(C_SwordTrail::HistoryLength - 1);

void SetVertex(ZuEffectVertex& vertex, const Vector3& position, float u, float v, float alpha)
{
    vertex = {{position.x, position.y, position.z}, {u, v}, {1.0f, 1.0f, 1.0f, alpha}};
}

} // namespace

C_SwordTrail::C_SwordTrail()
{
    VertexBuffer = ZuCreateEffectVertexBuffer(nullptr, VertexCount);
    Texture = ZuTextureCache::GetInstance().Get(TexturePath);
}

void C_SwordTrail::Update(const Matrix* sword, const int* mode)
{
    Alpha = StartAlpha;
    History[0] = *sword;
    if (*mode == AttackMode::Swing)
        History[0]._42 -= SwingDrop;
    else if (*mode == AttackMode::Thrust)
        History[0] = Matrix::CreateTranslation(0.0f, 0.0f, -ThrustPullBack) * History[0];

    for (int i = HistoryLength - 1; i > 0; --i)
        History[i] = History[i - 1];

    for (int i = 0; i < HistoryLength; ++i) {
        Alpha -= AlphaStepPerPair;
        const float v = static_cast<float>(i) / LastPair;
        SetVertex(Vertices[2 * i], Vector3::Transform(BladeTip, History[i]), 0.0f, v, Alpha);
        SetVertex(Vertices[2 * i + 1], Vector3::Transform(BladeBase, History[i]), 1.0f, v, Alpha);
    }
    VertexBuffer->WriteData(Vertices.data(), sizeof(Vertices));
}

void C_SwordTrail::Draw()
{
    ZuDrawEffectObject(VertexBuffer, Texture, Matrix::Identity);
}

void C_SwordTrail::Release()
{
    ZuReleaseEffectVertexBuffer(VertexBuffer);
    Texture = nullptr;
}

#include "game/field/C_BackGround.h"

#include "game/OwnedObjects.h"

namespace {

// The panes stand 3 apart along x, from the deepest in the gate, opaque, toward
// the drawbridge, each 0.1 more transparent than the one behind it. Made in
// that order they are also drawn back to front for a viewer on the field, so
// each blends over the darker ones behind it.
constexpr int DarkQuadCount = 10;
constexpr float DeepestDarkQuadX = 148.0f; // world units
constexpr float DarkQuadSpacing = 3.0f;    // world units, toward the drawbridge
constexpr float DarkQuadAlphaStep = 0.1f;  // less opacity per pane

} // namespace

C_BackGround::C_BackGround()
{
    BackGroundModel = new C_BackGroundModel;
    Castle = new C_Castle;
    for (int i = 0; i < DarkQuadCount; ++i) {
        const float index = static_cast<float>(i);
        const float x = DeepestDarkQuadX - DarkQuadSpacing * index;
        const float alpha = 1.0f - DarkQuadAlphaStep * index;
        DarkQuads.push_back(new C_DarkQuad(x, alpha));
    }
}

void C_BackGround::Draw()
{
    if (BackGroundModel)
        BackGroundModel->Draw();
    if (Castle)
        Castle->Draw();
}

void C_BackGround::DrawEffect()
{
    for (C_DarkQuad* quad : DarkQuads) {
        if (quad)
            quad->Draw();
    }
}

void C_BackGround::Release()
{
    ReleaseAndDelete(BackGroundModel);
    ReleaseAndDelete(Castle);
    for (C_DarkQuad*& quad : DarkQuads)
        ReleaseAndDelete(quad);
    std::vector<C_DarkQuad*>().swap(DarkQuads); // frees the storage too
}

// One black, partly transparent pane standing upright in the castle gate,
// facing along x. The background stacks ten of them so that the gate darkens
// the deeper one looks into it.
//
// Drawn in the effect pass under the blend and depth states already in force:
// the pass keeps alpha blending on between effects, which is what the panes
// need, so they set none of their own.
#pragma once

#include "framework/ZuBuffer.h"
#include "platform/math/SimpleMath.h"

class C_DarkQuad {
public:
    // A pane at world x `x` whose every pixel is black at `alpha`; the alpha is
    // fixed in the vertices.
    C_DarkQuad(const float& x, const float& alpha);
    C_DarkQuad(const C_DarkQuad&) = delete;
    C_DarkQuad& operator=(const C_DarkQuad&) = delete;

    void Draw();
    // Frees the vertex buffer; the pane draws nothing afterwards.
    void Release();

    DirectX::SimpleMath::Matrix World; // T(x, 15, 300)
    ZuBuffer* VertexBuffer = nullptr;
};

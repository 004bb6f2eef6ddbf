// Draws textured rectangles in screen space: pictures, gauges, bars and fades.
// Positions are pixels from the centre of the viewport, x to the right and y up.
//
// A pass runs from Begin to End; Begin swaps in the pass's own depth, rasterizer
// and sampler states and End gives back the ones it found. Passes do not nest.
// DrawTex outside a pass opens and closes one of its own. The blend state is
// never touched.
#pragma once

#include "framework/ZuBuffer.h"
#include "platform/gpu/D3D11.h"
#include "platform/math/SimpleMath.h"

#include <cstddef>

class ZuTexture;

// The sprite vertex, 20 bytes.
struct ZuSpriteVertex {
    float Pos[3];
    float UV[2];
};
static_assert(sizeof(ZuSpriteVertex) == 20);
static_assert(offsetof(ZuSpriteVertex, Pos) == 0);
static_assert(offsetof(ZuSpriteVertex, UV) == 12);

// A source rectangle in texels; y counts down from the image's top row.
struct ZuRect {
    int x;
    int y;
    int w;
    int h;
};

// Sprite constants, 80 bytes, slot 0 of both stages.
struct cbSprite {
    DirectX::SimpleMath::Matrix g_mTransform; // applied before the projection, row vectors
    DirectX::SimpleMath::Vector4 g_color{1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(cbSprite) == 80);
static_assert(offsetof(cbSprite, g_mTransform) == 0);
static_assert(offsetof(cbSprite, g_color) == 64);

// Projection constants, 64 bytes, slot 1 of both stages.
struct cbProjection {
    DirectX::SimpleMath::Matrix g_mProj;
};
static_assert(sizeof(cbProjection) == 64);
static_assert(offsetof(cbProjection, g_mProj) == 0);

class ZuSpriteShader {
public:
    ZuSpriteShader() = default;
    ~ZuSpriteShader();
    ZuSpriteShader(const ZuSpriteShader&) = delete;
    ZuSpriteShader& operator=(const ZuSpriteShader&) = delete;

    bool Init();
    void Release();

    void Begin(bool linearFilter, bool disableDepth);
    void End();

    // Draws the source rectangle of `texture` (all of it when null) as a w by h
    // rectangle whose pivot point, in fractions of its size from the bottom-left
    // corner, lands on (x, y). A null colour keeps the last one.
    void DrawTex(ZuTexture* texture, int x, int y, int w, int h, const ZuRect* source,
                 const DirectX::SimpleMath::Color* colour, const DirectX::SimpleMath::Vector2& pivot);

    ID3D11VertexShader* VS = nullptr;
    ID3D11InputLayout* InputLayout = nullptr;
    ID3D11PixelShader* PS = nullptr;
    ZuConstantBuffer<cbSprite> CBSprite;
    ZuConstantBuffer<cbProjection> CBProjection;
    bool Began = false;
    DirectX::SimpleMath::Matrix Proj;
    ID3D11DepthStencilState* DepthOffState = nullptr;
    ID3D11RasterizerState* RasterizerState = nullptr;
    ID3D11SamplerState* PointSampler = nullptr;
    ID3D11SamplerState* LinearSampler = nullptr;
    ID3D11DepthStencilState* SavedDepthState = nullptr;
    ID3D11RasterizerState* SavedRasterizerState = nullptr;
    UINT SavedStencilRef = 0;
    ID3D11SamplerState* SavedSampler = nullptr;
};

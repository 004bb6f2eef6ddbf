// Draws the game's unlit textured geometry in 3D (billboards, rings, sparks,
// smoke, the sword trail, the slime attack strip, the castle gate's dark quads):
// one texture times the vertex colour, with an alpha test. Effect objects are
// built and drawn through framework/ZuEffectObject.h.
#pragma once

#include "framework/ZuBuffer.h"
#include "platform/gpu/D3D11.h"
#include "platform/math/SimpleMath.h"

#include <cstddef>

// The vertex of effect quads and ribbons, 36 bytes.
struct ZuEffectVertex {
    float Pos[3];
    float UV[2];
    float Color[4]; // red, green, blue, alpha
};
static_assert(sizeof(ZuEffectVertex) == 36);
static_assert(offsetof(ZuEffectVertex, Pos) == 0);
static_assert(offsetof(ZuEffectVertex, UV) == 12);
static_assert(offsetof(ZuEffectVertex, Color) == 20);

// Per-object constants, 96 bytes, bound to slot 0 of both stages. Only g_mW
// changes in this game.
struct cbPerObject {
    DirectX::SimpleMath::Matrix g_mW; // world, row vectors
    DirectX::SimpleMath::Vector2 g_UVOffset{0.0f, 0.0f};
    DirectX::SimpleMath::Vector2 g_UVTiling{1.0f, 1.0f};
    float g_AlphaTestThreshold = 0.0f; // pixels with alpha at or below it are discarded
    float padding[3] = {};
};
static_assert(sizeof(cbPerObject) == 96);
static_assert(offsetof(cbPerObject, g_mW) == 0);
static_assert(offsetof(cbPerObject, g_UVOffset) == 64);
static_assert(offsetof(cbPerObject, g_UVTiling) == 72);
static_assert(offsetof(cbPerObject, g_AlphaTestThreshold) == 80);

class ZuEffectShader {
public:
    ZuEffectShader() = default;
    ~ZuEffectShader();
    ZuEffectShader(const ZuEffectShader&) = delete;
    ZuEffectShader& operator=(const ZuEffectShader&) = delete;

    bool Init();
    void Release();
    void SetToDevice();

    ID3D11VertexShader* VS = nullptr;
    ID3D11InputLayout* InputLayout = nullptr;
    ID3D11PixelShader* PS = nullptr;
    ZuConstantBuffer<cbPerObject> CBPerObject;
};

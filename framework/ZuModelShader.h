// Draws the game's glTF models: a metallic-roughness material lit by an ambient
// term, one directional light and up to 100 point lights (Lambert diffuse and a
// normalised Blinn-Phong specular), with an alpha test and optional exponential
// distance fog. Lights, camera and fog come from the shared blocks of the
// shader manager.
//
// For one object: assign Transform, then call one of the three draws. Each
// subset is drawn with a variant of the pixel shader that leaves out the work
// its constants make a no-op, so it writes what the full shader writes, sooner.
// A subset that provably changes no pixel is not submitted at all: one whose
// every pixel the alpha test discards, and one whose box lies wholly outside
// the view volume of the camera block. A subset whose every pixel provably has
// alpha 1 is drawn without the alpha test (so depth is tested before shading)
// and, where the bound blending would give the source unchanged at alpha 1,
// with blending off.
#pragma once

#include "framework/ZuBuffer.h"
#include "platform/gpu/D3D11.h"
#include "platform/math/SimpleMath.h"

#include <cstddef>
#include <vector>

class ZuModel;
struct ZuMaterial;
struct ZuMeshSubsetBounds;

// Per-object constants, 96 bytes, bound to slot 0 of both stages.
struct cbObject {
    DirectX::SimpleMath::Matrix g_mW; // world, row vectors
    DirectX::SimpleMath::Vector2 g_UVOffset{0.0f, 0.0f};
    DirectX::SimpleMath::Vector2 g_UVTiling{1.0f, 1.0f};
    int g_LightEnable = 1;             // 0 draws unlit
    float g_AlphaTestThreshold = 0.0f; // pixels with alpha at or below it are discarded
    float padding[2] = {};
};
static_assert(sizeof(cbObject) == 96);
static_assert(offsetof(cbObject, g_mW) == 0);
static_assert(offsetof(cbObject, g_UVOffset) == 64);
static_assert(offsetof(cbObject, g_UVTiling) == 72);
static_assert(offsetof(cbObject, g_LightEnable) == 80);
static_assert(offsetof(cbObject, g_AlphaTestThreshold) == 84);

// One material's factors.
struct Material {
    DirectX::SimpleMath::Vector4 BaseColor{0.0f, 0.0f, 0.0f, 0.0f};
    DirectX::SimpleMath::Vector3 Emissive{0.0f, 0.0f, 0.0f};
    float Metallic = 0.0f;
    float Roughness = 0.0f;
    float padding[3] = {};
};

// Material constants, 48 bytes, bound to slot 1 of both stages; rewritten
// before every subset drawn.
struct cbMaterial {
    Material g_Material;
};
static_assert(sizeof(cbMaterial) == 48);
static_assert(offsetof(Material, BaseColor) == 0);
static_assert(offsetof(Material, Emissive) == 16);
static_assert(offsetof(Material, Metallic) == 28);
static_assert(offsetof(Material, Roughness) == 32);

class ZuModelShader {
public:
    ZuModelShader() = default;
    ~ZuModelShader();
    ZuModelShader(const ZuModelShader&) = delete;
    ZuModelShader& operator=(const ZuModelShader&) = delete;

    bool Init();
    void Release();
    void SetToDevice();

    // Node transforms, when given, replace the nodes' own transforms index by
    // index; nodes beyond their count keep their own.
    void DrawModel(const ZuModel* model, const std::vector<DirectX::SimpleMath::Matrix>* nodeTransforms = nullptr);
    // Multiplies every material's base-colour alpha by `alpha`, which both fades
    // and darkens the model.
    void DrawModelAlpha(const ZuModel* model, float alpha,
                        const std::vector<DirectX::SimpleMath::Matrix>* nodeTransforms = nullptr);
    // As DrawModelAlpha; while `flash` is true every material glows red instead
    // of its own emissive.
    void DrawModelFlash(const ZuModel* model, float alpha, const bool& flash,
                        const std::vector<DirectX::SimpleMath::Matrix>* nodeTransforms = nullptr);

    ID3D11VertexShader* VS = nullptr;
    ID3D11InputLayout* InputLayout = nullptr;
    ID3D11PixelShader* PS = nullptr;
    DirectX::SimpleMath::Matrix Transform; // the drawn object's world matrix
    ZuConstantBuffer<cbObject> CBObject;
    ZuConstantBuffer<cbMaterial> CBMaterial;

    // False draws everything with the full shader, PS, under the blend state
    // bound (a test seam).
    bool UsePixelShaderVariants = true;
    // False submits every subset, also those that provably change no pixel (a test seam).
    bool LeaveOutInvisibleDraws = true;

    // The switches of the full pixel shader, one bit each.
    static constexpr unsigned AllPixelFeatures = 63;

private:
    // World x view x projection of the camera block, for row vectors, in double.
    struct ClipTransform {
        double m[4][4];
    };
    // The transform for a node placed by `world`, made once for all its
    // subsets; false while the camera block is not yet on the GPU, when only
    // the GPU knows what a draw would be clipped by.
    bool ClipTransformFor(const DirectX::SimpleMath::Matrix& world, ClipTransform& clip) const;
    // Whether the subset's box, carried by `clip`, lies wholly outside the view volume.
    static bool OutsideView(const ClipTransform& clip, const ZuMeshSubsetBounds& bounds, bool depthClip);

    // The variant for a subset drawn with `material` and the constants now
    // written, with `opaque` when every pixel's alpha is 1; made on first use.
    ID3D11PixelShader* PixelShaderFor(const ZuMaterial* material, bool opaque);
    // Whether every pixel of a subset drawn with `material` and the constants
    // now written has alpha 1; `colorsOpaque` says whether its vertex colours do.
    bool OpaqueSubset(const ZuMaterial* material, bool colorsOpaque) const;
    // The state that draws as `current` does a source of alpha 1, without
    // blending; null when `current` (null: the default) does not blend or
    // could change such a source. Made once per description.
    ID3D11BlendState* OpaqueBlendFor(ID3D11BlendState* current);
    ID3D11PixelShader* PixelVariant(unsigned features);
    ID3D11PixelShader* DiscardAllPixelShader();

    ID3D11PixelShader* PixelVariants[AllPixelFeatures] = {};
    ID3D11PixelShader* DiscardAllPS = nullptr;
    ID3D11BlendState* OpaqueBlend = nullptr;
    D3D11_BLEND_DESC OpaqueBlendSource{}; // the description OpaqueBlend was made from

    void Draw(const ZuModel* model, float alpha, bool flash,
              const std::vector<DirectX::SimpleMath::Matrix>* nodeTransforms);
};

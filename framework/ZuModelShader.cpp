#include "framework/ZuModelShader.h"

#include "framework/ZuDirect3D.h"
#include "framework/ZuMesh.h"
#include "framework/ZuModel.h"
#include "framework/ZuShaderManager.h"
#include "framework/ZuShaderObjects.h"
#include "framework/ZuShaderSources.h"
#include "framework/ZuTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// cbObject as both stages see it.
#define ZU_GLSL_OBJECT_BLOCK \
    "layout(std140, row_major, binding = 0) uniform cbObject {\n" \
    "    mat4 g_mW;\n" \
    "    vec2 g_UVOffset;\n" \
    "    vec2 g_UVTiling;\n" \
    "    int g_LightEnable;\n" \
    "    float g_AlphaTestThreshold;\n" \
    "};\n"

// The vertex shader places the vertex in the world and on the screen and hands
// on its texture coordinate, world normal, colour and world position.
constexpr char VertexShaderSource[] = ZU_GLSL_VERSION ZU_GLSL_CAMERA_BLOCK ZU_GLSL_OBJECT_BLOCK R"(
layout(location = ZU_ATTR_POSITION) in vec4 POSITION;
layout(location = ZU_ATTR_TEXCOORD) in vec4 TEXCOORD;
layout(location = ZU_ATTR_NORMAL) in vec4 NORMAL;
layout(location = ZU_ATTR_COLOR) in vec4 COLOR;

out vec2 vUV;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorldPos;

void main() {
    vec4 world = POSITION * g_mW;
    vWorldPos = world.xyz;
    gl_Position = world * g_mV * g_mP;
    vUV = TEXCOORD.xy * g_UVTiling + g_UVOffset;
    // Normals go through the world matrix itself, with no inverse transpose.
    vNormal = normalize(NORMAL.xyz * mat3(g_mW));
    vColor = COLOR;
}
)";

// The pixel shader: metallic-roughness material, directional and point lights,
// ambient, emissive, alpha test and distance fog. The full shader has every
// ZU_HAS_ switch at 1; a variant sets some to 0 to leave out work that the
// constants of a draw make a no-op (see ZuModelShader::PixelShaderFor), so it
// writes the same pixels. The software renderer runs every line of a shader
// for every pixel, whatever the branches and discards say, so leaving work out
// is the only way to make it cheaper there.
constexpr char PixelShaderBody[] = ZU_GLSL_CAMERA_BLOCK ZU_GLSL_LIGHT_BLOCK ZU_GLSL_OBJECT_BLOCK R"(
struct Material {
    vec4 BaseColor;
    vec3 Emissive;
    float Metallic;
    float Roughness;
};
layout(std140, row_major, binding = 1) uniform cbMaterial {
    Material g_Material;
};

layout(binding = 0) uniform sampler2D g_baseTex;
layout(binding = 1) uniform sampler2D g_emissiveTex;
layout(binding = 2) uniform sampler2D g_mrTex;

in vec2 vUV;
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorldPos;

layout(location = 0) out vec4 outColor;

const float DielectricReflectance = 0.04; // what non-metals reflect head-on
const float InvPi = 0.3183099;
const float InvTwoPi = 0.1591549;
const float SpecularExponentRange = 13.0; // roughness 0 gives 2^13
const float Log2E = 1.442695;

// saturate(x)^p as 2^(p log2 x), with 0 for a zero base.
float PowSaturated(float x, float p) {
    x = clamp(x, 0.0, 1.0);
    return x > 0.0 ? exp2(p * log2(x)) : 0.0;
}

void main() {
    vec4 base = texture(g_baseTex, vUV) * g_Material.BaseColor;
    vec4 albedo = base * vColor;
#if ZU_HAS_ALPHA_TEST
    if (g_AlphaTestThreshold >= albedo.a) {
        discard;
    }
#endif
    vec3 toCam = g_CamPos - vWorldPos;
    float camDist = length(toCam);
    float fade = g_Material.BaseColor.a;

    vec3 colour;
#if ZU_HAS_LIGHTING
    if (g_LightEnable != 0) {
        vec3 N = normalize(vNormal);
        vec3 V = toCam / camDist;
#if ZU_HAS_METAL_ROUGH_TEXTURE
        vec4 mr = texture(g_mrTex, vUV);
#else
        const vec4 mr = vec4(1.0); // the white texture
#endif
        float metallic = mr.b * g_Material.Metallic;
        float roughness = mr.g * g_Material.Roughness;
        vec3 diffuseColour = albedo.rgb * (1.0 - metallic);
        vec3 specularColour = DielectricReflectance + metallic * (albedo.rgb - DielectricReflectance);
        float power = exp2(SpecularExponentRange * (1.0 - roughness));
        float norm = (power + 2.0) * InvTwoPi;

        vec3 L = -g_DL_Dir;
        vec3 diffuse = diffuseColour * g_DL_Color * clamp(dot(L, N), 0.0, 1.0) * InvPi;
        vec3 H = normalize(V + L);
        vec3 specular = specularColour * g_DL_Color * PowSaturated(dot(N, H), power) * norm;
        vec3 sum = (diffuse + specular) * fade;

#if ZU_HAS_POINT_LIGHTS
        // The block holds 100 lights; a larger count reads no further.
        int count = min(g_PL_Num, ZU_MAX_POINT_LIGHTS);
        for (int i = 0; i < count; ++i) {
            vec3 d = g_PL[i].pos - vWorldPos;
            float dist = length(d);
            if (dist < g_PL[i].radius) {
                vec3 Lp = d / dist;
                float attenuation = clamp(1.0 - dist / g_PL[i].radius, 0.0, 1.0);
                vec3 pd = diffuseColour * g_PL[i].color * clamp(dot(N, Lp), 0.0, 1.0) * InvPi * attenuation;
                vec3 Hp = normalize(V + Lp);
                vec3 ps = specularColour * g_PL[i].color * PowSaturated(dot(N, Hp), power) * norm * attenuation;
                sum += (pd + ps) * fade;
            }
        }
#endif

        sum += albedo.rgb * g_AmbientLight * fade;
#if ZU_HAS_EMISSIVE
        sum += texture(g_emissiveTex, vUV).rgb * g_Material.Emissive * fade;
#endif
        colour = sum;
    } else
#endif
    {
        colour = albedo.rgb * fade;
    }

#if ZU_HAS_FOG
    float fog = min(1.0 / exp2(camDist * g_DistanceFogDensity * Log2E), 1.0);
    vec3 fogged = g_DistanceFogColor + fog * (colour - g_DistanceFogColor);
    outColor = vec4(g_DistanceFogEnable != 0 ? fogged : colour, albedo.a);
#else
    outColor = vec4(colour, albedo.a);
#endif
}
)";

// A draw whose alpha test rejects every pixel leaves neither colour nor depth;
// this shader does the same without shading them first.
constexpr char DiscardAllPixelShaderSource[] = ZU_GLSL_VERSION R"(
layout(location = 0) out vec4 outColor;
void main() {
    discard;
}
)";

// Switches of the pixel shader's variants; the full shader has all of them.
enum PixelFeature : unsigned {
    Lighting = 1u << 0,
    MetalRoughTexture = 1u << 1,
    PointLights = 1u << 2,
    Emissive = 1u << 3,
    Fog = 1u << 4,
    AlphaTest = 1u << 5,
};
static_assert(ZuModelShader::AllPixelFeatures ==
              (Lighting | MetalRoughTexture | PointLights | Emissive | Fog | AlphaTest));

std::string PixelVariantSource(unsigned features)
{
    std::string source = ZU_GLSL_VERSION;
    const auto define = [&](const char* name, unsigned feature) {
        source += "#define ";
        source += name;
        source += (features & feature) ? " 1\n" : " 0\n";
    };
    define("ZU_HAS_LIGHTING", Lighting);
    define("ZU_HAS_METAL_ROUGH_TEXTURE", MetalRoughTexture);
    define("ZU_HAS_POINT_LIGHTS", PointLights);
    define("ZU_HAS_EMISSIVE", Emissive);
    define("ZU_HAS_FOG", Fog);
    define("ZU_HAS_ALPHA_TEST", AlphaTest);
    return source + PixelShaderBody;
}

// Whether every texel of `texture` lies in [0, 1] (normalised formats), so that
// sampling it gives no negative, infinite or undefined value.
bool SamplesInUnitRange(const ZuTexture* texture)
{
    if (!texture || !texture->SRV)
        return false;
    switch (texture->Desc.Format) {
    case DXGI_FORMAT_R8G8B8A8_UNORM:
    case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
    case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_B8G8R8A8_UNORM_SRGB:
    case DXGI_FORMAT_B8G8R8X8_UNORM:
    case DXGI_FORMAT_R8_UNORM:
    case DXGI_FORMAT_R8G8_UNORM:
    case DXGI_FORMAT_A8_UNORM:
    case DXGI_FORMAT_R16G16B16A16_UNORM:
        return true;
    default:
        return false;
    }
}

static_assert(ZuMaxPointLights == 100, "ZU_GLSL_LIGHT_BLOCK declares the light block with 100 point lights");

// Material number of a subset that keeps the previous subset's material.
constexpr UINT KeepMaterial = 0xFFFFFFFF;

// Emissive written while a model flashes.
const Vector3 FlashEmissive{1.0f, 0.0f, 0.0f};

// How far, in clip-space units relative to the values compared (and at least
// absolutely), a box must lie beyond a plane to count as outside: far more
// than the rounding by which the GPU's transform can differ from this one.
constexpr double ClipMargin = 1e-3;

// Alpha-test thresholds below this never discard a pixel of alpha 1, however
// the GPU rounds the product that makes it.
constexpr float OpaqueAlphaTestLimit = 0.5f;

// Whether blending by `rt` gives a source of alpha 1 exactly: colour times 1
// (its alpha, or one) plus the target times 0 (one less its alpha, or zero),
// and alpha likewise.
bool GivesOpaqueSourceUnchanged(const D3D11_RENDER_TARGET_BLEND_DESC& rt)
{
    const auto one = [](D3D11_BLEND b) { return b == D3D11_BLEND_ONE || b == D3D11_BLEND_SRC_ALPHA; };
    const auto zero = [](D3D11_BLEND b) { return b == D3D11_BLEND_ZERO || b == D3D11_BLEND_INV_SRC_ALPHA; };
    return rt.BlendOp == D3D11_BLEND_OP_ADD && rt.BlendOpAlpha == D3D11_BLEND_OP_ADD && one(rt.SrcBlend) &&
           zero(rt.DestBlend) && one(rt.SrcBlendAlpha) && zero(rt.DestBlendAlpha);
}

// Whether the sampler reads texture coordinates outside [0, 1] from the
// texture's own texels (a border colour could bring another alpha).
bool SamplesTexelsOnly(ID3D11DeviceContext* context)
{
    ID3D11SamplerState* sampler = nullptr;
    context->PSGetSamplers(0, 1, &sampler);
    if (!sampler)
        return true; // the default sampler clamps
    D3D11_SAMPLER_DESC desc{};
    sampler->GetDesc(&desc);
    sampler->Release();
    const auto texel = [](D3D11_TEXTURE_ADDRESS_MODE m) { return m != D3D11_TEXTURE_ADDRESS_BORDER; };
    return texel(desc.AddressU) && texel(desc.AddressV);
}

// Whether the rasterizer state now bound clips depth (the default state does);
// without depth clipping only the four side planes bound what is drawn.
bool ClipsDepth(ID3D11DeviceContext* context)
{
    ID3D11RasterizerState* state = nullptr;
    context->RSGetState(&state);
    if (!state)
        return true;
    D3D11_RASTERIZER_DESC desc{};
    state->GetDesc(&desc);
    state->Release();
    return desc.DepthClipEnable != FALSE;
}

} // namespace

ZuModelShader::~ZuModelShader()
{
    Release();
}

bool ZuModelShader::Init()
{
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 20, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 32, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    const std::string fullPixelShader = PixelVariantSource(AllPixelFeatures);
    if (!ZuCreateShaderObjects(VertexShaderSource, layout, fullPixelShader, VS, InputLayout, PS)) {
        Release();
        return false;
    }
    CBObject.Create(nullptr);
    CBMaterial.Create(nullptr);
    return true;
}

void ZuModelShader::Release()
{
    ZuReleaseAndClear(VS);
    ZuReleaseAndClear(PS);
    for (ID3D11PixelShader*& variant : PixelVariants)
        ZuReleaseAndClear(variant);
    ZuReleaseAndClear(DiscardAllPS);
    ZuReleaseAndClear(OpaqueBlend);
    ZuReleaseAndClear(InputLayout);
    CBObject.Release();
    CBMaterial.Release();
}

void ZuModelShader::SetToDevice()
{
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    context->VSSetShader(VS, nullptr, 0);
    context->IASetInputLayout(InputLayout);
    context->PSSetShader(PS, nullptr, 0);
    context->VSSetConstantBuffers(0, 1, &CBObject.Buffer.Buffer);
    context->VSSetConstantBuffers(1, 1, &CBMaterial.Buffer.Buffer);
    context->PSSetConstantBuffers(0, 1, &CBObject.Buffer.Buffer);
    context->PSSetConstantBuffers(1, 1, &CBMaterial.Buffer.Buffer);
}

void ZuModelShader::DrawModel(const ZuModel* model, const std::vector<Matrix>* nodeTransforms)
{
    Draw(model, 1.0f, false, nodeTransforms);
}

void ZuModelShader::DrawModelAlpha(const ZuModel* model, float alpha, const std::vector<Matrix>* nodeTransforms)
{
    Draw(model, alpha, false, nodeTransforms);
}

void ZuModelShader::DrawModelFlash(const ZuModel* model, float alpha, const bool& flash,
                                   const std::vector<Matrix>* nodeTransforms)
{
    Draw(model, alpha, flash, nodeTransforms);
}

void ZuModelShader::Draw(const ZuModel* model, float alpha, bool flash, const std::vector<Matrix>* nodeTransforms)
{
    if (!model) {
        return;
    }
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    ID3D11PixelShader* bound = PS; // what SetToDevice left
    const ZuMaterial* material = nullptr;
    const bool depthClip = LeaveOutInvisibleDraws && ClipsDepth(context);
    // The blending bound, and its twin without blending for subsets of alpha 1.
    ID3D11BlendState* blend = nullptr;
    FLOAT blendFactor[4] = {};
    UINT sampleMask = 0;
    ID3D11BlendState* opaqueBlend = nullptr; // found at the first subset of alpha 1
    bool opaqueBlendFound = false;
    bool texelsOnly = false;
    if (UsePixelShaderVariants) {
        context->OMGetBlendState(&blend, blendFactor, &sampleMask);
        texelsOnly = SamplesTexelsOnly(context);
    }
    ID3D11BlendState* boundBlend = blend;
    for (size_t i = 0; i < model->Nodes.size(); ++i) {
        const ZuModelNode& node = model->Nodes[i];
        if (!node.Mesh) {
            continue;
        }
        ZuMesh& mesh = *node.Mesh;
        mesh.SetToDevice();
        const Matrix& nodeMatrix = nodeTransforms && i < nodeTransforms->size() ? (*nodeTransforms)[i] : node.Transform;
        CBObject.GetData().g_mW = nodeMatrix * Transform;
        CBObject.Write();
        ClipTransform clip;
        const bool clipKnown = LeaveOutInvisibleDraws && ClipTransformFor(CBObject.Data.g_mW, clip);

        for (size_t j = 0; j < mesh.Subsets.size(); ++j) {
            const ZuMeshSubset& subset = mesh.Subsets[j];
            if (subset.FaceCount == 0) {
                continue;
            }
            // A number outside the model's materials keeps what the previous
            // subset bound, as the keep-material number does.
            if (subset.MaterialNo != KeepMaterial && subset.MaterialNo < model->Materials.size()) {
                material = &model->Materials[subset.MaterialNo];
                Material& block = CBMaterial.GetData().g_Material;
                block.BaseColor = material->BaseColor;
                block.BaseColor.w = material->BaseColor.w * alpha;
                block.Emissive = flash ? FlashEmissive : material->Emissive;
                block.Metallic = material->Metallic;
                block.Roughness = material->Roughness;
                CBMaterial.Write();
                ID3D11ShaderResourceView* views[3] = {
                    material->BaseColorTex ? material->BaseColorTex->SRV : nullptr,
                    material->EmissiveTex ? material->EmissiveTex->SRV : nullptr,
                    material->MetallicRoughnessTex ? material->MetallicRoughnessTex->SRV : nullptr,
                };
                context->PSSetShaderResources(0, 3, views);
            }
            const bool colorsOpaque = j < mesh.SubsetBounds.size() && mesh.SubsetBounds[j].OpaqueColors;
            const bool opaque = texelsOnly && OpaqueSubset(material, colorsOpaque);
            ID3D11PixelShader* shader = PixelShaderFor(material, opaque);
            if (LeaveOutInvisibleDraws) {
                // Those draws would write neither colour nor depth.
                if (shader == DiscardAllPS && DiscardAllPS)
                    continue;
                if (clipKnown && j < mesh.SubsetBounds.size() && OutsideView(clip, mesh.SubsetBounds[j], depthClip))
                    continue;
            }
            if (shader != bound) {
                context->PSSetShader(shader, nullptr, 0);
                bound = shader;
            }
            if (opaque && !opaqueBlendFound) {
                opaqueBlend = OpaqueBlendFor(blend);
                opaqueBlendFound = true;
            }
            ID3D11BlendState* wanted = opaque && opaqueBlend ? opaqueBlend : blend;
            if (wanted != boundBlend) {
                context->OMSetBlendState(wanted, blendFactor, sampleMask);
                boundBlend = wanted;
            }
            mesh.DrawSubset(static_cast<int>(j));
        }
    }
    if (bound != PS) {
        context->PSSetShader(PS, nullptr, 0);
    }
    if (boundBlend != blend) {
        context->OMSetBlendState(blend, blendFactor, sampleMask);
    }
    if (blend) {
        blend->Release();
    }
}

bool ZuModelShader::OpaqueSubset(const ZuMaterial* material, bool colorsOpaque) const
{
    // albedo.a is the base texel's alpha times the faded base-colour alpha times
    // the vertex colour's alpha: 1 x 1 x 1 when all three are exactly 1.
    return colorsOpaque && material && material->BaseColorTex && material->BaseColorTex->Opaque &&
           CBMaterial.Data.g_Material.BaseColor.w == 1.0f &&
           CBObject.Data.g_AlphaTestThreshold < OpaqueAlphaTestLimit;
}

ID3D11BlendState* ZuModelShader::OpaqueBlendFor(ID3D11BlendState* current)
{
    if (!current)
        return nullptr; // the default state does not blend
    D3D11_BLEND_DESC desc{};
    current->GetDesc(&desc);
    const D3D11_RENDER_TARGET_BLEND_DESC& rt = desc.RenderTarget[0];
    if (!rt.BlendEnable || desc.AlphaToCoverageEnable || desc.IndependentBlendEnable || !GivesOpaqueSourceUnchanged(rt))
        return nullptr;
    if (OpaqueBlend && std::memcmp(&desc, &OpaqueBlendSource, sizeof desc) == 0)
        return OpaqueBlend;
    ZuReleaseAndClear(OpaqueBlend);
    OpaqueBlendSource = desc;
    D3D11_BLEND_DESC off = desc;
    off.RenderTarget[0].BlendEnable = FALSE;
    ID3D11Device* device = ZuDirect3D::GetInstance().GetDevice();
    if (!device || FAILED(device->CreateBlendState(&off, &OpaqueBlend)))
        OpaqueBlend = nullptr;
    return OpaqueBlend;
}

bool ZuModelShader::ClipTransformFor(const Matrix& world, ClipTransform& clip) const
{
    const ZuConstantBuffer<cbCamera>& camera = ZuShaderManager::GetInstance().CBCamera;
    if (camera.Dirty)
        return false;
    const Matrix* stages[3] = {&world, &camera.Data.g_mV, &camera.Data.g_mP};
    double (&m)[4][4] = clip.m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = world.m[r][c];
    for (int s = 1; s < 3; ++s) {
        double next[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                next[r][c] = 0.0;
                for (int k = 0; k < 4; ++k)
                    next[r][c] += m[r][k] * stages[s]->m[k][c];
            }
        std::copy(&next[0][0], &next[0][0] + 16, &m[0][0]);
    }
    return true;
}

bool ZuModelShader::OutsideView(const ClipTransform& clip, const ZuMeshSubsetBounds& bounds, bool depthClip)
{
    if (!bounds.Bounded)
        return false;
    const double (&m)[4][4] = clip.m;

    // Planes of clip space as (a, b) with inside where a + b >= 0: x >= -w,
    // x <= w, y >= -w, y <= w, then, when depth is clipped, z >= 0 and z <= w.
    constexpr int SidePlanes = 4;
    constexpr int AllPlanes = 6;
    const int planes = depthClip ? AllPlanes : SidePlanes;
    bool outside[AllPlanes] = {true, true, true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {(corner & 1) ? bounds.Max.x : bounds.Min.x, (corner & 2) ? bounds.Max.y : bounds.Min.y,
                             (corner & 4) ? bounds.Max.z : bounds.Min.z};
        double clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c];
        const double x = clip[0], y = clip[1], z = clip[2], w = clip[3];
        const double sides[AllPlanes][2] = {{x, w}, {-x, w}, {y, w}, {-y, w}, {z, 0.0}, {-z, w}};
        for (int i = 0; i < planes; ++i) {
            const double a = sides[i][0], b = sides[i][1];
            // Written so that a value that is not a number counts as inside.
            if (!(a + b < -ClipMargin * (1.0 + std::abs(a) + std::abs(b))))
                outside[i] = false;
        }
    }
    for (int i = 0; i < planes; ++i)
        if (outside[i])
            return true;
    return false;
}

ID3D11PixelShader* ZuModelShader::PixelShaderFor(const ZuMaterial* material, bool opaque)
{
    if (!UsePixelShaderVariants || !material) {
        return PS;
    }
    const cbObject& object = CBObject.Data;
    const Material& block = CBMaterial.Data.g_Material;
    const float fade = block.BaseColor.w;
    // The shared blocks count only where their copies match what the GPU holds.
    const ZuShaderManager& shaders = ZuShaderManager::GetInstance();

    // albedo.a is the base texel's alpha times fade times the vertex colour's
    // alpha (normalised, in [0, 1]); with a finite fade at or below 0 and base
    // texels in [0, 1] it is at most 0, which the alpha test at a threshold of
    // 0 or more discards everywhere.
    if (object.g_AlphaTestThreshold >= 0.0f && fade <= 0.0f && std::isfinite(fade) &&
        SamplesInUnitRange(material->BaseColorTex.get())) {
        return DiscardAllPixelShader();
    }

    unsigned features = AllPixelFeatures;
    // The test discards only pixels of alpha at or below the threshold.
    if (opaque)
        features &= ~AlphaTest;
    if (object.g_LightEnable == 0) {
        features &= ~(Lighting | MetalRoughTexture | PointLights | Emissive);
    } else {
        // The shared white texture samples 1 under every address mode the
        // framework makes.
        if (material->MetallicRoughnessTex && material->MetallicRoughnessTex == ZuDirect3D::GetInstance().WhiteTexture)
            features &= ~MetalRoughTexture;
        // A zero factor times a finite texel and a finite fade adds nothing.
        if (block.Emissive == Vector3::Zero && std::isfinite(fade) && SamplesInUnitRange(material->EmissiveTex.get()))
            features &= ~Emissive;
        if (!shaders.CBLight.Dirty && shaders.CBLight.Data.g_PL_Num <= 0)
            features &= ~PointLights;
    }
    if (!shaders.CBCamera.Dirty && shaders.CBCamera.Data.g_DistanceFogEnable == 0)
        features &= ~Fog;
    return PixelVariant(features);
}

ID3D11PixelShader* ZuModelShader::PixelVariant(unsigned features)
{
    if (features == AllPixelFeatures) {
        return PS;
    }
    // Made on first use; one the device refuses falls back to the full shader.
    ID3D11PixelShader*& variant = PixelVariants[features];
    if (!variant) {
        ID3D11Device* device = ZuDirect3D::GetInstance().GetDevice();
        const std::string source = PixelVariantSource(features);
        if (!device || FAILED(device->CreatePixelShader(source.data(), source.size(), nullptr, &variant)))
            return PS;
    }
    return variant;
}

ID3D11PixelShader* ZuModelShader::DiscardAllPixelShader()
{
    if (!DiscardAllPS) {
        ID3D11Device* device = ZuDirect3D::GetInstance().GetDevice();
        if (!device || FAILED(device->CreatePixelShader(DiscardAllPixelShaderSource,
                                                        sizeof(DiscardAllPixelShaderSource) - 1, nullptr,
                                                        &DiscardAllPS)))
            return PS;
    }
    return DiscardAllPS;
}

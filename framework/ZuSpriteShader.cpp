/*
 * Draws textured rectangles in pixel units around the viewport's centre. Begin saves the device's
 * depth, rasterizer and sampler states and sets up the sprite pipeline, DrawTex sends one quad,
 * and End puts the saved states back. A DrawTex outside a pass opens and closes one of its own, so
 * a run of sprites is cheaper between one Begin and End. Init must have succeeded before any of
 * this. The CPU copies of the constant blocks keep their values from draw to draw.
 */
#include "framework/ZuSpriteShader.h"

#include "framework/ZuDirect3D.h"
#include "framework/ZuShaderObjects.h"
#include "framework/ZuShaderSources.h"
#include "framework/ZuTexture.h"

using DirectX::SimpleMath::Color;
using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector2;
using DirectX::SimpleMath::Vector4;

namespace {

// Bindings 0 and 1 are the constant slots that Begin fills in both stages.
#define ZU_GLSL_SPRITE_BLOCKS \
    "layout(std140, row_major, binding = 0) uniform cbSprite {\n" \
    "    mat4 g_mTransform;\n" \
    "    vec4 g_color;\n" \
    "};\n" \
    "layout(std140, row_major, binding = 1) uniform cbProjection {\n" \
    "    mat4 g_mProj;\n" \
    "};\n"

constexpr char VertexShaderSource[] = ZU_GLSL_VERSION ZU_GLSL_SPRITE_BLOCKS R"(
layout(location = ZU_ATTR_POSITION) in vec4 POSITION;
layout(location = ZU_ATTR_TEXCOORD) in vec4 TEXCOORD;

out vec2 vUV;

void main() {
    gl_Position = POSITION * g_mTransform * g_mProj;
    vUV = TEXCOORD.xy;
}
)";

// The alpha test looks at the texel alone, before the colour is applied.
constexpr char PixelShaderSource[] = ZU_GLSL_VERSION ZU_GLSL_SPRITE_BLOCKS R"(
layout(binding = 0) uniform sampler2D g_inputTex;

in vec2 vUV;

layout(location = 0) out vec4 outColor;

const float AlphaThreshold = 0.1;

void main() {
    vec4 t = texture(g_inputTex, vUV);
    if (t.a < AlphaThreshold) {
        discard;
    }
    outColor = t * g_color;
}
)";

constexpr UINT SpriteVertexCount = 4;

} // namespace

ZuSpriteShader::~ZuSpriteShader()
{
    Release();
}

bool ZuSpriteShader::Init()
{
    // A repeated Init starts from nothing, so the objects of the earlier one are not leaked.
    Release();
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    // The texture coordinate starts at byte 12, after three 4-byte floats, and ZuSpriteVertex must
    // keep that layout. The shader reads the position as a vec4 whose missing w is filled with 1,
    // so translations in the transform take effect.
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    if (!ZuCreateShaderObjects(VertexShaderSource, layout, PixelShaderSource, VS, InputLayout, PS)) {
        Release();
        return false;
    }
    CBSprite.Create(nullptr);
    CBProjection.Create(nullptr);
    PointSampler = d3d.CreateSamplerState(ZuSamplerFilter::Point, 0, ZuSamplerAddress::Wrap, false);
    LinearSampler = d3d.CreateSamplerState(ZuSamplerFilter::Linear, 0, ZuSamplerAddress::Wrap, false);
    DepthOffState = d3d.CreateDepthStencilState(false, false);
    // With culling off, a negative width or height, which turns the quad's winding round, still
    // draws, as a mirrored image.
    RasterizerState = d3d.CreateRasterizerState(D3D11_CULL_NONE, D3D11_FILL_SOLID, true, false);
    return true;
}

void ZuSpriteShader::Release()
{
    ZuReleaseAndClear(VS);
    ZuReleaseAndClear(PS);
    ZuReleaseAndClear(InputLayout);
    CBSprite.Release();
    CBProjection.Release();
    ZuReleaseAndClear(DepthOffState);
    ZuReleaseAndClear(RasterizerState);
    ZuReleaseAndClear(PointSampler);
    ZuReleaseAndClear(LinearSampler);
    ZuReleaseAndClear(SavedDepthState);
    ZuReleaseAndClear(SavedRasterizerState);
    ZuReleaseAndClear(SavedSampler);
    SavedStencilRef = 0;
    // The saved states are gone, so no pass can be closed any more.
    Began = false;
}

void ZuSpriteShader::Begin(bool linearFilter, bool disableDepth)
{
    // Passes do not nest: a second Begin is ignored, along with its filter and depth choices, and
    // the first End closes the pass.
    if (Began) {
        return;
    }
    Began = true;
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;

    // The viewport is read once per pass, so a change of viewport inside an open pass leaves the
    // old scale in use until the next Begin. In a 1280 by 720 viewport x = 640 gives 640 * 2 /
    // 1280 = 1, the right edge, and y = -360 gives -1, the bottom edge.
    UINT viewportCount = 1;
    D3D11_VIEWPORT viewport{};
    context->RSGetViewports(&viewportCount, &viewport);
    const float width = viewport.Width;
    const float height = viewport.Height;
    // Origin at the viewport's centre, one unit a pixel, y up, depth 0 to 1.
    // clang-format off
    Proj = Matrix(2.0f / width, 0.0f,          0.0f, 0.0f,
                  0.0f,         2.0f / height, 0.0f, 0.0f,
                  0.0f,         0.0f,          1.0f, 0.0f,
                  0.0f,         0.0f,          0.0f, 1.0f);
    // clang-format on
    CBProjection.GetData().g_mProj = Proj;
    CBProjection.Write();

    // Each of these getters adds a reference to the state it returns, which End or Release must
    // drop.
    context->OMGetDepthStencilState(&SavedDepthState, &SavedStencilRef);
    context->RSGetState(&SavedRasterizerState);
    context->PSGetSamplers(0, 1, &SavedSampler);

    // Otherwise the depth state already bound stays in force for the sprites.
    if (disableDepth) {
        context->OMSetDepthStencilState(DepthOffState, 0);
    }
    context->PSSetSamplers(0, 1, linearFilter ? &LinearSampler : &PointSampler);
    context->RSSetState(RasterizerState);

    context->VSSetShader(VS, nullptr, 0);
    context->PSSetShader(PS, nullptr, 0);
    context->IASetInputLayout(InputLayout);
    context->VSSetConstantBuffers(0, 1, &CBSprite.Buffer.Buffer);
    context->VSSetConstantBuffers(1, 1, &CBProjection.Buffer.Buffer);
    context->PSSetConstantBuffers(0, 1, &CBSprite.Buffer.Buffer);
    context->PSSetConstantBuffers(1, 1, &CBProjection.Buffer.Buffer);
}

void ZuSpriteShader::End()
{
    if (!Began) {
        return;
    }
    Began = false;
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    // Only these three states come back. The shaders, input layout and constant slots 0 and 1 stay
    // as Begin set them, so later drawing has to bind its own.
    context->OMSetDepthStencilState(SavedDepthState, SavedStencilRef);
    context->RSSetState(SavedRasterizerState);
    context->PSSetSamplers(0, 1, &SavedSampler);
    ZuReleaseAndClear(SavedDepthState);
    ZuReleaseAndClear(SavedRasterizerState);
    ZuReleaseAndClear(SavedSampler);
}

void ZuSpriteShader::DrawTex(ZuTexture* texture, int x, int y, int w, int h, const ZuRect* source, const Color* colour,
                             const Vector2& pivot)
{
    if (!texture) {
        return;
    }
    // Remembered so that only a pass opened here is closed below; the caller's own pass stays
    // open, with its filter and depth choice.
    const bool passWasOpen = Began;
    if (!passWasOpen) {
        Begin(false, true);
    }
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    context->PSSetShaderResources(0, 1, &texture->SRV);

    // Without a colour, the block keeps the one from the last draw that gave one.
    if (colour) {
        CBSprite.GetData().g_color = Vector4(colour->x, colour->y, colour->z, colour->w);
    }
    // Written even when no colour came, so that a transform set in the copy also reaches the
    // shader.
    CBSprite.Write();

    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 1.0f;
    float vBottom = 1.0f;
    // The source rectangle is in texels, from the top left: x = 32 and w = 16 in a texture 128
    // wide give u from 0.25 to 0.375. Without one, the whole texture is drawn.
    if (source) {
        const float texWidth = static_cast<float>(texture->Desc.Width);
        const float texHeight = static_cast<float>(texture->Desc.Height);
        const float sx = static_cast<float>(source->x);
        const float sy = static_cast<float>(source->y);
        uLeft = sx / texWidth;
        vTop = sy / texHeight;
        uRight = (sx + static_cast<float>(source->w)) / texWidth;
        vBottom = (sy + static_cast<float>(source->h)) / texHeight;
    }

    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // The pivot is the fraction of the size that lies left of and below (x, y): x = 100, w = 64
    // and pivot.x = 0.5 give edges at 68 and 132, while a pivot of 0 puts the bottom-left corner
    // at the point.
    const float left = fx - fw * pivot.x;
    const float right = (fx + fw) - fw * pivot.x;
    const float bottom = fy - fh * pivot.y;
    const float top = (fy + fh) - fh * pivot.y;

    // Strip order with the image upright: its top row along the top edge.
    const ZuSpriteVertex vertices[SpriteVertexCount] = {
        {{left, bottom, 0.0f}, {uLeft, vBottom}},
        {{left, top, 0.0f}, {uLeft, vTop}},
        {{right, bottom, 0.0f}, {uRight, vBottom}},
        {{right, top, 0.0f}, {uRight, vTop}},
    };
    ZuDirect3D::GetInstance().DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, SpriteVertexCount, vertices,
                                           sizeof(ZuSpriteVertex));

    // Empties the slot, since Direct3D does not allow a texture to be read by a shader and be a
    // render target at once.
    ID3D11ShaderResourceView* noView = nullptr;
    context->PSSetShaderResources(0, 1, &noView);

    if (!passWasOpen) {
        End();
    }
}

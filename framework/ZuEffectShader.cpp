/*
 * Builds and binds the GPU objects that draw textured, vertex-coloured geometry with an alpha
 * test. Init makes the shaders, input layout and constant buffer, and SetToDevice then binds them
 * on the shared device context. Constant values are uploaded by the drawing code, not here.
 */
#include "framework/ZuEffectShader.h"

#include "framework/ZuDirect3D.h"
#include "framework/ZuShaderObjects.h"
#include "framework/ZuShaderSources.h"

namespace {

// cbPerObject as both stages see it.
#define ZU_GLSL_PER_OBJECT_BLOCK \
    "layout(std140, row_major, binding = 0) uniform cbPerObject {\n" \
    "    mat4 g_mW;\n" \
    "    vec2 g_UVOffset;\n" \
    "    vec2 g_UVTiling;\n" \
    "    float g_AlphaTestThreshold;\n" \
    "};\n"

// The vector stands on the left, so g_mW applies first, then g_mV, then g_mP. UVs are scaled
// before they are shifted: 0.5 with tiling 2 and offset 0.25 gives 1.25.
constexpr char VertexShaderSource[] = ZU_GLSL_VERSION ZU_GLSL_CAMERA_BLOCK ZU_GLSL_PER_OBJECT_BLOCK R"(
layout(location = ZU_ATTR_POSITION) in vec4 POSITION;
layout(location = ZU_ATTR_TEXCOORD) in vec4 TEXCOORD;
layout(location = ZU_ATTR_COLOR) in vec4 COLOR;

out vec2 vUV;
out vec4 vColor;

void main() {
    gl_Position = POSITION * g_mW * g_mV * g_mP;
    vUV = TEXCOORD.xy * g_UVTiling + g_UVOffset;
    vColor = COLOR;
}
)";

// The test uses texture alpha times vertex alpha, so even a threshold of 0 discards fully faded
// pixels.
constexpr char PixelShaderSource[] = ZU_GLSL_VERSION ZU_GLSL_PER_OBJECT_BLOCK R"(
layout(binding = 0) uniform sampler2D g_tex;

in vec2 vUV;
in vec4 vColor;

layout(location = 0) out vec4 outColor;

void main() {
    vec4 c = texture(g_tex, vUV) * vColor;
    if (g_AlphaTestThreshold >= c.a) {
        discard;
    }
    outColor = c;
}
)";

} // namespace

ZuEffectShader::~ZuEffectShader()
{
    Release();
}

bool ZuEffectShader::Init()
{
    // Offsets must follow ZuEffectVertex. The shader reads POSITION as a vec4 from three floats;
    // the missing w is filled with 1, which lets the matrices translate it.
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 20, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    if (!ZuCreateShaderObjects(VertexShaderSource, layout, PixelShaderSource, VS, InputLayout, PS)) {
        Release();
        return false;
    }
    CBPerObject.Create(nullptr);
    return true;
}

void ZuEffectShader::Release()
{
    ZuReleaseAndClear(VS);
    ZuReleaseAndClear(PS);
    ZuReleaseAndClear(InputLayout);
    CBPerObject.Release();
}

void ZuEffectShader::SetToDevice()
{
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    context->VSSetShader(VS, nullptr, 0);
    context->IASetInputLayout(InputLayout);
    context->PSSetShader(PS, nullptr, 0);
    context->VSSetConstantBuffers(0, 1, &CBPerObject.Buffer.Buffer);
    context->PSSetConstantBuffers(0, 1, &CBPerObject.Buffer.Buffer);
}

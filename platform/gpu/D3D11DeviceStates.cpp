// Creating blend, depth-stencil, rasterizer and sampler states, and writing a
// sampler description into GL.
#include "platform/gpu/D3D11Objects.h"

namespace d3d11gl {
namespace {

using d3d11_test::Step;

// Checks D3D11 state descriptions and wraps them in state objects, and translates sampler
// descriptions into GL sampler parameters. Blend, depth-stencil and rasterizer states make no GL
// call here; they just carry their description. Samplers are the exception, with one or two GL
// sampler objects created and filled through ApplySamplerDesc. Each creator clears its output,
// validates, asks ConsumeFailure whether to fail, and only then allocates, so a refused call has
// nothing to undo.
bool ValidBlend(D3D11_BLEND b)
{
    // The enum has a gap after SRC_ALPHA_SAT, so the two blend-factor values are tested by name.
    // The dual-source SRC1 factors lie beyond them and are refused.
    return (b >= D3D11_BLEND_ZERO && b <= D3D11_BLEND_SRC_ALPHA_SAT) || b == D3D11_BLEND_BLEND_FACTOR ||
           b == D3D11_BLEND_INV_BLEND_FACTOR;
}

bool ValidBlendOp(D3D11_BLEND_OP op)
{
    return op >= D3D11_BLEND_OP_ADD && op <= D3D11_BLEND_OP_MAX;
}

bool ValidComparison(D3D11_COMPARISON_FUNC f)
{
    return f >= D3D11_COMPARISON_NEVER && f <= D3D11_COMPARISON_ALWAYS;
}

bool ValidAddress(D3D11_TEXTURE_ADDRESS_MODE m)
{
    return m >= D3D11_TEXTURE_ADDRESS_WRAP && m <= D3D11_TEXTURE_ADDRESS_MIRROR_ONCE;
}

// Wrap is handled by the default case, which would also swallow an invalid mode;
// CreateSamplerState rules those out with ValidAddress first.
GLenum GlAddress(D3D11_TEXTURE_ADDRESS_MODE mode)
{
    switch (mode) {
    case D3D11_TEXTURE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3D11_TEXTURE_ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3D11_TEXTURE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

} // namespace

// Writes every parameter it handles into an existing sampler name. Comparison and anisotropy are
// set only when wanted and never reset, so the name should be freshly generated, with GL's
// defaults still in place.
void ApplySamplerDesc(GLuint sampler, const D3D11_SAMPLER_DESC& desc, bool hasAnisotropy)
{
    // Filter bits: 0x1 linear mip, 0x4 linear mag, 0x10 linear min, 0x40 anisotropic, 0x80 comparison.
    const UINT filter = desc.Filter;
    // The anisotropic bit forces all three filters to linear, whatever the other bits say. Without
    // it, 0x14 means linear min and mag with point mip, which gives GL_LINEAR_MIPMAP_NEAREST.
    const bool anisotropic = (filter & 0x40) != 0;
    const bool minLinear = anisotropic || (filter & 0x10);
    const bool magLinear = anisotropic || (filter & 0x4);
    const bool mipLinear = anisotropic || (filter & 0x1);
    const GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                       : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GlAddress(desc.AddressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GlAddress(desc.AddressV));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GlAddress(desc.AddressW));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, desc.MipLODBias);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.MinLOD);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.MaxLOD);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, desc.BorderColor);
    // Without this bit the compare mode stays at GL's default of none, and ComparisonFunc, which
    // creation did not check in that case, is never read.
    if (filter & 0x80) {
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GlComparison(desc.ComparisonFunc));
    }
    // The parameter comes from an extension, so it is set only if the caller says it is available.
    // Otherwise an anisotropic description ends up as plain trilinear filtering.
    if (hasAnisotropy && anisotropic)
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(desc.MaxAnisotropy));
}

HRESULT Device::CreateBlendState(const D3D11_BLEND_DESC* pBlendStateDesc, ID3D11BlendState** ppBlendState)
{
    if (ppBlendState)
        *ppBlendState = nullptr;
    if (!pBlendStateDesc)
        return E_INVALIDARG;
    // With independent blending off, D3D11 applies entry 0 to all targets, so stray values in the
    // other seven entries must not cause a failure.
    const UINT targets = pBlendStateDesc->IndependentBlendEnable ? 8 : 1;
    for (UINT i = 0; i < targets; ++i) {
        const D3D11_RENDER_TARGET_BLEND_DESC& rt = pBlendStateDesc->RenderTarget[i];
        // Factors and operations count only while blending is on; a zeroed entry with BlendEnable
        // off passes. The write mask below is checked either way.
        if (rt.BlendEnable && (!ValidBlend(rt.SrcBlend) || !ValidBlend(rt.DestBlend) || !ValidBlendOp(rt.BlendOp) ||
                               !ValidBlend(rt.SrcBlendAlpha) || !ValidBlend(rt.DestBlendAlpha) ||
                               !ValidBlendOp(rt.BlendOpAlpha)))
            return E_INVALIDARG;
        if (rt.RenderTargetWriteMask & ~D3D11_COLOR_WRITE_ENABLE_ALL)
            return E_INVALIDARG;
    }
    if (ConsumeFailure(Step::CreateBlendState))
        return E_FAIL;
    return Hand<ID3D11BlendState>(new BlendState(this, *pBlendStateDesc), ppBlendState);
}

HRESULT Device::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                        ID3D11DepthStencilState** ppDepthStencilState)
{
    if (ppDepthStencilState)
        *ppDepthStencilState = nullptr;
    if (!pDepthStencilDesc)
        return E_INVALIDARG;
    const D3D11_DEPTH_STENCIL_DESC& d = *pDepthStencilDesc;
    // The comparison function must be valid even when the depth test is disabled, so a fully
    // zeroed description is refused.
    if (!ValidComparison(d.DepthFunc) || d.DepthWriteMask > D3D11_DEPTH_WRITE_MASK_ALL)
        return E_INVALIDARG;
    // Stencil is not supported. The distinct error code tells a caller this apart from a malformed
    // description.
    if (d.StencilEnable)
        return E_NOTIMPL;
    if (ConsumeFailure(Step::CreateDepthStencilState))
        return E_FAIL;
    return Hand<ID3D11DepthStencilState>(new DepthStencilState(this, d), ppDepthStencilState);
}

HRESULT Device::CreateRasterizerState(const D3D11_RASTERIZER_DESC* pRasterizerDesc,
                                      ID3D11RasterizerState** ppRasterizerState)
{
    if (ppRasterizerState)
        *ppRasterizerState = nullptr;
    if (!pRasterizerDesc)
        return E_INVALIDARG;
    const D3D11_RASTERIZER_DESC& d = *pRasterizerDesc;
    // Only the fill and cull modes are checked; the remaining fields are stored as given.
    if ((d.FillMode != D3D11_FILL_SOLID && d.FillMode != D3D11_FILL_WIREFRAME) ||
        d.CullMode < D3D11_CULL_NONE || d.CullMode > D3D11_CULL_BACK)
        return E_INVALIDARG;
    if (ConsumeFailure(Step::CreateRasterizerState))
        return E_FAIL;
    return Hand<ID3D11RasterizerState>(new RasterizerState(this, d), ppRasterizerState);
}

HRESULT Device::CreateSamplerState(const D3D11_SAMPLER_DESC* pSamplerDesc, ID3D11SamplerState** ppSamplerState)
{
    if (ppSamplerState)
        *ppSamplerState = nullptr;
    if (!pSamplerDesc)
        return E_INVALIDARG;
    const D3D11_SAMPLER_DESC& d = *pSamplerDesc;
    constexpr UINT kMaxAnisotropy = 16;
    const bool anisotropic = (d.Filter & 0x40) != 0;
    // 0xD5 is the sum of the five known filter bits: 0x80, 0x40, 0x10, 0x4 and 0x1. Any other bit
    // is refused, such as 0x100 of the minimum filters. MaxAnisotropy and ComparisonFunc are
    // checked only if the filter uses them.
    if (!ValidAddress(d.AddressU) || !ValidAddress(d.AddressV) || !ValidAddress(d.AddressW) ||
        (d.Filter & ~0xD5u) != 0 || (anisotropic && (d.MaxAnisotropy < 1 || d.MaxAnisotropy > kMaxAnisotropy)) ||
        ((d.Filter & 0x80) && !ValidComparison(d.ComparisonFunc)) || d.MinLOD > d.MaxLOD)
        return E_INVALIDARG;
    if (ConsumeFailure(Step::CreateSamplerState))
        return E_FAIL;
    GLuint name = 0;
    glGenSamplers(1, &name);
    ApplySamplerDesc(name, d, Runtime().HasAnisotropy);
    GLuint singleLevelName = 0;
    // A second sampler is made only for anisotropic filters, and only when both runtime answers
    // call for it; otherwise its name stays 0, which the destructor takes as absent.
    if (anisotropic && Runtime().HasAnisotropy && SingleLevelAnisotropyIsTrilinear()) {
        glGenSamplers(1, &singleLevelName);
        // Passing false skips the anisotropy parameter while the filters stay linear, so this twin
        // is the trilinear version of the same description.
        ApplySamplerDesc(singleLevelName, d, false);
    }
    return Hand<ID3D11SamplerState>(new SamplerState(this, d, name, singleLevelName), ppSamplerState);
}

} // namespace d3d11gl

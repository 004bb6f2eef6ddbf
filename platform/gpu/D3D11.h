// A Direct3D 11-shaped device and immediate context over OpenGL 3.3 core or later.
//
// The operations, descriptions, flags and numbers are Direct3D 11's, and so are
// the rules a caller relies on: usage and CPU-access checks, bind flags, one set
// of slots per shader stage, states bound as objects, clip space with depth 0..1,
// texture coordinate (0, 0) at the top-left texel, clockwise front faces. Every
// object is reference-counted; a binding on the context holds a reference, so a
// caller may drop its own right after binding. Only this layer names OpenGL.
//
// Shaders. Where Direct3D takes bytecode, CreateVertexShader and
// CreatePixelShader take GLSL source text (pShaderBytecode, BytecodeLength bytes,
// no terminator needed) with its own #version line: "#version 330 core" plus
// "#extension GL_ARB_shading_language_420pack : require", or "#version 420 core".
// A vertex shader and a pixel shader become one GL program at the first draw that
// uses the pair; the program is kept for later draws. Outputs of the vertex shader
// meet inputs of the pixel shader by name. A source that does not compile, or a
// pair that does not link, fails with E_FAIL / draws nothing, and the GL log goes
// to standard error.
//
// Bindings as the shader source declares them:
//   - constant buffer slot n = uniform block binding n:
//       layout(std140, row_major, binding = n) uniform cbObject { ... };
//     std140 keeps the byte layouts of the game's blocks; row_major lets the
//     CPU's row-major matrices be uploaded untransposed and applied as v * M.
//     The vertex and pixel stages share GL's binding points: binding n gets the
//     vertex stage's slot n, or the pixel stage's when the vertex slot is empty.
//   - pixel-stage shader-resource slot n = texture unit n:
//       layout(binding = n) uniform sampler2D g_tex;
//     Every texture is sampled with the sampler bound at pixel-stage sampler slot
//     0 (the game's shaders all read through s0).
//   - input-layout semantics = vertex attribute locations, a fixed table:
//       POSITION0 0, TEXCOORD0 1, NORMAL0 2, COLOR0 3, TEXCOORD1 4, TEXCOORD2 5,
//       TEXCOORD3 6, COLOR1 7, TANGENT0 8
//     declared as layout(location = k) in vec4 ...; a semantic outside the table
//     makes CreateInputLayout fail.
//   - gl_Position is Direct3D's clip-space position: y up, depth 0..1.
#pragma once

#include "platform/gpu/D3D11Types.h"
#include "platform/gpu/DXGI.h"

// ---- objects ------------------------------------------------------------------

struct ID3D11Device;
struct ID3D11ClassLinkage;
struct ID3D11ClassInstance;

struct ID3D11DeviceChild : IUnknown {
    // The device that made this object, with one new reference.
    virtual void GetDevice(ID3D11Device** ppDevice) = 0;

protected:
    ~ID3D11DeviceChild() = default;
};

struct ID3D11Resource : ID3D11DeviceChild {
    // Buffer or 2D texture: tells which of ID3D11Buffer and ID3D11Texture2D this
    // resource is, so that a caller may static_cast it.
    virtual void GetType(D3D11_RESOURCE_DIMENSION* pResourceDimension) = 0;

protected:
    ~ID3D11Resource() = default;
};

struct ID3D11Buffer : ID3D11Resource {
    virtual void GetDesc(D3D11_BUFFER_DESC* pDesc) = 0;

protected:
    ~ID3D11Buffer() = default;
};

struct ID3D11Texture2D : ID3D11Resource {
    // MipLevels as created: 0 becomes the chain length.
    virtual void GetDesc(D3D11_TEXTURE2D_DESC* pDesc) = 0;

protected:
    ~ID3D11Texture2D() = default;
};

struct ID3D11View : ID3D11DeviceChild {
    // The viewed resource, with one new reference. A view keeps its resource alive.
    virtual void GetResource(ID3D11Resource** ppResource) = 0;

protected:
    ~ID3D11View() = default;
};

struct ID3D11ShaderResourceView : ID3D11View {
    virtual void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc) = 0;

protected:
    ~ID3D11ShaderResourceView() = default;
};

struct ID3D11RenderTargetView : ID3D11View {
    virtual void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* pDesc) = 0;

protected:
    ~ID3D11RenderTargetView() = default;
};

struct ID3D11DepthStencilView : ID3D11View {
    virtual void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc) = 0;

protected:
    ~ID3D11DepthStencilView() = default;
};

struct ID3D11VertexShader : ID3D11DeviceChild {
protected:
    ~ID3D11VertexShader() = default;
};

struct ID3D11PixelShader : ID3D11DeviceChild {
protected:
    ~ID3D11PixelShader() = default;
};

struct ID3D11InputLayout : ID3D11DeviceChild {
protected:
    ~ID3D11InputLayout() = default;
};

struct ID3D11BlendState : ID3D11DeviceChild {
    virtual void GetDesc(D3D11_BLEND_DESC* pDesc) = 0;

protected:
    ~ID3D11BlendState() = default;
};

struct ID3D11DepthStencilState : ID3D11DeviceChild {
    virtual void GetDesc(D3D11_DEPTH_STENCIL_DESC* pDesc) = 0;

protected:
    ~ID3D11DepthStencilState() = default;
};

struct ID3D11RasterizerState : ID3D11DeviceChild {
    virtual void GetDesc(D3D11_RASTERIZER_DESC* pDesc) = 0;

protected:
    ~ID3D11RasterizerState() = default;
};

struct ID3D11SamplerState : ID3D11DeviceChild {
    virtual void GetDesc(D3D11_SAMPLER_DESC* pDesc) = 0;

protected:
    ~ID3D11SamplerState() = default;
};

// The immediate context. Set* calls record what is bound (each bound object
// holds a reference); a draw or clear applies it to OpenGL. Get* calls hand out
// the bound objects with one new reference each, or null for an empty slot.
struct ID3D11DeviceContext : ID3D11DeviceChild {
    virtual void VSSetShader(ID3D11VertexShader* pVertexShader,
                             ID3D11ClassInstance* const* ppClassInstances = nullptr,
                             UINT NumClassInstances = 0) = 0;
    virtual void PSSetShader(ID3D11PixelShader* pPixelShader,
                             ID3D11ClassInstance* const* ppClassInstances = nullptr,
                             UINT NumClassInstances = 0) = 0;
    virtual void VSGetShader(ID3D11VertexShader** ppVertexShader,
                             ID3D11ClassInstance** ppClassInstances = nullptr,
                             UINT* pNumClassInstances = nullptr) = 0;
    virtual void PSGetShader(ID3D11PixelShader** ppPixelShader,
                             ID3D11ClassInstance** ppClassInstances = nullptr,
                             UINT* pNumClassInstances = nullptr) = 0;

    virtual void VSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers) = 0;
    virtual void PSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers) = 0;
    virtual void VSGetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer** ppConstantBuffers) = 0;
    virtual void PSGetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer** ppConstantBuffers) = 0;

    virtual void PSSetShaderResources(UINT StartSlot, UINT NumViews,
                                      ID3D11ShaderResourceView* const* ppShaderResourceViews) = 0;
    virtual void PSGetShaderResources(UINT StartSlot, UINT NumViews,
                                      ID3D11ShaderResourceView** ppShaderResourceViews) = 0;

    virtual void VSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers) = 0;
    virtual void PSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers) = 0;
    virtual void GSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers) = 0;
    virtual void CSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers) = 0;
    virtual void VSGetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState** ppSamplers) = 0;
    virtual void PSGetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState** ppSamplers) = 0;
    virtual void GSGetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState** ppSamplers) = 0;
    virtual void CSGetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState** ppSamplers) = 0;

    virtual void IASetInputLayout(ID3D11InputLayout* pInputLayout) = 0;
    virtual void IAGetInputLayout(ID3D11InputLayout** ppInputLayout) = 0;
    virtual void IASetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppVertexBuffers,
                                    const UINT* pStrides, const UINT* pOffsets) = 0;
    virtual void IAGetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer** ppVertexBuffers,
                                    UINT* pStrides, UINT* pOffsets) = 0;
    // Index formats: DXGI_FORMAT_R32_UINT or DXGI_FORMAT_R16_UINT.
    virtual void IASetIndexBuffer(ID3D11Buffer* pIndexBuffer, DXGI_FORMAT Format, UINT Offset) = 0;
    virtual void IAGetIndexBuffer(ID3D11Buffer** pIndexBuffer, DXGI_FORMAT* Format, UINT* Offset) = 0;
    virtual void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY Topology) = 0;
    virtual void IAGetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY* pTopology) = 0;

    virtual void OMSetRenderTargets(UINT NumViews, ID3D11RenderTargetView* const* ppRenderTargetViews,
                                    ID3D11DepthStencilView* pDepthStencilView) = 0;
    virtual void OMGetRenderTargets(UINT NumViews, ID3D11RenderTargetView** ppRenderTargetViews,
                                    ID3D11DepthStencilView** ppDepthStencilView) = 0;
    // A null blend factor means (1, 1, 1, 1); the sample mask is accepted and unused.
    virtual void OMSetBlendState(ID3D11BlendState* pBlendState, const FLOAT BlendFactor[4], UINT SampleMask) = 0;
    virtual void OMGetBlendState(ID3D11BlendState** ppBlendState, FLOAT BlendFactor[4], UINT* pSampleMask) = 0;
    virtual void OMSetDepthStencilState(ID3D11DepthStencilState* pDepthStencilState, UINT StencilRef) = 0;
    virtual void OMGetDepthStencilState(ID3D11DepthStencilState** ppDepthStencilState, UINT* pStencilRef) = 0;

    virtual void RSSetState(ID3D11RasterizerState* pRasterizerState) = 0;
    virtual void RSGetState(ID3D11RasterizerState** ppRasterizerState) = 0;
    // Only the first viewport is used for drawing.
    virtual void RSSetViewports(UINT NumViewports, const D3D11_VIEWPORT* pViewports) = 0;
    // With pViewports null, *pNumViewports receives the number set; otherwise up
    // to *pNumViewports are copied.
    virtual void RSGetViewports(UINT* pNumViewports, D3D11_VIEWPORT* pViewports) = 0;

    // Dynamic buffers: D3D11_MAP_WRITE_DISCARD; staging buffers: READ, WRITE,
    // READ_WRITE. The mapped memory holds the whole buffer.
    virtual HRESULT Map(ID3D11Resource* pResource, UINT Subresource, D3D11_MAP MapType, UINT MapFlags,
                        D3D11_MAPPED_SUBRESOURCE* pMappedResource) = 0;
    virtual void Unmap(ID3D11Resource* pResource, UINT Subresource) = 0;
    // Default-usage buffers and textures; a null box means the whole subresource.
    virtual void UpdateSubresource(ID3D11Resource* pDstResource, UINT DstSubresource, const D3D11_BOX* pDstBox,
                                   const void* pSrcData, UINT SrcRowPitch, UINT SrcDepthPitch) = 0;

    virtual void Draw(UINT VertexCount, UINT StartVertexLocation) = 0;
    virtual void DrawIndexed(UINT IndexCount, UINT StartIndexLocation, INT BaseVertexLocation) = 0;

    virtual void ClearRenderTargetView(ID3D11RenderTargetView* pRenderTargetView, const FLOAT ColorRGBA[4]) = 0;
    virtual void ClearDepthStencilView(ID3D11DepthStencilView* pDepthStencilView, UINT ClearFlags, FLOAT Depth,
                                       UINT8 Stencil) = 0;

protected:
    ~ID3D11DeviceContext() = default;
};

struct ID3D11Device : IUnknown {
    virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                                 ID3D11Buffer** ppBuffer) = 0;
    // pInitialData, when given, holds MipLevels x ArraySize entries, mip levels
    // of slice 0 first, then those of slice 1, and so on. Cube maps: ArraySize 6
    // with D3D11_RESOURCE_MISC_TEXTURECUBE, faces +X, -X, +Y, -Y, +Z, -Z.
    virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                                    ID3D11Texture2D** ppTexture2D) = 0;
    // A view sees the whole texture in the dimension the texture has (2D, 2D
    // array, cube); its format is the texture's, or for a typeless texture one of
    // that family. A null description gives the texture's own format and shape.
    virtual HRESULT CreateShaderResourceView(ID3D11Resource* pResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                             ID3D11ShaderResourceView** ppSRView) = 0;
    virtual HRESULT CreateRenderTargetView(ID3D11Resource* pResource, const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                                           ID3D11RenderTargetView** ppRTView) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D11Resource* pResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                           ID3D11DepthStencilView** ppDepthStencilView) = 0;
    // The vertex shader's source is accepted and not checked against the layout.
    virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* pInputElementDescs, UINT NumElements,
                                      const void* pShaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                                      ID3D11InputLayout** ppInputLayout) = 0;
    virtual HRESULT CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength,
                                       ID3D11ClassLinkage* pClassLinkage, ID3D11VertexShader** ppVertexShader) = 0;
    virtual HRESULT CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength,
                                      ID3D11ClassLinkage* pClassLinkage, ID3D11PixelShader** ppPixelShader) = 0;
    virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* pBlendStateDesc, ID3D11BlendState** ppBlendState) = 0;
    virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                            ID3D11DepthStencilState** ppDepthStencilState) = 0;
    virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* pRasterizerDesc,
                                          ID3D11RasterizerState** ppRasterizerState) = 0;
    virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* pSamplerDesc, ID3D11SamplerState** ppSamplerState) = 0;
    virtual void GetImmediateContext(ID3D11DeviceContext** ppImmediateContext) = 0;

protected:
    ~ID3D11Device() = default;
};

// Makes the device (an OpenGL context of its own, on a hidden window) and its
// immediate context. Fails when no GL 3.3 core context with clip control can be
// had. The obtained feature level is 11_0 when the list holds it (or is null).
HRESULT D3D11CreateDevice(IDXGIAdapter* pAdapter, D3D_DRIVER_TYPE DriverType, HMODULE Software, UINT Flags,
                          const D3D_FEATURE_LEVEL* pFeatureLevels, UINT FeatureLevels, UINT SDKVersion,
                          ID3D11Device** ppDevice, D3D_FEATURE_LEVEL* pFeatureLevel,
                          ID3D11DeviceContext** ppImmediateContext);

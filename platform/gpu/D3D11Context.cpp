// Making the immediate context, and the cache of what it last applied to GL:
// claimed before a draw or clear, applied stage by stage when a draw is issued.
#include "platform/gpu/D3D11Context.h"

namespace d3d11gl {

void Context::ClearBindings()
{
    Rebind(vs_, static_cast<VertexShader*>(nullptr));
    Rebind(ps_, static_cast<PixelShader*>(nullptr));
    for (auto& stage : constants_)
        for (auto& slot : stage)
            Rebind(slot, static_cast<Buffer*>(nullptr));
    for (auto& slot : resources_)
        Rebind(slot, static_cast<ShaderResourceView*>(nullptr));
    for (auto& stage : samplers_)
        for (auto& slot : stage)
            Rebind(slot, static_cast<SamplerState*>(nullptr));
    Rebind(layout_, static_cast<InputLayout*>(nullptr));
    for (auto& slot : vertexBuffers_)
        Rebind(slot, static_cast<Buffer*>(nullptr));
    Rebind(indexBuffer_, static_cast<Buffer*>(nullptr));
    for (auto& slot : targets_)
        Rebind(slot, static_cast<RenderTargetView*>(nullptr));
    Rebind(depthTarget_, static_cast<DepthStencilView*>(nullptr));
    Rebind(blend_, static_cast<BlendState*>(nullptr));
    Rebind(depthStencil_, static_cast<DepthStencilState*>(nullptr));
    Rebind(rasterizer_, static_cast<RasterizerState*>(nullptr));
}

// Makes the cache this context's; what another user of GL left is unknown.
void Context::ClaimCache()
{
    GlRuntime& rt = Runtime();
    if (rt.StateOwner == this && !ApplyingAllState())
        return;
    applied_ = Applied{};
    vertexInputDirty_ = true;
    rt.StateOwner = this;
}

// Applies everything bound to GL; false when nothing can be drawn.
bool Context::Prepare()
{
    if (!vs_ || !ps_)
        return false;
    GlRuntime& rt = Runtime();
    ClaimCache();
    const GLuint program = vs_->ProgramWith(*ps_);
    if (!program)
        return false;
    if (program != applied_.Program) {
        glUseProgram(program);
        applied_.Program = program;
    }
    return ApplyTargets(rt) && (ApplyViewport(), ApplyRasterizer(), ApplyDepthStencil(), ApplyBlend(),
                                ApplyVertexInput(), ApplyConstants(), ApplyTextures(rt), true);
}

ID3D11DeviceContext* CreateContext(Device* device)
{
    return new Context(device);
}

void Device::GetImmediateContext(ID3D11DeviceContext** ppImmediateContext)
{
    if (!ppImmediateContext)
        return;
    if (Immediate) {
        Immediate->AddRef();
        *ppImmediateContext = Immediate;
    } else {
        *ppImmediateContext = CreateContext(this);
    }
}

} // namespace d3d11gl

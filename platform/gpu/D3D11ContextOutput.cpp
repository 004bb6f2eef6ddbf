// The rasterizer and the output merger: viewports, rasterizer, depth-stencil
// and blend states and the render targets, and how they become GL state at a draw.
#include "platform/gpu/D3D11Context.h"

#include <algorithm>
#include <cstring>

namespace d3d11gl {

namespace {

// Direct3D's clockwise, as seen on the render target. GL judges facing before
// the upper-left clip origin turns the picture, so its clockwise is the same.
constexpr GLenum kClockwise = GL_CW;
constexpr GLenum kCounterClockwise = GL_CCW;

// The states Direct3D uses while none is bound.
constexpr D3D11_RASTERIZER_DESC kDefaultRasterizer = {
    D3D11_FILL_SOLID, D3D11_CULL_BACK, 0, 0, 0.0f, 0.0f, 1, 0, 0, 0};
// Depth test on with LESS, all depth writes on, stencil off. ApplyDepthStencil reads this whenever
// no state is bound.
constexpr D3D11_DEPTH_STENCIL_DESC kDefaultDepthStencil = {
    1, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS, 0, 0xff, 0xff, {}, {}};
// Blending off and all four channels written; ApplyBlend falls back to this description when no
// blend state is bound.
constexpr D3D11_RENDER_TARGET_BLEND_DESC kDefaultTargetBlend = {
    0, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
    D3D11_COLOR_WRITE_ENABLE_ALL};

// Used for both color and alpha factors. A value outside the list becomes GL_ONE, which leaves its
// term unscaled.
GLenum GlBlend(D3D11_BLEND blend)
{
    switch (blend) {
    case D3D11_BLEND_ZERO: return GL_ZERO;
    case D3D11_BLEND_ONE: return GL_ONE;
    case D3D11_BLEND_SRC_COLOR: return GL_SRC_COLOR;
    case D3D11_BLEND_INV_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3D11_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case D3D11_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3D11_BLEND_DEST_ALPHA: return GL_DST_ALPHA;
    case D3D11_BLEND_INV_DEST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3D11_BLEND_DEST_COLOR: return GL_DST_COLOR;
    case D3D11_BLEND_INV_DEST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3D11_BLEND_SRC_ALPHA_SAT: return GL_SRC_ALPHA_SATURATE;
    case D3D11_BLEND_BLEND_FACTOR: return GL_CONSTANT_COLOR;
    case D3D11_BLEND_INV_BLEND_FACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    return GL_ONE;
}

// The operand order matters for the two subtractions: with both factors ONE, source 0.75 and
// target 0.25, SUBTRACT gives 0.5 and REV_SUBTRACT gives -0.5. A value outside the list adds.
GLenum GlBlendOp(D3D11_BLEND_OP op)
{
    switch (op) {
    case D3D11_BLEND_OP_ADD: return GL_FUNC_ADD;
    case D3D11_BLEND_OP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3D11_BLEND_OP_REV_SUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3D11_BLEND_OP_MIN: return GL_MIN;
    case D3D11_BLEND_OP_MAX: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

void SetEnabled(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

// Only the binding changes here. ApplyRasterizer notices the new serial later and sends the state
// to GL then, so several sets between two draws cost one update.
void Context::RSSetState(ID3D11RasterizerState* state) { Rebind(rasterizer_, static_cast<RasterizerState*>(state)); }

void Context::RSGetState(ID3D11RasterizerState** out) { GiveOut(rasterizer_, out); }

void Context::RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports)
{
    // A count of 0 with a null array is valid and leaves no viewport bound. Too large a count is
    // refused whole, not cut down.
    if (count > kViewports || (count > 0 && !viewports))
        return;
    std::copy(viewports, viewports + count, viewports_);
    // Entries past the count keep old values in viewports_, so readers must test viewportCount_
    // before using an entry.
    viewportCount_ = count;
}

void Context::RSGetViewports(UINT* count, D3D11_VIEWPORT* viewports)
{
    // The count goes both ways: it comes in as the room in the array and goes out as the number
    // bound, even when that is more than the array could take.
    if (!count)
        return;
    if (viewports) {
        const UINT n = std::min(*count, kViewports);
        // Room beyond the bound viewports is filled with zeroed entries, so the caller never reads
        // its own stale data back.
        for (UINT i = 0; i < n; ++i)
            viewports[i] = i < viewportCount_ ? viewports_[i] : D3D11_VIEWPORT{};
    }
    *count = viewportCount_;
}

void Context::OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depth)
{
    if (count > kTargets)
        return;
    // The loop runs over every target slot, not just the first count ones: a call with one view
    // unbinds all the later slots, and a count of 0 or a null array unbinds them all.
    for (UINT i = 0; i < kTargets; ++i)
        Rebind(targets_[i], i < count && views ? static_cast<RenderTargetView*>(views[i]) : nullptr);
    Rebind(depthTarget_, static_cast<DepthStencilView*>(depth));
}

void Context::OMGetRenderTargets(UINT count, ID3D11RenderTargetView** views, ID3D11DepthStencilView** depth)
{
    // Requests beyond kTargets are cut off, and the entries past that point in the caller's array
    // are left as they were.
    for (UINT i = 0; views && i < count && i < kTargets; ++i)
        GiveOut(targets_[i], &views[i]);
    GiveOut(depthTarget_, depth);
}

void Context::OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT sampleMask)
{
    Rebind(blend_, static_cast<BlendState*>(state));
    // A null factor stands for 1, 1, 1, 1, as in Direct3D.
    for (int i = 0; i < 4; ++i)
        blendFactor_[i] = factor ? factor[i] : 1.0f;
    sampleMask_ = sampleMask;
}

void Context::OMGetBlendState(ID3D11BlendState** out, FLOAT factor[4], UINT* sampleMask)
{
    GiveOut(blend_, out);
    if (factor)
        std::copy(blendFactor_, blendFactor_ + 4, factor);
    if (sampleMask)
        *sampleMask = sampleMask_;
}

void Context::OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef)
{
    Rebind(depthStencil_, static_cast<DepthStencilState*>(state));
    stencilRef_ = stencilRef;
}

void Context::OMGetDepthStencilState(ID3D11DepthStencilState** out, UINT* stencilRef)
{
    GiveOut(depthStencil_, out);
    if (stencilRef)
        *stencilRef = stencilRef_;
}

// Rebuilds the draw framebuffer's attachments when a bound view changed, and returns whether the
// framebuffer is complete. On a match nothing is bound, so TargetsKnown may stay true only while
// rt.DrawFbo is still the bound draw framebuffer.
bool Context::ApplyTargets(GlRuntime& rt)
{
    // One serial for each color slot and a last one for the depth view; together they are the key
    // for the cached attachments.
    std::uint64_t serials[kTargets + 1];
    for (UINT i = 0; i < kTargets; ++i)
        serials[i] = SerialOf(targets_[i]);
    serials[kTargets] = SerialOf(depthTarget_);
    if (applied_.TargetsKnown && std::equal(serials, serials + kTargets + 1, applied_.Targets))
        return applied_.TargetsComplete;
    // The attach calls act on the framebuffer bound to GL_DRAW_FRAMEBUFFER, so this comes before
    // all of them.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt.DrawFbo);
    GLenum drawBuffers[kTargets];
    for (UINT i = 0; i < kTargets; ++i) {
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        if (targets_[i]) {
            targets_[i]->Attach(attachment);
            drawBuffers[i] = attachment;
        } else {
            // An attachment stays on a framebuffer until it is replaced. Without this, a texture
            // from an earlier draw would still count toward completeness.
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
            drawBuffers[i] = GL_NONE;
        }
    }
    // Depth and stencil are both detached first, so no part of the former attachment stays on
    // beside the new view or after the view is gone.
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    if (depthTarget_)
        depthTarget_->Attach();
    // Entry i takes shader output i, and GL_NONE drops that output. With only targets 0 and 2
    // bound, output 2 still reaches target 2 instead of sliding into the gap.
    glDrawBuffers(kTargets, drawBuffers);
    std::copy(serials, serials + kTargets + 1, applied_.Targets);
    applied_.TargetsKnown = true;
    // The answer is kept with the serials, so a later draw with the same views gets it without
    // asking GL again.
    applied_.TargetsComplete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return applied_.TargetsComplete;
}

// Sends the first viewport, or an all-zero one when none is bound. The casts cut fractions toward
// zero, so a left edge of 10.7 becomes 10.
void Context::ApplyViewport()
{
    const D3D11_VIEWPORT vp = viewportCount_ ? viewports_[0] : D3D11_VIEWPORT{};
    // A byte comparison is enough because the struct is plain floats. Values that are equal but
    // differ in bits, such as 0.0 and -0.0, merely cost a repeated GL call.
    if (applied_.ViewportKnown && std::memcmp(&vp, &applied_.Viewport, sizeof vp) == 0)
        return;
    // Row 0 of the target is the top, so Direct3D's top-left corner is GL's origin.
    glViewport(static_cast<GLint>(vp.TopLeftX), static_cast<GLint>(vp.TopLeftY), static_cast<GLsizei>(vp.Width),
               static_cast<GLsizei>(vp.Height));
    glDepthRange(vp.MinDepth, vp.MaxDepth);
    applied_.Viewport = vp;
    applied_.ViewportKnown = true;
}

// Sends the whole rasterizer description whenever the bound state's serial changes. Every setting
// is written each time, so nothing carries over from the state before.
void Context::ApplyRasterizer()
{
    const std::uint64_t serial = SerialOf(rasterizer_);
    if (applied_.RasterizerKnown && applied_.Rasterizer == serial)
        return;
    const D3D11_RASTERIZER_DESC& d = rasterizer_ ? rasterizer_->Desc : kDefaultRasterizer;
    SetEnabled(GL_CULL_FACE, d.CullMode != D3D11_CULL_NONE);
    // Set even when culling is off, where it has no effect; GL_BACK is just the value for
    // everything but front culling.
    glCullFace(d.CullMode == D3D11_CULL_FRONT ? GL_FRONT : GL_BACK);
    glFrontFace(d.FrontCounterClockwise ? kCounterClockwise : kClockwise);
    glPolygonMode(GL_FRONT_AND_BACK, d.FillMode == D3D11_FILL_WIREFRAME ? GL_LINE : GL_FILL);
    // The sense is reversed: GL's clamp switches off near and far clipping, so a DepthClipEnable
    // of 1 means clamp off.
    SetEnabled(GL_DEPTH_CLAMP, !d.DepthClipEnable);
    // No scissor rectangles are set, and Direct3D's default one is empty.
    SetEnabled(GL_SCISSOR_TEST, d.ScissorEnable);
    // Mirrors GL's scissor switch in the runtime and must change together with it.
    Runtime().ScissorOn = d.ScissorEnable;
    glScissor(0, 0, 0, 0);
    // Either term alone is enough to need the offset. Fill and line are both switched because the
    // wireframe mode above draws polygons as lines, which GL offsets under its own switch.
    const bool bias = d.DepthBias != 0 || d.SlopeScaledDepthBias != 0.0f;
    SetEnabled(GL_POLYGON_OFFSET_FILL, bias);
    SetEnabled(GL_POLYGON_OFFSET_LINE, bias);
    // GL takes the slope factor first and the constant second: a DepthBias of 2 with a slope bias
    // of 1.5 becomes glPolygonOffset(1.5, 2).
    glPolygonOffset(d.SlopeScaledDepthBias, static_cast<GLfloat>(d.DepthBias));
    applied_.Rasterizer = serial;
    applied_.RasterizerKnown = true;
}

void Context::ApplyDepthStencil()
{
    const std::uint64_t serial = SerialOf(depthStencil_);
    if (applied_.DepthKnown && applied_.Depth == serial)
        return;
    const D3D11_DEPTH_STENCIL_DESC& d = depthStencil_ ? depthStencil_->Desc : kDefaultDepthStencil;
    SetEnabled(GL_DEPTH_TEST, d.DepthEnable);
    glDepthFunc(GlComparison(d.DepthFunc));
    // The record follows the mask alone, not DepthEnable; with the depth test disabled GL writes
    // no depth whatever the mask says.
    applied_.DepthWrites = d.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL;
    glDepthMask(applied_.DepthWrites ? GL_TRUE : GL_FALSE);
    glDisable(GL_STENCIL_TEST);
    applied_.Depth = serial;
    applied_.DepthKnown = true;
}

void Context::ApplyBlend()
{
    // The factor belongs to the key beside the serial, because OMSetBlendState can change it while
    // the same state object stays bound.
    const std::uint64_t serial = SerialOf(blend_);
    if (applied_.BlendKnown && applied_.Blend == serial &&
        std::equal(blendFactor_, blendFactor_ + 4, applied_.BlendFactor))
        return;
    // The GL calls below are the ones without a draw buffer index, so the description of slot 0
    // governs every target.
    const D3D11_RENDER_TARGET_BLEND_DESC& rt = blend_ ? blend_->Desc.RenderTarget[0] : kDefaultTargetBlend;
    SetEnabled(GL_BLEND, rt.BlendEnable);
    // With blending off GL ignores functions and equations, so the old ones may stay; a state that
    // turns blending on brings its own.
    if (rt.BlendEnable) {
        glBlendFuncSeparate(GlBlend(rt.SrcBlend), GlBlend(rt.DestBlend), GlBlend(rt.SrcBlendAlpha),
                            GlBlend(rt.DestBlendAlpha));
        glBlendEquationSeparate(GlBlendOp(rt.BlendOp), GlBlendOp(rt.BlendOpAlpha));
    }
    // Each channel is one bit, and any nonzero result counts as true for GL. A mask of 7 writes
    // red, green and blue and keeps the target's alpha.
    const BYTE mask = rt.RenderTargetWriteMask;
    glColorMask(mask & D3D11_COLOR_WRITE_ENABLE_RED, mask & D3D11_COLOR_WRITE_ENABLE_GREEN,
                mask & D3D11_COLOR_WRITE_ENABLE_BLUE, mask & D3D11_COLOR_WRITE_ENABLE_ALPHA);
    applied_.ColorMask = mask;
    SetEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, blend_ && blend_->Desc.AlphaToCoverageEnable);
    glBlendColor(blendFactor_[0], blendFactor_[1], blendFactor_[2], blendFactor_[3]);
    applied_.Blend = serial;
    std::copy(blendFactor_, blendFactor_ + 4, applied_.BlendFactor);
    applied_.BlendKnown = true;
}

} // namespace d3d11gl

// The shader stages and what they read: constant buffers, shader resources
// and samplers per stage and slot, bound to GL uniform blocks and texture units at a draw.
#include "platform/gpu/D3D11Context.h"

namespace d3d11gl {

namespace {

// Index into the runtime's ZeroTextures for a target. It has to agree with the order of
// ZeroTextureTarget, which ApplyTextures uses to bind the same array. Any other target,
// GL_TEXTURE_2D among them, gives 0.
int ZeroIndexOf(GLenum target)
{
    return target == GL_TEXTURE_2D_ARRAY ? 1 : target == GL_TEXTURE_CUBE_MAP ? 2 : 0;
}

} // namespace

// The class instances are ignored, and so are those of the pixel shader.
void Context::VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT)
{
    Rebind(vs_, static_cast<VertexShader*>(shader));
}

void Context::PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT)
{
    Rebind(ps_, static_cast<PixelShader*>(shader));
}

void Context::VSGetShader(ID3D11VertexShader** out, ID3D11ClassInstance**, UINT* count)
{
    GiveOut(vs_, out);
    // Class instances are not kept by the set call, so the number reported is 0 whatever was
    // passed in.
    if (count)
        *count = 0;
}

void Context::PSGetShader(ID3D11PixelShader** out, ID3D11ClassInstance**, UINT* count)
{
    GiveOut(ps_, out);
    if (count)
        *count = 0;
}

// Only records the bindings under the stage's index. ApplyConstants finds out at the draw which of
// them changed, so no dirty flag is needed.
void Context::VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers)
{
    SetSlots(constants_[VS], kConstantSlots, start, count, buffers);
}

void Context::PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers)
{
    SetSlots(constants_[PS], kConstantSlots, start, count, buffers);
}

void Context::VSGetConstantBuffers(UINT start, UINT count, ID3D11Buffer** out)
{
    GetSlots(constants_[VS], kConstantSlots, start, count, out);
}

void Context::PSGetConstantBuffers(UINT start, UINT count, ID3D11Buffer** out)
{
    GetSlots(constants_[PS], kConstantSlots, start, count, out);
}

// Only the pixel stage has resources here, so this array has no stage index, unlike constants_ and
// samplers_. ApplyTextures takes slot n for texture unit n.
void Context::PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views)
{
    SetSlots(resources_, kResourceSlots, start, count, views);
}

void Context::PSGetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView** out)
{
    GetSlots(resources_, kResourceSlots, start, count, out);
}

void Context::VSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s)
{
    SetSlots(samplers_[VS], kSamplerSlots, start, count, s);
}

void Context::PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s)
{
    SetSlots(samplers_[PS], kSamplerSlots, start, count, s);
}

// Geometry and compute samplers are stored so that the matching getters give them back;
// ApplyTextures takes its sampler from the pixel stage.
void Context::GSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s)
{
    SetSlots(samplers_[GS], kSamplerSlots, start, count, s);
}

void Context::CSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s)
{
    SetSlots(samplers_[CS], kSamplerSlots, start, count, s);
}

void Context::VSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out)
{
    GetSlots(samplers_[VS], kSamplerSlots, start, count, out);
}

void Context::PSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out)
{
    GetSlots(samplers_[PS], kSamplerSlots, start, count, out);
}

void Context::GSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out)
{
    GetSlots(samplers_[GS], kSamplerSlots, start, count, out);
}

void Context::CSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out)
{
    GetSlots(samplers_[CS], kSamplerSlots, start, count, out);
}

// Brings each uniform block binding up to date, first making sure that the buffer's bytes are
// still present in the constant ring.
void Context::ApplyConstants()
{
    GlConstantRing& ring = *Runtime().Constants;
    for (UINT slot = 0; slot < kConstantSlots; ++slot) {
        // Both stages share one GL binding per slot. The vertex stage's buffer is taken when there
        // is one, otherwise the pixel stage's.
        Buffer* buffer = constants_[VS][slot] ? constants_[VS][slot] : constants_[PS][slot];
        // A buffer made without the constant flag was never written to the ring and has no range
        // to bind, so its slot counts as empty.
        if (buffer && !(buffer->Desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER))
            buffer = nullptr;
        // When the ring no longer holds the buffer's bytes, they are written again from the CPU
        // copy, which CreateBuffer keeps for every constant buffer. This must come before the key
        // below, which reads the new place.
        if (buffer && !ring.Holds(buffer->Constants))
            buffer->Constants = ring.Write(buffer->Cpu.data(), buffer->Cpu.size());
        // The serial alone would miss a write. If Unmap moves the same buffer from offset 256 to
        // 512, its serial stays and only the offset tells that the slot needs a new bind.
        const AppliedConstants wanted = {SerialOf(buffer), buffer ? buffer->Constants.Name : 0,
                                         buffer ? buffer->Constants.Offset : 0};
        if (applied_.ConstantsKnown && applied_.Constants[slot] == wanted)
            continue;
        // The range is limited to the buffer's own size, as its neighbors in the ring belong to
        // other writes.
        if (buffer)
            glBindBufferRange(GL_UNIFORM_BUFFER, slot, wanted.Name, wanted.Offset, buffer->Desc.ByteWidth);
        else
            glBindBufferBase(GL_UNIFORM_BUFFER, slot, 0);
        applied_.Constants[slot] = wanted;
    }
    applied_.ConstantsKnown = true;
}

// Binds a unit's texture only when it changed; the zero texture goes back on a
// target only when the unit's texture moves to another target.
void Context::ApplyTextures(GlRuntime& rt)
{
    for (UINT unit = 0; unit < kTextureUnits; ++unit) {
        const ShaderResourceView* view = resources_[unit];
        const Texture2D* texture = view ? view->Texture : nullptr;
        // The key is the texture, not the view, so swapping in another view of the same texture
        // binds nothing.
        const std::uint64_t serial = SerialOf(texture);
        if (applied_.TexturesKnown && applied_.Textures[unit] == serial)
            continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        const GLenum target = texture ? texture->Target : GL_NONE;
        // When the unit's state is unknown, all three targets get their zero texture, which makes
        // the single-target bookkeeping below true from then on.
        if (!applied_.TexturesKnown) {
            for (int i = 0; i < 3; ++i)
                glBindTexture(ZeroTextureTarget(i), rt.ZeroTextures[i]);
        } else {
            const GLenum previous = applied_.TextureTargets[unit];
            // A unit going from a 2D texture to a cube map gets the 2D zero texture back before
            // the cube is bound. From 2D to 2D the new bind simply replaces the old. An emptied
            // unit has target GL_NONE, which also restores the zero texture.
            if (previous != GL_NONE && previous != target)
                glBindTexture(previous, rt.ZeroTextures[ZeroIndexOf(previous)]);
        }
        if (texture)
            glBindTexture(target, texture->Name);
        applied_.Textures[unit] = serial;
        applied_.TextureTargets[unit] = target;
    }
    applied_.TexturesKnown = true;
    // Every texture reads through pixel sampler 0, in the form its mip count asks for.
    const SamplerState* sampler = samplers_[PS][0];
    // A separate pass, because the sampler can change while the texture stays, and the loop above
    // skips units whose texture is the same.
    for (UINT unit = 0; unit < kTextureUnits; ++unit) {
        const ShaderResourceView* view = resources_[unit];
        const UINT mipLevels = view ? view->Texture->Desc.MipLevels : 0;
        const GLuint name = sampler ? sampler->NameFor(mipLevels) : rt.DefaultSampler;
        // The low bit tells the sampler's main GL object from its other form: serial 5 gives key
        // 10 for the main one and 11 for the other. A texture with a different mip count can
        // therefore change the key under the same sampler.
        const std::uint64_t key = SerialOf(sampler) * 2 + (sampler && name != sampler->Name ? 1 : 0);
        if (applied_.SamplersKnown && applied_.Samplers[unit] == key)
            continue;
        glBindSampler(unit, name);
        applied_.Samplers[unit] = key;
    }
    applied_.SamplersKnown = true;
}

} // namespace d3d11gl

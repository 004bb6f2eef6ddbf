// The input assembler: the input layout, vertex and index buffers and the
// topology, and how they become GL vertex attributes at a draw.
#include "platform/gpu/D3D11Context.h"

namespace d3d11gl {

void Context::IASetInputLayout(ID3D11InputLayout* layout)
{
    auto* value = static_cast<InputLayout*>(layout);
    // Setting the bound layout again leaves the dirty flag down, so the next draw skips the walk
    // over the attributes.
    if (value == layout_)
        return;
    Rebind(layout_, value);
    vertexInputDirty_ = true;
}

void Context::IAGetInputLayout(ID3D11InputLayout** out) { GiveOut(layout_, out); }

void Context::IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                                 const UINT* offsets)
{
    // The range test subtracts rather than adds because start + count can wrap: start 1 with count
    // 0xffffffff sums to 0 and would pass. A bad range changes no slot at all.
    if (start >= kVertexSlots || count > kVertexSlots - start || (count > 0 && (!strides || !offsets)))
        return;
    for (UINT i = 0; i < count; ++i) {
        const UINT slot = start + i;
        // A null array unbinds each slot in the range, yet strides and offsets must still be
        // given, since they are read for every slot.
        Buffer* buffer = buffers ? static_cast<Buffer*>(buffers[i]) : nullptr;
        if (buffer == vertexBuffers_[slot] && strides[i] == strides_[slot] && offsets[i] == offsets_[slot])
            continue;
        Rebind(vertexBuffers_[slot], buffer);
        strides_[slot] = strides[i];
        offsets_[slot] = offsets[i];
        vertexInputDirty_ = true;
    }
}

void Context::IAGetVertexBuffers(UINT start, UINT count, ID3D11Buffer** out, UINT* strides, UINT* offsets)
{
    if (start >= kVertexSlots || count > kVertexSlots - start)
        return;
    for (UINT i = 0; i < count; ++i) {
        GiveOut(vertexBuffers_[start + i], out ? &out[i] : nullptr);
        if (strides)
            strides[i] = strides_[start + i];
        if (offsets)
            offsets[i] = offsets_[start + i];
    }
}

void Context::IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset)
{
    // No dirty flag is raised here: ApplyVertexInput compares the index buffer's serial at each
    // call, before it looks at vertexInputDirty_.
    Rebind(indexBuffer_, static_cast<Buffer*>(buffer));
    indexFormat_ = format;
    indexOffset_ = offset;
}

void Context::IAGetIndexBuffer(ID3D11Buffer** out, DXGI_FORMAT* format, UINT* offset)
{
    GiveOut(indexBuffer_, out);
    if (format)
        *format = indexFormat_;
    if (offset)
        *offset = indexOffset_;
}

void Context::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) { topology_ = topology; }

void Context::IAGetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY* out)
{
    if (out)
        *out = topology_;
}

// Re-specifies only the attribute locations whose buffer, stride, offset or
// format changed, and turns off only the ones that were on; a location left
// off reads zeros, as an empty Direct3D input does.
void Context::ApplyVertexInput()
{
    const std::uint64_t indexSerial = SerialOf(indexBuffer_);
    if (!applied_.IndexKnown || applied_.Index != indexSerial) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_ ? indexBuffer_->Name : 0);
        applied_.Index = indexSerial;
        applied_.IndexKnown = true;
    }
    if (!vertexInputDirty_)
        return;
    // AttributesKnown is looked at only past the flag test above, so code that clears it must
    // raise vertexInputDirty_ too, or the reset below waits for the next input change.
    vertexInputDirty_ = false;
    if (!applied_.AttributesKnown) {
        // With GL's state unknown, every location is put into the one state that EnabledAttributes
        // = 0 describes; the comparisons below trust that record.
        for (GLuint location = 0; location < kAttributeLocations; ++location) {
            glDisableVertexAttribArray(location);
            glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        applied_.EnabledAttributes = 0;
        applied_.ArrayBuffer = 0;
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        applied_.AttributesKnown = true;
    }
    std::uint32_t enabled = 0;
    if (layout_) {
        for (const VertexAttribute& a : layout_->Attributes) {
            const Buffer* buffer = vertexBuffers_[a.Slot];
            // A location skipped here stays out of the enabled mask, so the last loop turns it
            // off. Constant and staging buffers land here as well, since CreateBuffer gives them
            // no GL name.
            if (!buffer || !buffer->Name || a.Location >= kAttributeLocations)
                continue;
            const std::uint32_t bit = 1u << a.Location;
            enabled |= bit;
            // Holds everything the GL pointer call depends on. The two offsets add up: a slot
            // bound at byte 64 with an attribute at byte 12 reads from byte 76.
            const AppliedAttribute wanted = {buffer->Serial, strides_[a.Slot], offsets_[a.Slot] + a.Offset,
                                             a.Components, a.Type, a.Normalized, a.Integer, a.Divisor};
            AppliedAttribute& current = applied_.Attributes[a.Location];
            // The record of a location that was turned off is not erased, so a match counts only
            // while the location is on.
            const bool on = (applied_.EnabledAttributes & bit) != 0;
            if (on && current == wanted)
                continue;
            // The pointer calls below capture whichever buffer is bound to GL_ARRAY_BUFFER at that
            // moment, so this bind has to come first.
            if (applied_.ArrayBuffer != buffer->Name) {
                glBindBuffer(GL_ARRAY_BUFFER, buffer->Name);
                applied_.ArrayBuffer = buffer->Name;
            }
            const auto* pointer = reinterpret_cast<const void*>(std::uintptr_t(wanted.Offset));
            const auto stride = static_cast<GLsizei>(wanted.Stride);
            if (a.Integer)
                glVertexAttribIPointer(a.Location, a.Components, a.Type, stride, pointer);
            else
                glVertexAttribPointer(a.Location, a.Components, a.Type, a.Normalized, stride, pointer);
            if (!on || current.Divisor != a.Divisor)
                glVertexAttribDivisor(a.Location, a.Divisor);
            if (!on)
                glEnableVertexAttribArray(a.Location);
            current = wanted;
        }
    }
    // Turns off what the last draw used and this one does not. With 0111 applied and 0101 wanted,
    // only location 1 is touched.
    for (GLuint location = 0; location < kAttributeLocations; ++location) {
        const std::uint32_t bit = 1u << location;
        if (!(applied_.EnabledAttributes & bit) || (enabled & bit))
            continue;
        glDisableVertexAttribArray(location);
        // A disabled location feeds this constant to the shader. It is set by hand because GL's
        // initial value has w = 1, not 0.
        glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    applied_.EnabledAttributes = enabled;
}

} // namespace d3d11gl

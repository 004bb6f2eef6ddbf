/*
 * Locates one accessor's bytes in a parsed glTF model and converts single components to ints or
 * floats. The constructor follows accessor, buffer view and buffer, checks sizes and bounds, and
 * sets Data as its last step, so each early return leaves an invalid view. Both readers go through
 * At, which relies on those checks. The view keeps pointers into the model and copies no bytes, so
 * the model must outlive it and its buffers must not be resized meanwhile.
 */
#include "framework/ZuGLTFAccessorView.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Returns 0 for a type the readers do not handle, doubles among them; the constructor then leaves
// the view invalid.
int ComponentSizeOf(int componentType)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

int ComponentsOf(int type)
{
    switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT2: return 4;
    case TINYGLTF_TYPE_MAT3: return 9;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
    }
}

template <typename T>
T Load(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);  // file data need not be aligned
    return value;
}

// Whether `size` bytes from `offset` lie within `length`, without overflow.
bool Fits(std::size_t offset, std::size_t size, std::size_t length)
{
    // The subtraction runs only once offset <= length holds, so it cannot wrap as offset + size
    // could. Offset 8 and size 5 in length 12 fail, since 5 > 4.
    return offset <= length && size <= length - offset;
}

} // namespace

ZuGLTFAccessorView::ZuGLTFAccessorView(const tinygltf::Model& model, int accessorIndex)
    : Model(&model)
{
    if (accessorIndex < 0 || static_cast<std::size_t>(accessorIndex) >= model.accessors.size())
        return;
    // These pointers can be set on a view that later fails a check, so only Valid() tells whether
    // it is usable.
    Accessor = &model.accessors[accessorIndex];
    const int view = Accessor->bufferView;
    if (view < 0 || static_cast<std::size_t>(view) >= model.bufferViews.size()) return;
    BufferView = &model.bufferViews[view];
    const int buffer = BufferView->buffer;
    if (buffer < 0 || static_cast<std::size_t>(buffer) >= model.buffers.size()) return;
    Buffer = &model.buffers[buffer];

    ComponentSize = ComponentSizeOf(Accessor->componentType);
    Components = ComponentsOf(Accessor->type);
    if (ComponentSize == 0 || Components == 0) return;
    const std::size_t elementSize = static_cast<std::size_t>(ComponentSize) * Components;
    // A stride equal to the element size is packed data; a smaller one would make
    // elements overlap, which glTF forbids.
    Stride = BufferView->byteStride != 0 ? BufferView->byteStride : elementSize;
    if (Stride < elementSize) return;

    const std::size_t count = Accessor->count;
    // Components are counted in ints by the readers.
    if (count > static_cast<std::size_t>(INT_MAX) / Components) return;
    std::size_t span = 0;  // bytes from the first component to the end of the last element
    if (count > 0) {
        // This is (count - 1) * Stride + elementSize <= SIZE_MAX rearranged, so the test itself
        // cannot overflow.
        if (count - 1 > (SIZE_MAX - elementSize) / Stride) return;
        // The last element needs its own bytes, not a full stride: three float VEC3s at stride 32
        // span 2 * 32 + 12 = 76 bytes.
        span = (count - 1) * Stride + elementSize;
    }
    if (!Fits(Accessor->byteOffset, span, BufferView->byteLength)) return;
    if (!Fits(BufferView->byteOffset, BufferView->byteLength, Buffer->data.size())) return;
    Data = Buffer->data.data() + BufferView->byteOffset + Accessor->byteOffset;
}

const std::uint8_t* ZuGLTFAccessorView::At(int i) const
{
    // Data must be tested first, because an invalid view may have Components at 0 and the division
    // below would fail.
    if (!Data || i < 0) return nullptr;
    const std::size_t element = static_cast<std::size_t>(i) / Components;
    if (element >= Accessor->count) return nullptr;
    // For float VEC3s at stride 32, component 7 is element 2, component 1, at byte 64 + 4 = 68.
    return Data + element * Stride + static_cast<std::size_t>(i % Components) * ComponentSize;
}

int ZuGLTFAccessorView::ReadIndex(int i) const
{
    const std::uint8_t* at = At(i);
    if (!at) return 0;
    switch (Accessor->componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: return Load<std::int8_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Load<std::uint8_t>(at);
    case TINYGLTF_COMPONENT_TYPE_SHORT: return Load<std::int16_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return Load<std::uint16_t>(at);
    case TINYGLTF_COMPONENT_TYPE_INT: return Load<std::int32_t>(at);
    // Stored back into a uint32 face index by the caller, so the bits survive.
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return static_cast<int>(Load<std::uint32_t>(at));
    default: return 0;
    }
}

float ZuGLTFAccessorView::ReadFloat(int i) const
{
    const std::uint8_t* at = At(i);
    if (!at) return 0.0f;
    switch (Accessor->componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
        // The signed range has one more negative value: -128 / 127 is about -1.008, hence the
        // clamp.
        return std::max(static_cast<float>(Load<std::int8_t>(at)) / 127.0f, -1.0f);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return static_cast<float>(Load<std::uint8_t>(at)) / 255.0f;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
        return std::max(static_cast<float>(Load<std::int16_t>(at)) / 32767.0f, -1.0f);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return static_cast<float>(Load<std::uint16_t>(at)) / 65535.0f;
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return Load<float>(at);
    default: return 0.0f;
    }
}

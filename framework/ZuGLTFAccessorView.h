// The loader's reader of one glTF accessor's bytes: where its first component
// lies, and how to take one component as an index or as a float.
//
// The view only ever reads inside its buffer. It is Valid() when the accessor, its
// buffer view and its buffer all exist and every one of the accessor's `count`
// elements lies inside both the buffer view and the buffer; an invalid view has no
// Data and reads 0 everywhere, as does a component index past the last element.
// Elements follow each other at the buffer view's byteStride when it is set,
// packed otherwise (interleaved vertex data thus reads right).
#pragma once

#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>

struct ZuGLTFAccessorView {
    const std::uint8_t* Data = nullptr;  // the accessor's first component
    const tinygltf::Model* Model = nullptr;
    const tinygltf::Accessor* Accessor = nullptr;
    const tinygltf::BufferView* BufferView = nullptr;
    const tinygltf::Buffer* Buffer = nullptr;

    ZuGLTFAccessorView(const tinygltf::Model& model, int accessorIndex);

    bool Valid() const { return Data != nullptr; }
    // Elements of the accessor (0 for an invalid view), and components in one.
    std::size_t Count() const { return Data ? Accessor->count : 0; }
    int ComponentsPerElement() const { return Components; }
    int BytesPerComponent() const { return ComponentSize; }
    // Bytes from one element to the next, and element v's first byte (v below Count()).
    std::size_t ElementStride() const { return Stride; }
    const std::uint8_t* Element(std::size_t v) const { return Data + v * Stride; }

    // Component i (counting components, not elements) as an integer: the signed or
    // unsigned value of an integer type, 0 for floats and unknown types.
    int ReadIndex(int i) const;
    // Component i as a float: floats as stored, integer bytes and shorts normalised
    // the glTF way (signed ones clamped at -1) whatever the accessor's `normalized`
    // flag, 0 for 32-bit integers and unknown types.
    float ReadFloat(int i) const;

private:
    const std::uint8_t* At(int i) const;  // component i's bytes, or null outside

    int ComponentSize = 0;  // bytes
    int Components = 0;
    std::size_t Stride = 0;  // bytes from one element to the next
};

// ZuMesh: the GPU form of one model node's triangles (one vertex and one index
// buffer, drawn in subsets of one material each) with CPU copies of the
// positions and triangles for the ray tests. ZuMeshVertex is the model vertex.
#pragma once

#include "framework/ZuBuffer.h"
#include "platform/math/SimpleMath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The model vertex: the vertex-buffer format and the model shader's input layout.
struct ZuMeshVertex {
    float Pos[3] = {0.0f, 0.0f, 0.0f};    // POSITION, R32G32B32_FLOAT
    float UV[2] = {0.0f, 0.0f};           // TEXCOORD 0, R32G32_FLOAT
    float Normal[3] = {0.0f, 0.0f, 0.0f}; // NORMAL, R32G32B32_FLOAT
    std::uint32_t Color = 0xFFFFFFFF;     // COLOR, R8G8B8A8_UNORM: red in the lowest byte
};
static_assert(sizeof(ZuMeshVertex) == 36);
static_assert(offsetof(ZuMeshVertex, UV) == 12 && offsetof(ZuMeshVertex, Normal) == 20 &&
              offsetof(ZuMeshVertex, Color) == 32);

// One triangle: three indices into the mesh's vertices; an array of faces is the
// index buffer's contents (R32_UINT).
struct ZuMeshFace {
    std::uint32_t Idx[3] = {0, 0, 0};
};
static_assert(sizeof(ZuMeshFace) == 12);

// A run of consecutive faces drawn with one material.
struct ZuMeshSubset {
    std::uint32_t MaterialNo = 0;
    std::uint32_t FaceStart = 0;
    std::uint32_t FaceCount = 0;
};
static_assert(sizeof(ZuMeshSubset) == 12);

// What a subset's vertices are known to be, found once when the mesh is made:
// the box around every position its faces use, in local coordinates, and
// whether each of those vertices' colours is opaque.
struct ZuMeshSubsetBounds {
    // False when the box says nothing: no faces, a face outside the index
    // buffer or the vertices, or a position that is not finite.
    bool Bounded = false;
    DirectX::SimpleMath::Vector3 Min{0.0f, 0.0f, 0.0f};
    DirectX::SimpleMath::Vector3 Max{0.0f, 0.0f, 0.0f};
    bool OpaqueColors = false; // every vertex used has colour alpha 255
};

class ZuMesh {
public:
    static constexpr UINT VertexStride = sizeof(ZuMeshVertex); // bytes
    static constexpr UINT FaceBytes = sizeof(ZuMeshFace);

    ZuBuffer VertexBuffer;
    ZuBuffer IndexBuffer;
    std::vector<ZuMeshSubset> Subsets;
    std::vector<ZuMeshSubsetBounds> SubsetBounds; // one per subset, same index
    std::vector<DirectX::SimpleMath::Vector3> Positions; // every vertex position, local coordinates
    std::vector<ZuMeshFace> Faces;

    // Starts from empty; always true (a buffer the device refuses stays empty, the
    // CPU copies are made anyway).
    bool Create(const std::vector<ZuMeshVertex>& vertices, const std::vector<ZuMeshFace>& faces,
                const std::vector<ZuMeshSubset>& subsets);

    // Binds both buffers and the triangle-list topology.
    void SetToDevice();

    // Draws one subset; a number outside the list, or a subset with no faces, draws nothing.
    void DrawSubset(int subset);

    void Release();
};

// One glTF node as the loader copies it out of the file: its place in the node
// table, its children, its transforms and, for a node with a mesh, the mesh's
// triangles merged into one list with one subset per triangle primitive.
#pragma once

#include "framework/ZuMesh.h"
#include "platform/math/SimpleMath.h"

#include <memory>
#include <string>
#include <vector>

struct ZuGLTFNode {
    // Frees the subtree that only this node owns without recursing once per
    // level, so that a file with a very deep hierarchy cannot exhaust the stack.
    ~ZuGLTFNode();

    std::string Name;
    int Index = 0;  // position in ZuGLTFModel::Nodes, which is the glTF index
    // Shared with ZuGLTFModel::Nodes. A valid file's nodes form a tree; the loader
    // keeps a broken file's cycles out of this list, so no ownership cycle arises.
    std::vector<std::shared_ptr<ZuGLTFNode>> Children;
    DirectX::SimpleMath::Matrix LocalTransform;  // relative to the parent
    // LocalTransform x the parent's WorldTransform; identity for a node that no
    // walk from the first scene's roots reaches.
    DirectX::SimpleMath::Matrix WorldTransform;

    bool HasMesh = false;
    std::vector<ZuMeshVertex> Vertices;  // primitive after primitive, in subset order
    std::vector<ZuMeshFace> Faces;       // indices into Vertices
    std::vector<ZuMeshSubset> Subsets;   // sorted by material
};

// The CPU records of one glTF file, already in the framework's left-handed
// coordinates, and the loader that makes them. ZuModel::Load turns them into GPU
// meshes and textured materials and drops them.
#pragma once

#include "framework/ZuGLTFMaterial.h"
#include "framework/ZuGLTFNode.h"
#include "framework/ZuMesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ZuGLTFModel {
    std::vector<std::shared_ptr<ZuGLTFNode>> Nodes;      // element i is glTF node i
    std::vector<std::shared_ptr<ZuGLTFNode>> RootNodes;  // the first scene's nodes, shared with Nodes
    std::vector<ZuGLTFMaterial> Materials;               // never empty: a default one when the file has none
};

// The loader's work record for one triangle primitive while a node's mesh is built.
struct GLTFPrimitive {
    std::vector<ZuMeshVertex> Vertices;
    std::vector<ZuMeshFace> Faces;  // indices into this primitive's own Vertices
    std::uint32_t MaterialNo = 0;   // 0 when the primitive names no material
};

// Reads a text (.gltf) or binary (.glb) glTF 2.0 file, printing its progress,
// warnings and errors to standard output. An empty pointer when parsing fails.
std::shared_ptr<ZuGLTFModel> ZuLoadGLTFModel(const std::string& path);

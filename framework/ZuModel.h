// ZuModel: the drawable, ray-testable form of a glTF file. A flat list of nodes,
// each with its local transform and, when the glTF node has a mesh, a GPU mesh;
// and the materials with their factors and textures, loaded from the image files
// beside the model. Models are made and kept by ZuModelCache.
//
// Every node is placed at Transform x the owner's world matrix: its own local
// transform, without its parents' (a node under a moved parent is placed as if
// the parent stood still). Models whose meshed nodes are top-level, or whose
// parents have identity transforms, appear as authored.
#pragma once

#include "framework/ZuMesh.h"
#include "framework/ZuTexture.h"
#include "platform/math/SimpleMath.h"

#include <memory>
#include <string>
#include <vector>

struct ZuModelNode {
    std::string Name;
    int Index = -1;                         // position in ZuModel::Nodes once loaded
    DirectX::SimpleMath::Matrix Transform;  // the glTF node's local transform
    std::shared_ptr<ZuMesh> Mesh;           // empty when the node has no mesh
};

// The three colour maps start as (and fall back to) the Direct3D wrapper's shared
// 1 x 1 white texture, so a material without an image samples white.
struct ZuMaterial {
    ZuMaterial();

    std::string Name;
    std::shared_ptr<ZuTexture> BaseColorTex;
    DirectX::SimpleMath::Vector4 BaseColor = {1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<ZuTexture> MetallicRoughnessTex;
    float Metallic = 0.0f;
    float Roughness = 1.0f;
    std::shared_ptr<ZuTexture> EmissiveTex;
    DirectX::SimpleMath::Vector3 Emissive = {0.0f, 0.0f, 0.0f};
    std::shared_ptr<ZuTexture> NormalTex;  // loaded with the model, sampled by no shader
};

class ZuModel {
public:
    std::vector<ZuModelNode> Nodes;      // every glTF node, in file order; drawing and ray tests walk it
    std::vector<ZuModelNode> RootNodes;  // copies of the first scene's nodes, sharing their meshes
    std::vector<ZuMaterial> Materials;   // a subset's MaterialNo indexes this list

    // Replaces the contents by the glTF file at `path`; false (and the model left
    // empty) when the file cannot be parsed.
    bool Load(const std::string& path);
    void Release();
};

// The prefix of `path` up to and including its last '\' or '/'; "" when it has neither.
std::string ZuGetDirFromPath(const std::string& path);

#include "framework/ZuGLTFModel.h"

#include "framework/ZuGLTFAccessorView.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <numeric>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;
using DirectX::SimpleMath::Vector4;

namespace {

constexpr int kTriangles = TINYGLTF_MODE_TRIANGLES;  // the only primitive mode drawn

// Parses with the text or binary parser, chosen by the extension, and reports
// the parser's warnings and errors on standard output.
bool Parse(const std::string& path, tinygltf::Model& gltf)
{
    // The text after the last '.' of the whole path; exactly "glb" means binary.
    const std::size_t dot = path.rfind('.');
    const bool binary = dot != std::string::npos && path.compare(dot + 1, std::string::npos, "glb") == 0;

    tinygltf::TinyGLTF parser;
    std::string err;
    std::string warn;
    bool ok = false;
    std::cout << (binary ? "Reading binary glTF" : "Reading ASCII glTF") << std::endl;
    // The parser throws on a few malformed files (an empty binary chunk, a size it
    // cannot allocate); those are parse failures like any other.
    try {
        ok = binary ? parser.LoadBinaryFromFile(&gltf, &err, &warn, path, tinygltf::REQUIRE_VERSION)
                    : parser.LoadASCIIFromFile(&gltf, &err, &warn, path, tinygltf::REQUIRE_VERSION);
    } catch (const std::exception& e) {
        ok = false;
        err += e.what();
    }
    if (!warn.empty()) std::printf("Warn: %s\n", warn.c_str());
    if (!err.empty()) std::printf("Err: %s\n", err.c_str());
    if (!ok) std::printf("Failed to parse glTF\n");
    return ok;
}

template <typename Table>
bool InTable(int index, const Table& table)
{
    return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

// The URI of the image that texture `textureIndex` shows; "" when there is none.
std::string ImageName(const tinygltf::Model& gltf, int textureIndex)
{
    if (!InTable(textureIndex, gltf.textures)) return "";
    const int source = gltf.textures[textureIndex].source;
    if (!InTable(source, gltf.images)) return "";
    return gltf.images[source].uri;
}

// One material per file material, with the image names; a default one when the
// file has none, so that material 0 always exists.
void ReadMaterials(const tinygltf::Model& gltf, ZuGLTFModel& model)
{
    model.Materials.resize(gltf.materials.size());
    for (std::size_t i = 0; i < gltf.materials.size(); ++i) {
        const tinygltf::Material& from = gltf.materials[i];
        const tinygltf::PbrMetallicRoughness& pbr = from.pbrMetallicRoughness;
        ZuGLTFMaterial& to = model.Materials[i];
        to.Name = from.name;
        to.AlphaMode = from.alphaMode;
        to.AlphaCutoff = static_cast<float>(from.alphaCutoff);
        to.DoubleSided = from.doubleSided;
        if (pbr.baseColorFactor.size() == 4) {
            const std::vector<double>& c = pbr.baseColorFactor;
            to.BaseColor = Vector4(static_cast<float>(c[0]), static_cast<float>(c[1]),
                                   static_cast<float>(c[2]), static_cast<float>(c[3]));
        }
        to.BaseColorTexture = ImageName(gltf, pbr.baseColorTexture.index);
        to.Metallic = static_cast<float>(pbr.metallicFactor);
        to.Roughness = static_cast<float>(pbr.roughnessFactor);
        to.MetallicRoughnessTexture = ImageName(gltf, pbr.metallicRoughnessTexture.index);
        if (from.emissiveFactor.size() == 3) {
            const std::vector<double>& e = from.emissiveFactor;
            to.Emissive = Vector3(static_cast<float>(e[0]), static_cast<float>(e[1]),
                                  static_cast<float>(e[2]));
        }
        to.EmissiveTexture = ImageName(gltf, from.emissiveTexture.index);
        to.NormalTexture = ImageName(gltf, from.normalTexture.index);
        to.OcclusionTexture = ImageName(gltf, from.occlusionTexture.index);
    }
    if (model.Materials.empty()) model.Materials.resize(1);
}

// X x R x T of the node, then conjugated by the z mirror diag(1, 1, -1, 1).
Matrix LocalTransformOf(const tinygltf::Node& node)
{
    Matrix x;  // identity
    if (node.matrix.size() >= 16) {
        // glTF's column-major array read row by row is the row-vector matrix.
        for (int k = 0; k < 16; ++k) x.m[k / 4][k % 4] = static_cast<float>(node.matrix[k]);
    } else if (node.scale.size() >= 3) {
        x = Matrix::CreateScale(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                                static_cast<float>(node.scale[2]));
    }
    Matrix r;
    if (node.rotation.size() >= 4) {
        const std::vector<double>& q = node.rotation;
        // As stored, not normalised.
        r = DirectX::XMMatrixRotationQuaternion(
            DirectX::XMVECTOR{static_cast<float>(q[0]), static_cast<float>(q[1]),
                              static_cast<float>(q[2]), static_cast<float>(q[3])});
    }
    Matrix t;
    if (node.translation.size() >= 3) {
        t = Matrix::CreateTranslation(static_cast<float>(node.translation[0]),
                                      static_cast<float>(node.translation[1]),
                                      static_cast<float>(node.translation[2]));
    }
    Matrix local = x * r * t;
    local._13 = -local._13;
    local._23 = -local._23;
    local._31 = -local._31;
    local._32 = -local._32;
    local._43 = -local._43;
    return local;
}

// Which child links of the file to keep. glTF's nodes form disjoint trees; a
// broken file's links that would give a node a second parent, or close a cycle,
// are dropped (first link in file order wins), so every walk ends and no ring
// of shared pointers keeps the records alive.
class TreeLinks {
public:
    explicit TreeLinks(std::size_t count) : Parent(count, -1), Set(count), Top(count)
    {
        std::iota(Set.begin(), Set.end(), 0);
        std::iota(Top.begin(), Top.end(), 0);
    }

    bool Link(int parent, int child)
    {
        // `child` has no parent yet, so it is the top of its own tree; linking it
        // under a node of that same tree would close a cycle.
        if (Parent[child] != -1 || Top[Find(parent)] == child) return false;
        Parent[child] = parent;
        Set[Find(child)] = Find(parent);
        return true;
    }

private:
    int Find(int node)
    {
        while (Set[node] != node) node = Set[node] = Set[Set[node]];
        return node;
    }

    std::vector<int> Parent;
    std::vector<int> Set;  // union-find over the trees built so far
    std::vector<int> Top;  // top node of each set, kept at its representative
};

// Every node object exists before any is filled, so that a child may come
// later in the file than its parent.
void ReadNodes(const tinygltf::Model& gltf, ZuGLTFModel& model)
{
    const std::size_t count = gltf.nodes.size();
    model.Nodes.resize(count);
    for (std::shared_ptr<ZuGLTFNode>& node : model.Nodes) node = std::make_shared<ZuGLTFNode>();

    TreeLinks links(count);
    for (std::size_t i = 0; i < count; ++i) {
        const tinygltf::Node& from = gltf.nodes[i];
        ZuGLTFNode& to = *model.Nodes[i];
        to.Name = from.name;
        to.Index = static_cast<int>(i);
        for (int child : from.children)
            if (InTable(child, model.Nodes) && links.Link(static_cast<int>(i), child))
                to.Children.push_back(model.Nodes[child]);
        to.LocalTransform = LocalTransformOf(from);
        to.HasMesh = from.mesh >= 0;
    }
}

// The first scene's nodes; `defaultScene` is not consulted.
void ReadRoots(const tinygltf::Model& gltf, ZuGLTFModel& model)
{
    if (gltf.scenes.empty()) return;
    for (int index : gltf.scenes[0].nodes)
        if (InTable(index, model.Nodes)) model.RootNodes.push_back(model.Nodes[index]);
}

// World transforms: each root's tree, depth first in child order; a node reached twice
// keeps the value of its last visit. The walk keeps its own stack, so a deep
// hierarchy cannot exhaust the call stack.
void ComputeNodeWorldTransforms(ZuGLTFModel& model)
{
    struct Visit {
        ZuGLTFNode* Node;
        const ZuGLTFNode* Parent;
    };
    std::vector<Visit> pending;
    for (const std::shared_ptr<ZuGLTFNode>& root : model.RootNodes) {
        pending.push_back({root.get(), nullptr});
        while (!pending.empty()) {
            const Visit visit = pending.back();
            pending.pop_back();
            ZuGLTFNode& node = *visit.Node;
            node.WorldTransform = visit.Parent ? node.LocalTransform * visit.Parent->WorldTransform
                                               : node.LocalTransform;
            for (auto child = node.Children.rbegin(); child != node.Children.rend(); ++child)
                pending.push_back({child->get(), &node});
        }
    }
}

template <typename T>
T Load(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool IsFloatVec3(const ZuGLTFAccessorView& view)
{
    return view.Valid() && view.Accessor->componentType == TINYGLTF_COMPONENT_TYPE_FLOAT &&
           view.Accessor->type == TINYGLTF_TYPE_VEC3;
}

// The accessor index of attribute `name`, -1 when the primitive has none.
int AttributeIndex(const tinygltf::Primitive& primitive, const char* name)
{
    const auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
}

// An optional attribute is used only when it covers every vertex; otherwise the
// vertices keep their defaults for it.
bool Covers(const ZuGLTFAccessorView& view, std::size_t vertexCount)
{
    return view.Valid() && view.Count() >= vertexCount;
}

// Point or direction (x, y, z) of the file at `from`, z mirrored.
void ReadMirroredVec3(const std::uint8_t* from, float out[3])
{
    float xyz[3];
    std::memcpy(xyz, from, sizeof xyz);
    out[0] = xyz[0];
    out[1] = xyz[1];
    out[2] = -xyz[2];
}

template <typename Index>
bool ReadFaces(const ZuGLTFAccessorView& view, std::size_t vertexCount, std::vector<ZuMeshFace>& faces)
{
    // Locals, so that the loop keeps them in registers.
    const std::uint8_t* data = view.Data;
    const std::size_t stride = view.ElementStride();
    const std::size_t faceCount = view.Count() / 3;
    faces.reserve(faceCount);
    for (std::size_t k = 0; k < faceCount; ++k) {
        // From the face's own first index, so that no pointer ever runs past the
        // buffer's end (a strided index view ends short of a whole stride).
        const std::uint8_t* from = data + 3 * k * stride;
        const std::uint32_t a = Load<Index>(from);
        const std::uint32_t b = Load<Index>(from + stride);
        const std::uint32_t c = Load<Index>(from + 2 * stride);
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) return false;
        faces.push_back(ZuMeshFace{{a, c, b}});  // the mirror turns the winding round
    }
    return true;
}

// count / 3 faces, the file's second and third index swapped. False
// when a face would point past the vertices (a negative index included).
bool ReadTriangles(const ZuGLTFAccessorView& view, std::size_t vertexCount, std::vector<ZuMeshFace>& faces)
{
    if (view.ComponentsPerElement() == 1) {
        switch (view.Accessor->componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return ReadFaces<std::uint32_t>(view, vertexCount, faces);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return ReadFaces<std::uint16_t>(view, vertexCount, faces);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return ReadFaces<std::uint8_t>(view, vertexCount, faces);
        default: break;
        }
    }
    faces.resize(view.Count() / 3);
    for (std::size_t k = 0; k < faces.size(); ++k) {
        const int i = static_cast<int>(3 * k);
        const auto a = static_cast<std::uint32_t>(view.ReadIndex(i));
        const auto b = static_cast<std::uint32_t>(view.ReadIndex(i + 1));
        const auto c = static_cast<std::uint32_t>(view.ReadIndex(i + 2));
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) return false;
        faces[k] = ZuMeshFace{{a, c, b}};
    }
    return true;
}

// A vertex colour: floats as stored, normalised bytes and shorts through ReadFloat; a
// missing alpha is opaque.
std::uint32_t ReadColor(const ZuGLTFAccessorView& view, std::size_t v)
{
    const int width = view.ComponentsPerElement();
    float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int c = 0; c < width; ++c) rgba[c] = view.ReadFloat(static_cast<int>(v) * width + c);
    DirectX::PackedVector::XMUBYTEN4 packed;
    DirectX::PackedVector::XMStoreUByteN4(&packed, DirectX::XMVECTOR{rgba[0], rgba[1], rgba[2], rgba[3]});
    return packed.v;
}

// One triangle primitive. False for a primitive that is not drawn: not a
// triangle list, no positions or indices, or data that does not fit its buffer.
bool ReadPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& primitive,
                   std::size_t materialCount, GLTFPrimitive& out)
{
    if (primitive.mode != kTriangles || primitive.indices < 0) return false;
    const ZuGLTFAccessorView positions(gltf, AttributeIndex(primitive, "POSITION"));
    const ZuGLTFAccessorView indices(gltf, primitive.indices);
    if (!IsFloatVec3(positions) || !indices.Valid()) return false;

    // Material 0, no material and a material outside the table all draw with 0.
    out.MaterialNo = primitive.material > 0 && static_cast<std::size_t>(primitive.material) < materialCount
                         ? static_cast<std::uint32_t>(primitive.material)
                         : 0;

    const std::size_t vertexCount = positions.Count();
    if (!ReadTriangles(indices, vertexCount, out.Faces)) return false;

    const ZuGLTFAccessorView normals(gltf, AttributeIndex(primitive, "NORMAL"));
    const bool hasNormals = IsFloatVec3(normals) && Covers(normals, vertexCount);
    const ZuGLTFAccessorView uvs(gltf, AttributeIndex(primitive, "TEXCOORD_0"));
    const bool hasUVs = Covers(uvs, vertexCount) && uvs.Accessor->type == TINYGLTF_TYPE_VEC2;
    const bool floatUVs = hasUVs && uvs.Accessor->componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    // Colours of any other element type leave the vertices white.
    const ZuGLTFAccessorView colors(gltf, AttributeIndex(primitive, "COLOR_0"));
    const bool hasColors = Covers(colors, vertexCount) &&
                           (colors.Accessor->type == TINYGLTF_TYPE_VEC3 || colors.Accessor->type == TINYGLTF_TYPE_VEC4);

    // Locals, so that the loop keeps them in registers.
    const std::uint8_t* position = positions.Data;
    const std::size_t positionStride = positions.ElementStride();
    const std::uint8_t* normal = hasNormals ? normals.Data : nullptr;
    const std::size_t normalStride = normals.ElementStride();
    const std::uint8_t* uv = floatUVs ? uvs.Data : nullptr;
    const std::size_t uvStride = uvs.ElementStride();
    out.Vertices.reserve(vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        // The defaults stand for what the file leaves out. Each vertex is made and
        // filled while its bytes are in the cache, in one pass over the list.
        ZuMeshVertex& vertex = out.Vertices.emplace_back();
        ReadMirroredVec3(position + v * positionStride, vertex.Pos);
        if (normal) ReadMirroredVec3(normal + v * normalStride, vertex.Normal);  // not renormalised
        if (uv) {
            std::memcpy(vertex.UV, uv + v * uvStride, sizeof vertex.UV);
        } else if (hasUVs) {
            vertex.UV[0] = uvs.ReadFloat(static_cast<int>(2 * v));
            vertex.UV[1] = uvs.ReadFloat(static_cast<int>(2 * v + 1));
        }
        if (hasColors) vertex.Color = ReadColor(colors, v);
    }
    return true;
}

// Primitives sorted by material, then one vertex list, one face
// list (indices moved by the vertices before them) and one subset per primitive.
void MergeMesh(std::vector<std::shared_ptr<GLTFPrimitive>>& primitives, ZuGLTFNode& node)
{
    std::stable_sort(primitives.begin(), primitives.end(),
                     [](const std::shared_ptr<GLTFPrimitive>& a, const std::shared_ptr<GLTFPrimitive>& b) {
                         return a->MaterialNo < b->MaterialNo;
                     });
    std::uint32_t faceStart = 0;
    for (const std::shared_ptr<GLTFPrimitive>& primitive : primitives) {
        const auto faceCount = static_cast<std::uint32_t>(primitive->Faces.size());
        node.Subsets.push_back(ZuMeshSubset{primitive->MaterialNo, faceStart, faceCount});
        faceStart += faceCount;
    }
    if (primitives.size() == 1) {  // nothing to move: take the lists as they are
        node.Vertices = std::move(primitives[0]->Vertices);
        node.Faces = std::move(primitives[0]->Faces);
        return;
    }
    node.Faces.reserve(faceStart);
    std::size_t vertexTotal = 0;
    for (const std::shared_ptr<GLTFPrimitive>& primitive : primitives) vertexTotal += primitive->Vertices.size();
    node.Vertices.reserve(vertexTotal);
    for (const std::shared_ptr<GLTFPrimitive>& primitive : primitives) {
        const auto base = static_cast<std::uint32_t>(node.Vertices.size());
        node.Vertices.insert(node.Vertices.end(), primitive->Vertices.begin(), primitive->Vertices.end());
        for (const ZuMeshFace& face : primitive->Faces)
            node.Faces.push_back(ZuMeshFace{{face.Idx[0] + base, face.Idx[1] + base, face.Idx[2] + base}});
    }
}

// One merged triangle list for every node that carries a mesh. A mesh index
// past the mesh table leaves the node meshed but with nothing to draw.
void ReadMeshes(const tinygltf::Model& gltf, ZuGLTFModel& model)
{
    for (std::size_t i = 0; i < gltf.nodes.size(); ++i) {
        ZuGLTFNode& node = *model.Nodes[i];
        if (!node.HasMesh || !InTable(gltf.nodes[i].mesh, gltf.meshes)) continue;
        std::vector<std::shared_ptr<GLTFPrimitive>> primitives;
        for (const tinygltf::Primitive& from : gltf.meshes[gltf.nodes[i].mesh].primitives) {
            auto primitive = std::make_shared<GLTFPrimitive>();
            if (ReadPrimitive(gltf, from, model.Materials.size(), *primitive))
                primitives.push_back(std::move(primitive));
        }
        MergeMesh(primitives, node);
    }
}

} // namespace

std::shared_ptr<ZuGLTFModel> ZuLoadGLTFModel(const std::string& path)
{
    tinygltf::Model gltf;
    if (!Parse(path, gltf)) return nullptr;
    auto model = std::make_shared<ZuGLTFModel>();
    ReadMaterials(gltf, *model);
    ReadNodes(gltf, *model);
    ReadRoots(gltf, *model);
    ComputeNodeWorldTransforms(*model);
    ReadMeshes(gltf, *model);
    return model;
}

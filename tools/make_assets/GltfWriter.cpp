/*
 * Turns a mesh into a JSON document and one binary buffer, and saves them as two files. Each
 * non-empty primitive is flattened into float and index arrays, which BufferBuilder appends to the
 * shared buffer, handing back accessor numbers for the primitive to refer to. Materials follow,
 * collecting their images and textures as they go. The document is assembled last, because it
 * needs the buffer's final size and the finished lists.
 */
#include "tools/make_assets/GltfWriter.h"

#include "tools/make_assets/AssetFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

using nlohmann::json;

namespace {

// glTF's numbers for what the buffer holds.
constexpr int FloatComponent = 5126;
constexpr int UnsignedIntComponent = 5125;
constexpr int ArrayBufferTarget = 34962;
constexpr int ElementArrayBufferTarget = 34963;
constexpr int TrianglesMode = 4;
constexpr int LinearFilter = 9729;
constexpr int LinearMipmapLinearFilter = 9987;
constexpr int RepeatWrap = 10497;

// Bytes, Views and Accessors grow together: one Add gives one view and one accessor, so both have
// the same index. Entries are only appended, which keeps numbers already handed out valid.
class BufferBuilder {
public:
    std::vector<unsigned char> Bytes;
    json Views = json::array();
    json Accessors = json::array();

    int Add(const void* data, std::size_t size, int target, int componentType, const char* type, std::size_t count,
            json min = nullptr, json max = nullptr)
    {
        // glTF wants an accessor's data aligned to its component size, 4 bytes for floats and
        // 32-bit indices. After 6 bytes, two zeros would move the next block to offset 8. The
        // padding lies outside the byteLength of either view.
        while (Bytes.size() % 4 != 0)
            Bytes.push_back(0);
        const std::size_t offset = Bytes.size();
        Bytes.resize(offset + size);
        std::memcpy(Bytes.data() + offset, data, size);
        Views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}, {"target", target}});
        json accessor = {{"bufferView", Views.size() - 1},
                         {"componentType", componentType},
                         {"count", count},
                         {"type", type}};
        // Only positions pass bounds; glTF requires them there and leaves them optional elsewhere.
        if (!min.is_null()) {
            accessor["min"] = min;
            accessor["max"] = max;
        }
        Accessors.push_back(accessor);
        return static_cast<int>(Accessors.size() - 1);
    }
};

// Appends to the caller's lists, so the indices hold across the whole document. Two materials with
// the same image get an entry each.
json MaterialJson(const Material& m, json& textures, json& images)
{
    json pbr = {{"baseColorFactor", {m.Color[0], m.Color[1], m.Color[2], m.Color[3]}},
                {"metallicFactor", m.Metallic},
                {"roughnessFactor", m.Roughness}};
    if (!m.Texture.empty()) {
        images.push_back({{"uri", m.Texture}});
        textures.push_back({{"source", images.size() - 1}, {"sampler", 0}});
        pbr["baseColorTexture"] = {{"index", textures.size() - 1}};
    }
    json out = {{"name", m.Name}, {"pbrMetallicRoughness", pbr}};
    if (m.Emissive[0] > 0.0f || m.Emissive[1] > 0.0f || m.Emissive[2] > 0.0f)
        out["emissiveFactor"] = {m.Emissive[0], m.Emissive[1], m.Emissive[2]};
    // Without an alphaMode glTF treats the material as opaque and ignores its alpha.
    if (m.Color[3] < 1.0f)
        out["alphaMode"] = "BLEND";
    return out;
}

} // namespace

void WriteGltf(const std::string& path, const AssetMesh& mesh)
{
    BufferBuilder buffer;
    json primitives = json::array();
    for (const Primitive& p : mesh.Primitives) {
        // A skipped primitive leaves its material in the list, so the other primitives'
        // MaterialIndex values still fit.
        if (p.Indices.empty())
            continue;
        std::vector<float> positions, normals, uvs;
        // Bounds are taken from the mirrored positions, since they must match the numbers stored
        // in the buffer.
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (const MeshVertex& v : p.Vertices) {
            // The file's z is the game's negated.
            const float xyz[3] = {v.Position.x, v.Position.y, -v.Position.z};
            for (int k = 0; k < 3; ++k) {
                positions.push_back(xyz[k]);
                lo[k] = std::min(lo[k], xyz[k]);
                hi[k] = std::max(hi[k], xyz[k]);
            }
            normals.insert(normals.end(), {v.Normal.x, v.Normal.y, -v.Normal.z});
            uvs.insert(uvs.end(), {v.U, v.V});
        }
        std::vector<std::uint32_t> indices;
        // Negating z turns each triangle's winding round, and swapping two corners turns it back:
        // 0, 1, 2 is written as 0, 2, 1. One or two indices left over at the end are dropped.
        for (std::size_t i = 0; i + 2 < p.Indices.size(); i += 3)
            indices.insert(indices.end(), {p.Indices[i], p.Indices[i + 2], p.Indices[i + 1]});
        // Counts elements, not floats: 4 vertices give 12 position floats but a count of 4.
        const std::size_t count = p.Vertices.size();
        const int position = buffer.Add(positions.data(), positions.size() * sizeof(float), ArrayBufferTarget,
                                        FloatComponent, "VEC3", count, {lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]});
        const int normal = buffer.Add(normals.data(), normals.size() * sizeof(float), ArrayBufferTarget,
                                      FloatComponent, "VEC3", count);
        const int uv = buffer.Add(uvs.data(), uvs.size() * sizeof(float), ArrayBufferTarget, FloatComponent, "VEC2",
                                  count);
        const int index = buffer.Add(indices.data(), indices.size() * sizeof(std::uint32_t),
                                     ElementArrayBufferTarget, UnsignedIntComponent, "SCALAR", indices.size());
        primitives.push_back({{"attributes", {{"POSITION", position}, {"NORMAL", normal}, {"TEXCOORD_0", uv}}},
                              {"indices", index},
                              {"material", p.MaterialIndex},
                              {"mode", TrianglesMode}});
    }
    json textures = json::array(), images = json::array(), materials = json::array();
    for (const Material& m : mesh.Materials)
        materials.push_back(MaterialJson(m, textures, images));

    const std::string name = FileName(path);
    // For box.gltf this gives box.bin, and the node below is named box by cutting those four
    // characters. The uri is the bare name, so it resolves beside the .gltf file.
    const std::string binName = name.substr(0, name.rfind('.')) + ".bin";
    json doc = {{"asset", {{"version", "2.0"}, {"generator", "make_assets"}}},
                {"scene", 0},
                {"scenes", {{{"nodes", {0}}}}},
                {"nodes", {{{"name", binName.substr(0, binName.size() - 4)}, {"mesh", 0}}}},
                {"meshes", {{{"primitives", primitives}}}},
                {"materials", materials},
                {"buffers", {{{"uri", binName}, {"byteLength", buffer.Bytes.size()}}}},
                {"bufferViews", buffer.Views},
                {"accessors", buffer.Accessors}};
    // Every texture refers to sampler 0, so the sampler is written along with them. With no images
    // all three keys are left out, as glTF does not allow empty arrays there.
    if (!images.empty()) {
        doc["images"] = images;
        doc["textures"] = textures;
        doc["samplers"] = {{{"magFilter", LinearFilter},
                            {"minFilter", LinearMipmapLinearFilter},
                            {"wrapS", RepeatWrap},
                            {"wrapT", RepeatWrap}}};
    }
    WriteFile(path.substr(0, path.size() - name.size()) + binName, buffer.Bytes);
    const std::string text = doc.dump(1) + "\n";
    WriteFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

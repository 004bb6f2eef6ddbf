// Small glTF files for tests: a builder that collects buffer views and accessors
// over one binary buffer, with the JSON document around them open for any edit,
// and writes the result as .gltf (buffer embedded as a data URI or beside it as a
// .bin) or as .glb. Also a PNG writer, for models whose materials name images.
//
//     gltftest::GltfBuilder b;
//     int mesh = b.AddTriangleMesh({0,0,0, 1,0,0, 0,1,0}, {0, 1, 2});
//     b.AddScene({b.AddNode({{"mesh", mesh}, {"translation", {0, 5, 0}}})});
//     b.WriteGltf(gltftest::TestPath("tri.gltf"));
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gltftest {

// glTF component types, as the files spell them.
inline constexpr int BYTE = 5120;
inline constexpr int UNSIGNED_BYTE = 5121;
inline constexpr int SHORT = 5122;
inline constexpr int UNSIGNED_SHORT = 5123;
inline constexpr int INT = 5124;
inline constexpr int UNSIGNED_INT = 5125;
inline constexpr int FLOAT = 5126;

// A path in the tests' scratch folder (VOYARA_TEST_TMP, else /tmp), with the
// folders of `name` created.
std::string TestPath(const std::string& name);

class GltfBuilder {
public:
    GltfBuilder(); // a document with its asset version and nothing else

    nlohmann::json Json;            // the document; edit it freely
    std::vector<std::uint8_t> Bin;  // the one buffer's bytes

    // Appends bytes to the buffer (at a 4-byte boundary) as a new buffer view.
    int AddBufferView(const void* bytes, std::size_t size, std::size_t byteStride = 0);
    int AddAccessor(int bufferView, int componentType, const std::string& type,
                    std::size_t count, std::size_t byteOffset = 0);

    // An accessor over new packed data: floats of a type ("VEC2", "VEC3", ...),
    // 32-bit or 16-bit indices, or raw bytes of any component type.
    int AddFloats(const std::vector<float>& values, const std::string& type);
    int AddIndices(const std::vector<std::uint32_t>& indices);
    int AddIndices16(const std::vector<std::uint16_t>& indices);
    int AddRaw(const void* bytes, std::size_t size, int componentType,
               const std::string& type, std::size_t count);

    // A triangle primitive: positions (x, y, z triples) and indices, optionally a
    // material. Returns its JSON for adding attributes before AddMesh.
    nlohmann::json TrianglePrimitive(const std::vector<float>& positions,
                                     const std::vector<std::uint32_t>& indices,
                                     int material = -1);
    int AddMesh(const std::vector<nlohmann::json>& primitives);
    int AddTriangleMesh(const std::vector<float>& positions,
                        const std::vector<std::uint32_t>& indices, int material = -1);

    int AddNode(const nlohmann::json& node);
    int AddScene(const std::vector<int>& nodes);
    int AddMaterial(const nlohmann::json& material);
    // An image by URI and a texture over it; returns the texture index.
    int AddImageTexture(const std::string& uri);

    // The buffer travels inside the JSON as a base64 data URI.
    void WriteGltf(const std::string& path) const;
    // The buffer beside the .gltf as `binName`, in the same folder.
    void WriteGltfWithBin(const std::string& path, const std::string& binName) const;
    void WriteGlb(const std::string& path) const;

    std::string GltfText() const;       // the .gltf text with the data URI
    std::vector<std::uint8_t> GlbBytes() const;

private:
    int Append(const char* table, const nlohmann::json& entry);
    nlohmann::json WithBuffer(const std::string* uri) const;
};

void WriteFile(const std::string& path, const void* bytes, std::size_t size);
void WriteFile(const std::string& path, const std::string& text);

// An uncompressed RGBA PNG (stored deflate blocks), which every decoder reads;
// `rgba` holds width x height pixels, rows from the top.
std::vector<std::uint8_t> PngBytes(int width, int height, const std::vector<std::uint8_t>& rgba);
void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

std::string Base64(const std::vector<std::uint8_t>& bytes);

} // namespace gltftest

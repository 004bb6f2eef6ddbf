/*
 * Builds glTF, GLB and PNG files in memory and writes them to disk. The builder's Add methods
 * append entries to the JSON tables and return their indices, which later entries use as
 * references; vertex and index data go into Bin first, then get a view and an accessor. The output
 * methods leave the builder unchanged: WithBuffer adds the buffer entry to a copy, so one builder
 * can be written in several forms. PNGs take their own path, from raw rows through zlib blocks to
 * checksummed chunks. The file writers end in WriteFile, which throws when a write fails.
 */
#include "tests/support/GltfTestFiles.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace gltftest {

namespace {

} // namespace

// Reads three bytes as one 24-bit number and cuts it into four 6-bit digits. A short last group is
// filled with zero bits and padded with equals signs: the single byte 77 gives TQ==.
std::string Base64(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of three: 4 bytes need 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t v = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) |
                                (left > 2 ? bytes[i + 2] : 0);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += left > 1 ? digits[v >> 6 & 63] : '=';
        out += left > 2 ? digits[v & 63] : '=';
    }
    return out;
}

namespace {

// Low byte first, the order GLB headers use.
void PutU32LE(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// High byte first, the order PNG uses for its lengths and checksums, and zlib for its closing
// checksum.
void PutU32BE(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. Empty input gives 0.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends length, type, data and checksum. The type must have at least four characters, as exactly
// four are copied.
void PutPngChunk(std::vector<std::uint8_t>& png, const char* type,
                 const std::vector<std::uint8_t>& data)
{
    PutU32BE(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written: the checksum covers the type and the data but not the
    // length.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutU32BE(png, Crc32(png.data() + start, png.size() - start));
}

} // namespace

// An unset or empty variable falls back to /tmp. A name ending in a slash gets that folder itself
// created, since its parent path is the folder.
std::string TestPath(const std::string& name)
{
    const char* tmp = std::getenv("VOYARA_TEST_TMP");
    const std::filesystem::path path = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

GltfBuilder::GltfBuilder()
{
    // The JSON library reads a braced list of pairs that start with strings as an object, so the
    // doubled braces make nested objects.
    Json = {{"asset", {{"version", "2.0"}}}};
}

int GltfBuilder::Append(const char* table, const nlohmann::json& entry)
{
    nlohmann::json& list = Json[table];
    // Indexing a missing table creates a null, which becomes an array on first use. Tables nobody
    // adds to therefore stay out of the document.
    if (!list.is_array()) list = nlohmann::json::array();
    list.push_back(entry);
    return static_cast<int>(list.size()) - 1;
}

int GltfBuilder::AddBufferView(const void* bytes, std::size_t size, std::size_t byteStride)
{
    while (Bin.size() % 4 != 0) Bin.push_back(0);
    // Taken after the padding: with 6 bytes already in Bin, the new view starts at 8. The padding
    // belongs to no view's length.
    const std::size_t offset = Bin.size();
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    Bin.insert(Bin.end(), first, first + size);
    nlohmann::json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}};
    // Without a stride, glTF takes the elements as tightly packed.
    if (byteStride != 0) view["byteStride"] = byteStride;
    return Append("bufferViews", view);
}

int GltfBuilder::AddAccessor(int bufferView, int componentType, const std::string& type,
                             std::size_t count, std::size_t byteOffset)
{
    nlohmann::json accessor = {{"componentType", componentType}, {"type", type}, {"count", count}};
    // A negative index leaves the view out, which glTF reads as an accessor full of zeros.
    if (bufferView >= 0) accessor["bufferView"] = bufferView;
    if (byteOffset != 0) accessor["byteOffset"] = byteOffset;
    return Append("accessors", accessor);
}

int GltfBuilder::AddFloats(const std::vector<float>& values, const std::string& type)
{
    // Components per element, to turn the number of floats into a count: 9 floats as VEC3 make 3
    // elements. Names other than the first three count as four wide, which fits VEC4.
    const std::size_t width = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : 4;
    return AddRaw(values.data(), values.size() * sizeof(float), FLOAT, type, values.size() / width);
}

int GltfBuilder::AddIndices(const std::vector<std::uint32_t>& indices)
{
    return AddRaw(indices.data(), indices.size() * 4, UNSIGNED_INT, "SCALAR", indices.size());
}

int GltfBuilder::AddIndices16(const std::vector<std::uint16_t>& indices)
{
    return AddRaw(indices.data(), indices.size() * 2, UNSIGNED_SHORT, "SCALAR", indices.size());
}

int GltfBuilder::AddRaw(const void* bytes, std::size_t size, int componentType,
                        const std::string& type, std::size_t count)
{
    // The view is added first, because the accessor stores its index.
    return AddAccessor(AddBufferView(bytes, size), componentType, type, count);
}

nlohmann::json GltfBuilder::TrianglePrimitive(const std::vector<float>& positions,
                                              const std::vector<std::uint32_t>& indices,
                                              int material)
{
    // Both accessors are added to the builder here, even if the returned primitive never reaches a
    // mesh.
    nlohmann::json primitive = {{"attributes", {{"POSITION", AddFloats(positions, "VEC3")}}},
                                {"indices", AddIndices(indices)}};
    // A negative material is left out, so the primitive gets glTF's default one.
    if (material >= 0) primitive["material"] = material;
    return primitive;
}

int GltfBuilder::AddMesh(const std::vector<nlohmann::json>& primitives)
{
    return Append("meshes", {{"primitives", primitives}});
}

int GltfBuilder::AddTriangleMesh(const std::vector<float>& positions,
                                 const std::vector<std::uint32_t>& indices, int material)
{
    return AddMesh({TrianglePrimitive(positions, indices, material)});
}

int GltfBuilder::AddNode(const nlohmann::json& node)
{
    // A null node is stored as an empty object, since a glTF node must be an object.
    return Append("nodes", node.is_null() ? nlohmann::json::object() : node);
}

int GltfBuilder::AddScene(const std::vector<int>& nodes)
{
    return Append("scenes", {{"nodes", nodes}});
}

int GltfBuilder::AddMaterial(const nlohmann::json& material)
{
    return Append("materials", material.is_null() ? nlohmann::json::object() : material);
}

int GltfBuilder::AddImageTexture(const std::string& uri)
{
    // The image goes in first, because the texture refers to it by index.
    const int image = Append("images", {{"uri", uri}});
    return Append("textures", {{"source", image}});
}

// A null uri leaves the field out, which is how a GLB's buffer points to its own binary chunk. An
// empty Bin adds no buffer entry; otherwise the new entry replaces any buffers put into Json by
// hand.
nlohmann::json GltfBuilder::WithBuffer(const std::string* uri) const
{
    nlohmann::json doc = Json;
    if (!Bin.empty()) {
        nlohmann::json buffer = {{"byteLength", Bin.size()}};
        if (uri) buffer["uri"] = *uri;
        doc["buffers"] = nlohmann::json::array({buffer});
    }
    return doc;
}

std::string GltfBuilder::GltfText() const
{
    const std::string uri = "data:application/octet-stream;base64," + Base64(Bin);
    return WithBuffer(&uri).dump();
}

void GltfBuilder::WriteGltf(const std::string& path) const
{
    WriteFile(path, GltfText());
}

void GltfBuilder::WriteGltfWithBin(const std::string& path, const std::string& binName) const
{
    WriteFile(path, WithBuffer(&binName).dump());
    // The same name serves as the URI in the JSON and as the file beside it, so the reference
    // resolves from the .gltf's folder.
    const std::filesystem::path bin = std::filesystem::path(path).parent_path() / binName;
    WriteFile(bin.string(), Bin.data(), Bin.size());
}

std::vector<std::uint8_t> GltfBuilder::GlbBytes() const
{
    // Both chunks must be a multiple of 4 long: the JSON is padded with spaces, which parsers
    // skip, and the binary with zeros. The buffer's byteLength still gives the unpadded size.
    std::string json = WithBuffer(nullptr).dump();
    while (json.size() % 4 != 0) json += ' ';
    std::vector<std::uint8_t> bin = Bin;
    while (bin.size() % 4 != 0) bin.push_back(0);

    std::vector<std::uint8_t> glb;
    // A 12-byte file header, then 8 bytes before each chunk: 100 bytes of JSON and 36 of binary
    // make 12 + 8 + 100 + 8 + 36 = 164.
    const std::size_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size());
    PutU32LE(glb, 0x46546C67); // "glTF"
    PutU32LE(glb, 2);
    PutU32LE(glb, static_cast<std::uint32_t>(total));
    PutU32LE(glb, static_cast<std::uint32_t>(json.size()));
    PutU32LE(glb, 0x4E4F534A); // "JSON"
    glb.insert(glb.end(), json.begin(), json.end());
    // Left out when there are no bytes, matching the JSON, which then has no buffer entry.
    if (!bin.empty()) {
        PutU32LE(glb, static_cast<std::uint32_t>(bin.size()));
        PutU32LE(glb, 0x004E4942); // "BIN\0"
        glb.insert(glb.end(), bin.begin(), bin.end());
    }
    return glb;
}

void GltfBuilder::WriteGlb(const std::string& path) const
{
    const std::vector<std::uint8_t> glb = GlbBytes();
    WriteFile(path, glb.data(), glb.size());
}

void WriteFile(const std::string& path, const void* bytes, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // A failed open also makes the write fail, so this one check covers both.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const std::string& text)
{
    WriteFile(path, text.data(), text.size());
}

// The pixels must hold at least width x height x 4 bytes, since rows are copied by offset without
// a size check.
std::vector<std::uint8_t> PngBytes(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Scanlines with filter byte 0, in zlib stored blocks of at most 65535 bytes.
    std::vector<std::uint8_t> raw;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + y * rowBytes, rgba.begin() + (y + 1) * rowBytes);
    }
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    std::size_t at = 0;
    // Runs at least once, so even an image without rows gets a final block. 100000 raw bytes make
    // two blocks, of 65535 and 34465.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        zlib.push_back(at + n == raw.size() ? 1 : 0);  // the last block
        // The block's length, low byte first, then its bitwise complement, which decoders compare
        // with it.
        zlib.push_back(static_cast<std::uint8_t>(n));
        zlib.push_back(static_cast<std::uint8_t>(n >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~n));
        zlib.push_back(static_cast<std::uint8_t>(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    // Adler-32 over the raw rows, not over the block headers. The remainders keep both sums within
    // 16 bits, so they fit together in one 32-bit value.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32BE(zlib, b << 16 | a);

    std::vector<std::uint8_t> header;
    PutU32BE(header, static_cast<std::uint32_t>(width));
    PutU32BE(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutPngChunk(png, "IHDR", header);
    // The whole zlib stream goes into a single chunk, however many stored blocks it has.
    PutPngChunk(png, "IDAT", zlib);
    PutPngChunk(png, "IEND", {});
    return png;
}

void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba)
{
    const std::vector<std::uint8_t> png = PngBytes(width, height, rgba);
    WriteFile(path, png.data(), png.size());
}

} // namespace gltftest

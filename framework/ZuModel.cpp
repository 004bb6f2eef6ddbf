#include "framework/ZuModel.h"

#include "framework/ZuDirect3D.h"
#include "framework/ZuGLTFModel.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A glTF URI names its file percent-encoded ("Box%20With%20Spaces.png" is the
// file "Box With Spaces.png"). A '%' without two hex digits stays as written, and
// so does "%00", which no file name can hold.
std::string DecodeUri(const std::string& uri)
{
    std::string name;
    name.reserve(uri.size());
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size()) {
            const int high = HexDigit(uri[i + 1]);
            const int low = HexDigit(uri[i + 2]);
            if (high >= 0 && low >= 0 && high * 16 + low != 0) {
                name += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        name += uri[i];
    }
    return name;
}

// A new texture from the image `uri` beside the model; null when it cannot be
// loaded. An empty name (no image, or one embedded in the file) loads nothing.
std::shared_ptr<ZuTexture> LoadImage(const std::string& folder, const std::string& uri)
{
    auto texture = std::make_shared<ZuTexture>();
    if (uri.empty() || !texture->Load(folder + DecodeUri(uri), false, false, false)) return nullptr;
    return texture;
}

std::shared_ptr<ZuTexture> LoadColorMap(const std::string& folder, const std::string& uri)
{
    std::shared_ptr<ZuTexture> texture = LoadImage(folder, uri);
    return texture ? texture : ZuDirect3D::GetInstance().WhiteTexture;
}

} // namespace

ZuMaterial::ZuMaterial()
    : BaseColorTex(ZuDirect3D::GetInstance().WhiteTexture),
      MetallicRoughnessTex(ZuDirect3D::GetInstance().WhiteTexture),
      EmissiveTex(ZuDirect3D::GetInstance().WhiteTexture)
{
}

bool ZuModel::Load(const std::string& path)
{
    Release();
    const std::string folder = ZuGetDirFromPath(path);
    const std::shared_ptr<ZuGLTFModel> records = ZuLoadGLTFModel(path);
    if (!records) return false;

    // Each material loads its own textures: two materials naming one image load
    // it twice, and nothing here goes through the texture cache.
    Materials.resize(records->Materials.size());
    for (std::size_t i = 0; i < Materials.size(); ++i) {
        const ZuGLTFMaterial& from = records->Materials[i];
        ZuMaterial& to = Materials[i];
        to.Name = from.Name;
        to.BaseColor = from.BaseColor;
        to.BaseColorTex = LoadColorMap(folder, from.BaseColorTexture);
        to.Metallic = from.Metallic;
        to.Roughness = from.Roughness;
        to.MetallicRoughnessTex = LoadColorMap(folder, from.MetallicRoughnessTexture);
        to.Emissive = from.Emissive;
        to.EmissiveTex = LoadColorMap(folder, from.EmissiveTexture);
        // No shader samples the normal map, so a failed one stays an empty texture.
        to.NormalTex = LoadImage(folder, from.NormalTexture);
        if (!to.NormalTex) to.NormalTex = std::make_shared<ZuTexture>();
    }

    Nodes.resize(records->Nodes.size());
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        const ZuGLTFNode& from = *records->Nodes[i];
        ZuModelNode& to = Nodes[i];
        to.Name = from.Name;
        to.Transform = from.LocalTransform;
        to.Index = static_cast<int>(i);
        if (from.HasMesh) {
            to.Mesh = std::make_shared<ZuMesh>();
            to.Mesh->Create(from.Vertices, from.Faces, from.Subsets);
        }
    }

    RootNodes.reserve(records->RootNodes.size());
    for (const std::shared_ptr<ZuGLTFNode>& root : records->RootNodes) RootNodes.push_back(Nodes[root->Index]);
    return true;
}

void ZuModel::Release()
{
    Materials.clear();
    Nodes.clear();
    RootNodes.clear();
}

std::string ZuGetDirFromPath(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

/*
 * The tests write small glTF or GLB models with their pictures to disk, load them through
 * ZuModel::Load and compare the resulting Materials, Nodes and RootNodes with what was written.
 * GltfBuilder hands back the index of each image, mesh or node it adds, and those indices link the
 * parts of a file before it is written. Loading creates textures, so the fixture starts a GPU
 * session first and a test stops if that fails. Fallback textures are recognised by pointer,
 * against the one white texture held by ZuDirect3D. The folder-splitting function is tested on its
 * own, without a device.
 */
#include "framework/ZuModel.h"

#include "framework/ZuDirect3D.h"
#include "tests/support/GltfTestFiles.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using gltftest::GltfBuilder;
using nlohmann::json;

namespace {

// Flat x, y, z triples for the corners (0, 0, 0), (1, 0, 0) and (0, 1, 0); an index list of three
// then makes exactly one face.
const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Each test gets its own folder, since tests run side by side.
std::string TestFolder()
{
    // The "x" stands in for a file name and is cut off again below, which leaves the folder with
    // its trailing slash. Tests can therefore append a name directly, as in folder + "base.png".
    const std::string folder =
        gltftest::TestPath(std::string("model/") + testing::UnitTest::GetInstance()->current_test_info()->name() + "/x");
    return folder.substr(0, folder.size() - 1);
}

// The session is a fixture member while each ZuModel is local to a test body, so the models and
// their textures are destroyed before the session ends.
class ZuModelTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test touches the device
    // singleton without a running device.
    void SetUp() override { ASSERT_TRUE(gpu.Started()); }

    // Returns the shared pointer itself, so comparing with it asks whether a material holds this
    // very object, not merely a texture that looks white.
    const std::shared_ptr<ZuTexture>& White() const { return ZuDirect3D::GetInstance().WhiteTexture; }

    GpuSession gpu;
    // Initialised while the fixture is constructed, when GoogleTest already has a current test to
    // take the name from.
    const std::string folder = TestFolder();
};

} // namespace

TEST(ZuGetDirFromPath, KeepsEverythingUpToTheLastSeparatorOfEitherKind)
{
    // The separator stays in the result so that a file name can be appended to it. A path without
    // one gives an empty string, and a path ending in one comes back whole.
    const std::pair<const char*, const char*> cases[] = {
        {"Data/Box/box.gltf", "Data/Box/"}, {"a\\b/c.gltf", "a\\b/"}, {"a/b\\c.gltf", "a/b\\"},
        {"box.gltf", ""}, {"", ""}, {"Data/", "Data/"}, {"\\", "\\"},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(ZuGetDirFromPath(path), folder) << path;
}

TEST_F(ZuModelTest, MaterialsLoadTheirImagesFromTheModelsFolder)
{
    // The pictures differ in width, 2 against 3 pixels, so the width checks below show which one
    // reached which slot.
    gltftest::WritePng(folder + "base.png", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    gltftest::WritePng(folder + "Box With Spaces.png", 3, 1, std::vector<std::uint8_t>(12, 200));
    GltfBuilder b;
    const int base = b.AddImageTexture("base.png");
    const int spaced = b.AddImageTexture("Box%20With%20Spaces.png");
    // Nothing writes this picture. Two slots of the first material use it, because a colour map
    // and a normal map fall back differently.
    const int missing = b.AddImageTexture("missing.png");
    b.AddMaterial({{"name", "painted"},
                   {"emissiveFactor", {0.5, 0.25, 0}},
                   {"pbrMetallicRoughness",
                    {{"baseColorFactor", {0.5, 0.5, 1, 1}},
                     {"baseColorTexture", {{"index", base}}},
                     {"metallicFactor", 0.25},
                     {"roughnessFactor", 0.75},
                     {"metallicRoughnessTexture", {{"index", missing}}}}},
                   {"emissiveTexture", {{"index", spaced}}},
                   {"normalTexture", {{"index", missing}}}});
    // This material names no emissive or metallic-roughness texture, which covers a slot left out,
    // beside the slot above whose picture is missing.
    b.AddMaterial({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", base}}}}},
                   {"normalTexture", {{"index", base}}}});
    b.WriteGltf(folder + "model.gltf");

    ZuModel model;
    ASSERT_TRUE(model.Load(folder + "model.gltf"));
    ASSERT_EQ(model.Materials.size(), 2u);
    const ZuMaterial& painted = model.Materials[0];
    EXPECT_EQ(painted.Name, "painted");
    EXPECT_EQ(painted.BaseColor, DirectX::SimpleMath::Vector4(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(painted.Metallic, 0.25f);
    EXPECT_EQ(painted.Roughness, 0.75f);
    EXPECT_EQ(painted.Emissive, DirectX::SimpleMath::Vector3(0.5f, 0.25f, 0));
    ASSERT_NE(painted.BaseColorTex, nullptr);
    EXPECT_NE(painted.BaseColorTex, White());
    EXPECT_NE(painted.BaseColorTex->SRV, nullptr);
    EXPECT_EQ(painted.BaseColorTex->FilePath, folder + "base.png");
    EXPECT_EQ(painted.BaseColorTex->Desc.Width, 2u);
    // The URI is percent-decoded into the file's own name.
    EXPECT_EQ(painted.EmissiveTex->FilePath, folder + "Box With Spaces.png");
    EXPECT_EQ(painted.EmissiveTex->Desc.Width, 3u);
    // A missing colour map falls back to the shared white texture, a normal map
    // to an empty texture of its own.
    EXPECT_EQ(painted.MetallicRoughnessTex, White());
    ASSERT_NE(painted.NormalTex, nullptr);
    EXPECT_NE(painted.NormalTex, White());
    // The texture object exists but has no shader resource view, so code that uses a normal map
    // has to check SRV and not only the pointer.
    EXPECT_EQ(painted.NormalTex->SRV, nullptr);

    // Each material loads its own texture objects, even of one image.
    const ZuMaterial& second = model.Materials[1];
    EXPECT_NE(second.BaseColorTex, painted.BaseColorTex);
    EXPECT_EQ(second.BaseColorTex->FilePath, folder + "base.png");
    EXPECT_EQ(second.NormalTex->FilePath, folder + "base.png");
    EXPECT_EQ(second.MetallicRoughnessTex, White());
    EXPECT_EQ(second.EmissiveTex, White());
}

TEST_F(ZuModelTest, EmbeddedImagesDrawWhite)
{
    // The bytes are a valid one-pixel red PNG, so the white expected below comes from how the
    // picture is stored and not from damaged data.
    const std::vector<std::uint8_t> png = gltftest::PngBytes(1, 1, {255, 0, 0, 255});
    GltfBuilder b;
    b.Json["images"] = json::array({{{"bufferView", b.AddBufferView(png.data(), png.size())}, {"mimeType", "image/png"}},
                                    {{"uri", "data:image/png;base64," + gltftest::Base64(png)}}});
    // A material's index picks a texture and the texture's source picks an image: texture 0 leads
    // to the picture in the buffer view, texture 1 to the data URI.
    b.Json["textures"] = json::array({{{"source", 0}}, {{"source", 1}}});
    b.AddMaterial({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}, {"emissiveTexture", {{"index", 1}}}});
    b.WriteGlb(folder + "packed.glb");

    ZuModel model;
    ASSERT_TRUE(model.Load(folder + "packed.glb"));
    ASSERT_EQ(model.Materials.size(), 1u);
    EXPECT_EQ(model.Materials[0].BaseColorTex, White());
    EXPECT_EQ(model.Materials[0].EmissiveTex, White());
}

// A picture cut short on disk (a copy stopped half-way) costs the model only
// that picture: the geometry loads and the material draws white.
TEST_F(ZuModelTest, ACutShortPictureBesideTheModelDrawsWhiteAndKeepsTheGeometry)
{
    // 4 by 4 pixels of four bytes each make the 64 bytes.
    const std::vector<std::uint8_t> png = gltftest::PngBytes(4, 4, std::vector<std::uint8_t>(64, 200));
    gltftest::WriteFile(folder + "cut.png", png.data(), png.size() / 2);
    // An intact picture in the same material shows that the failure of one slot does not spread to
    // the next.
    gltftest::WritePng(folder + "whole.png", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    GltfBuilder b;
    b.AddMaterial({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", b.AddImageTexture("cut.png")}}}}},
                   {"emissiveTexture", {{"index", b.AddImageTexture("whole.png")}}}});
    b.AddScene({b.AddNode({{"mesh", b.AddTriangleMesh(kTriangle, {0, 1, 2})}})});
    b.WriteGltf(folder + "model.gltf");

    ZuModel model;
    ASSERT_TRUE(model.Load(folder + "model.gltf"));
    ASSERT_EQ(model.Nodes.size(), 1u);
    ASSERT_NE(model.Nodes[0].Mesh, nullptr);
    EXPECT_EQ(model.Nodes[0].Mesh->Faces.size(), 1u);
    ASSERT_EQ(model.Materials.size(), 1u);
    EXPECT_EQ(model.Materials[0].BaseColorTex, White());
    ASSERT_NE(model.Materials[0].EmissiveTex, White());
    EXPECT_EQ(model.Materials[0].EmissiveTex->Desc.Width, 2u);
}

TEST_F(ZuModelTest, AFileWithoutMaterialsGetsGltfsDefaults)
{
    GltfBuilder b;
    // No material is added, yet the loaded model is expected to hold one, so that the mesh has
    // something to be drawn with.
    b.AddScene({b.AddNode({{"mesh", b.AddTriangleMesh(kTriangle, {0, 1, 2})}})});
    b.WriteGltf(folder + "plain.gltf");

    ZuModel model;
    ASSERT_TRUE(model.Load(folder + "plain.gltf"));
    ASSERT_EQ(model.Materials.size(), 1u);
    const ZuMaterial& m = model.Materials[0];
    EXPECT_EQ(m.BaseColor, DirectX::SimpleMath::Vector4(1, 1, 1, 1));
    EXPECT_EQ(m.Metallic, 1.0f);  // the file's default, not the constructor's 0
    EXPECT_EQ(m.Roughness, 1.0f);
    EXPECT_EQ(m.BaseColorTex, White());
    EXPECT_EQ(m.MetallicRoughnessTex, White());
    EXPECT_EQ(m.EmissiveTex, White());
    // A bare ZuMaterial starts at 0, which proves that the 1 above was set by the load.
    EXPECT_EQ(ZuMaterial().Metallic, 0.0f);
    EXPECT_EQ(ZuMaterial().BaseColorTex, White());
}

TEST_F(ZuModelTest, NodesKeepTheirOwnTransformAndMesh)
{
    GltfBuilder b;
    // All corners lie at z = 1, so that the change of sign on z shows in the loaded positions.
    const int mesh = b.AddTriangleMesh({0, 0, 1, 1, 0, 1, 0, 1, 1}, {0, 1, 2});
    // Mode 1 is a line primitive in glTF.
    const int empty = b.AddMesh({json{{"attributes", json::object()}, {"mode", 1}}});
    b.AddNode({{"name", "parent"}, {"translation", {0, 5, 0}}, {"children", {1}}});
    b.AddNode({{"name", "child"}, {"mesh", mesh}});
    b.AddNode({{"mesh", empty}});
    b.AddNode({{"mesh", 9}});  // past the mesh table
    // Only nodes 0, 2 and 3 are roots; node 1 is reached as a child of node 0, yet Nodes holds all
    // four at their file indices.
    b.AddScene({0, 2, 3});
    b.WriteGltf(folder + "nested.gltf");

    ZuModel model;
    ASSERT_TRUE(model.Load(folder + "nested.gltf"));
    ASSERT_EQ(model.Nodes.size(), 4u);
    EXPECT_EQ(model.Nodes[0].Name, "parent");
    EXPECT_EQ(model.Nodes[0].Index, 0);
    EXPECT_EQ(model.Nodes[0].Mesh, nullptr);
    // Translation sits in the fourth row of these matrices, so _42 is the y offset.
    EXPECT_EQ(model.Nodes[0].Transform._42, 5.0f);
    // The meshed child is placed by its own transform alone, without the parent's lift.
    const ZuModelNode& child = model.Nodes[1];
    EXPECT_EQ(child.Index, 1);
    EXPECT_EQ(child.Transform, DirectX::SimpleMath::Matrix());
    ASSERT_NE(child.Mesh, nullptr);
    ASSERT_EQ(child.Mesh->Positions.size(), 3u);
    // Loading mirrors z: corner 1 goes from (1, 0, 1) to (1, 0, -1).
    EXPECT_EQ(child.Mesh->Positions[1], DirectX::SimpleMath::Vector3(1, 0, -1));
    ASSERT_EQ(child.Mesh->Faces.size(), 1u);
    // Mirroring one axis reverses a triangle's winding, and exchanging two corners restores it.
    // The middle index, 1 in the file, is therefore 2 here.
    EXPECT_EQ(child.Mesh->Faces[0].Idx[1], 2u);
    ASSERT_EQ(child.Mesh->Subsets.size(), 1u);
    // A mesh without triangle primitives, or one the file does not have, still
    // gets a mesh, with nothing to draw.
    for (int i : {2, 3}) {
        ASSERT_NE(model.Nodes[i].Mesh, nullptr) << i;
        EXPECT_TRUE(model.Nodes[i].Mesh->Subsets.empty()) << i;
        EXPECT_TRUE(model.Nodes[i].Mesh->Faces.empty()) << i;
    }
}

TEST_F(ZuModelTest, RootCopiesShareTheirMeshes)
{
    GltfBuilder b;
    const int mesh = b.AddTriangleMesh(kTriangle, {0, 1, 2});
    b.AddNode({{"name", "unused"}});
    b.AddNode({{"name", "left"}, {"mesh", mesh}, {"translation", {-1, 0, 0}}});
    b.AddNode({{"name", "right"}, {"mesh", b.AddTriangleMesh(kTriangle, {2, 1, 0})}});
    // The roots are listed out of node order and leave out node 0, so RootNodes must follow the
    // scene's list and not the node table.
    b.AddScene({2, 1});
    b.WriteGltf(folder + "roots.gltf");

    ZuModel model;
    ASSERT_TRUE(model.Load(folder + "roots.gltf"));
    ASSERT_EQ(model.RootNodes.size(), 2u);
    EXPECT_EQ(model.RootNodes[0].Name, "right");
    // Index still refers to the node table, although this copy stands at position 0.
    EXPECT_EQ(model.RootNodes[0].Index, 2);
    EXPECT_EQ(model.RootNodes[0].Mesh, model.Nodes[2].Mesh);
    EXPECT_EQ(model.RootNodes[1].Mesh, model.Nodes[1].Mesh);
    EXPECT_EQ(model.RootNodes[1].Transform, model.Nodes[1].Transform);
    // The two meshes are distinct objects, so the equalities above really tell the nodes apart.
    EXPECT_NE(model.Nodes[1].Mesh, model.Nodes[2].Mesh);
}

TEST_F(ZuModelTest, AFileThatCannotBeParsedLeavesTheModelEmpty)
{
    GltfBuilder b;
    b.AddScene({b.AddNode({{"mesh", b.AddTriangleMesh(kTriangle, {0, 1, 2})}})});
    b.WriteGltf(folder + "good.gltf");
    ZuModel model;
    ASSERT_TRUE(model.Load(folder + "good.gltf"));
    // Makes sure there is something to lose, so that the empty lists below are the work of the
    // second load.
    ASSERT_FALSE(model.Nodes.empty());

    // Loading again replaces everything, a failure included.
    EXPECT_FALSE(model.Load(folder + "missing.gltf"));
    EXPECT_TRUE(model.Nodes.empty());
    EXPECT_TRUE(model.RootNodes.empty());
    EXPECT_TRUE(model.Materials.empty());
}

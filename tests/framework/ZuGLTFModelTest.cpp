/*
 * Runs ZuLoadGLTFModel on small glTF files and compares the materials, nodes and meshes it
 * returns. A test describes its scene with a GltfBuilder or raw JSON, writes it to a test path,
 * and loads it through Load or LoadPrinting, the latter also handing back what the loader printed.
 * Expected values reflect the change of handedness: z is negated in positions, normals and
 * transforms, and triangles are wound the other way. Broken references inside a file are expected
 * to be dropped or defaulted, while a file the parser rejects gives a null model.
 */
#include "framework/ZuGLTFModel.h"

#include "tests/support/GltfTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using gltftest::GltfBuilder;
using gltftest::TestPath;
using nlohmann::json;

namespace {

// Three corners as x, y, z in the plane z = 0, so the mirroring in z does not show in tests that
// are about something else.
const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Loads `path`, returning the records and what the loader printed.
std::shared_ptr<ZuGLTFModel> LoadPrinting(const std::string& path, std::string& printed)
{
    testing::internal::CaptureStdout();
    std::shared_ptr<ZuGLTFModel> model = ZuLoadGLTFModel(path);
    // Moves text still held in the stdio buffer into the capture before it is collected.
    std::fflush(stdout);
    printed = testing::internal::GetCapturedStdout();
    return model;
}

// Writes the file under the running test's own name, since tests run side by side.
std::shared_ptr<ZuGLTFModel> Load(const GltfBuilder& b)
{
    // One name per test also means that a second Load in the same test would overwrite the first
    // file.
    const std::string path =
        TestPath(std::string("gltf/") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".gltf");
    b.WriteGltf(path);
    std::string printed;
    return LoadPrinting(path, printed);
}

// `rows` holds 16 values row by row, with translation in elements 12 to 14 as for row vectors. The
// tolerance absorbs the rounding of rotations given as 0.7071068.
void ExpectMatrix(const DirectX::SimpleMath::Matrix& m, const std::vector<float>& rows)
{
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m.m[k / 4][k % 4], rows[k], 1e-6f) << "element " << k;
}

// Taking the array by reference lets only arrays of exactly three floats through, and the result
// can be compared as a whole.
DirectX::SimpleMath::Vector3 V3(const float (&a)[3])
{
    return {a[0], a[1], a[2]};
}

DirectX::SimpleMath::Vector2 V2(const float (&a)[2])
{
    return {a[0], a[1]};
}

// Packs red into the lowest byte and alpha into the highest, so (255, 128, 0, 64) gives
// 0x400080FF. Arguments must lie in 0 to 255, or they spill into the next channel.
std::uint32_t Rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

} // namespace

TEST(ZuLoadGLTFModel, ChoosesTheParserByTheExactExtension)
{
    GltfBuilder b;
    // Each inner call returns the index the outer one refers to: mesh, then node, then scene. The
    // same scene is then taken in both encodings, so only the name and the content type differ
    // between cases.
    b.AddScene({b.AddNode({{"mesh", b.AddTriangleMesh(kTriangle, {0, 1, 2})}})});
    const std::vector<std::uint8_t> glb = b.GlbBytes();
    const std::string text = b.GltfText();
    struct Case {
        const char* name;
        bool binaryContent;
        const char* printed;
        bool loads;
    };
    // The name alone decides, without a look at the content: binary data under ".GLB" goes to the
    // text parser and fails, as does text under ".glb" in the binary one.
    const Case cases[] = {
        {"bin.glb", true, "Reading binary glTF\n", true},
        {"upper.GLB", true, "Reading ASCII glTF\n", false},
        {"noextension", false, "Reading ASCII glTF\n", true},
        {"text.gltf", false, "Reading ASCII glTF\n", true},
        {"dot.glb/inside", false, "Reading ASCII glTF\n", true},  // the last '.' of the whole path
        {"text.glb", false, "Reading binary glTF\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TestPath(std::string("gltf/ext/") + c.name);
        if (c.binaryContent) gltftest::WriteFile(path, glb.data(), glb.size());
        else gltftest::WriteFile(path, text);
        std::string printed;
        const std::shared_ptr<ZuGLTFModel> model = LoadPrinting(path, printed);
        EXPECT_EQ(model != nullptr, c.loads);
        // rfind with position 0 can match only at the start, so this is a "starts with" check.
        EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
        if (c.loads) {
            // The whole output must be that one line, so a successful load prints no warning here.
            EXPECT_EQ(printed, c.printed);
            ASSERT_EQ(model->Nodes.size(), 1u);
            EXPECT_EQ(model->Nodes[0]->Faces.size(), 1u);
        } else {
            EXPECT_NE(printed.find("\nErr: "), std::string::npos) << printed;
            // 21 is the length of "Failed to parse glTF\n", so this compares the very end of the
            // output.
            EXPECT_EQ(printed.substr(printed.size() - 21), "Failed to parse glTF\n");
        }
    }
}

TEST(ZuLoadGLTFModel, ReportsParserFailuresAndWarnings)
{
    std::string printed;
    EXPECT_EQ(LoadPrinting(TestPath("gltf/missing.gltf"), printed), nullptr);
    EXPECT_EQ(printed.rfind("Reading ASCII glTF\nErr: Failed to read file: ", 0), 0u) << printed;
    EXPECT_EQ(printed.substr(printed.size() - 21), "Failed to parse glTF\n");

    // A file without its asset version fails the version requirement.
    const std::string noVersion = TestPath("gltf/noversion.gltf");
    gltftest::WriteFile(noVersion, R"({"asset": {}, "nodes": [{}]})");
    EXPECT_EQ(LoadPrinting(noVersion, printed), nullptr);

    // An image the parser cannot find is only a warning: the model still loads.
    GltfBuilder b;
    // "gone.png" is never written to disk. The warning must name it, and the material must still
    // carry the name.
    b.AddMaterial({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", b.AddImageTexture("gone.png")}}}}}});
    const std::string path = TestPath("gltf/warn.gltf");
    b.WriteGltf(path);
    const std::shared_ptr<ZuGLTFModel> model = LoadPrinting(path, printed);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(printed.rfind("Reading ASCII glTF\nWarn: ", 0), 0u) << printed;
    EXPECT_NE(printed.find("gone.png"), std::string::npos);
    EXPECT_EQ(printed.find("Failed to parse glTF"), std::string::npos);
    EXPECT_EQ(model->Materials[0].BaseColorTexture, "gone.png");
}

TEST(ZuLoadGLTFModel, CopiesMaterialsWithTheirImageNames)
{
    GltfBuilder b;
    // These five calls fill texture slots 0 to 4, so the two entries pushed by hand below become 5
    // and 6.
    const int base = b.AddImageTexture("Box%20With%20Spaces.png");
    const int rough = b.AddImageTexture("mr.png");
    const int glow = b.AddImageTexture("glow.png");
    const int bump = b.AddImageTexture("n.png");
    const int dark = b.AddImageTexture("ao.png");
    b.Json["textures"].push_back({{"source", 42}});     // image outside the table
    b.Json["textures"].push_back(json::object());       // no image at all
    b.AddMaterial({{"name", "full"},
                   {"alphaMode", "MASK"},
                   {"alphaCutoff", 0.25},
                   {"doubleSided", true},
                   {"emissiveFactor", {0.5, 0.25, 1}},
                   {"pbrMetallicRoughness",
                    {{"baseColorFactor", {0.1, 0.2, 0.3, 0.4}},
                     {"baseColorTexture", {{"index", base}}},
                     {"metallicFactor", 0.75},
                     {"roughnessFactor", 0.125},
                     {"metallicRoughnessTexture", {{"index", rough}}}}},
                   {"emissiveTexture", {{"index", glow}}},
                   {"normalTexture", {{"index", bump}}},
                   {"occlusionTexture", {{"index", dark}}}});
    // Covers three ways a texture reference can lead nowhere: texture 5 names a missing image,
    // texture 6 names none, and 99 is outside the texture table. Each must end as an empty name
    // rather than fail the load.
    b.AddMaterial({{"pbrMetallicRoughness",
                    {{"baseColorFactor", {0.5, 0.5, 0.5}},  // three values: the default stays
                     {"baseColorTexture", {{"index", 5}}},
                     {"metallicRoughnessTexture", {{"index", 6}}}}},
                   {"emissiveTexture", {{"index", 99}}}});
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Materials.size(), 2u);

    const ZuGLTFMaterial& full = model->Materials[0];
    EXPECT_EQ(full.Name, "full");
    EXPECT_EQ(full.AlphaMode, "MASK");
    EXPECT_EQ(full.AlphaCutoff, 0.25f);
    EXPECT_TRUE(full.DoubleSided);
    EXPECT_EQ(full.BaseColorTexture, "Box%20With%20Spaces.png");  // the URI as written
    // Exact comparison works because the JSON number 0.1, narrowed from double to float, is the
    // same value as 0.1f.
    EXPECT_EQ(full.BaseColor, DirectX::SimpleMath::Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(full.MetallicRoughnessTexture, "mr.png");
    EXPECT_EQ(full.Metallic, 0.75f);
    EXPECT_EQ(full.Roughness, 0.125f);
    EXPECT_EQ(full.EmissiveTexture, "glow.png");
    EXPECT_EQ(full.Emissive, DirectX::SimpleMath::Vector3(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(full.NormalTexture, "n.png");
    EXPECT_EQ(full.OcclusionTexture, "ao.png");

    // What the file leaves out, or gives in an unusable form, must come out as the default.
    const ZuGLTFMaterial& sparse = model->Materials[1];
    EXPECT_EQ(sparse.BaseColor, DirectX::SimpleMath::Vector4(1, 1, 1, 1));
    EXPECT_EQ(sparse.BaseColorTexture, "");
    EXPECT_EQ(sparse.MetallicRoughnessTexture, "");
    EXPECT_EQ(sparse.EmissiveTexture, "");
    EXPECT_EQ(sparse.AlphaMode, "OPAQUE");
    EXPECT_EQ(sparse.Metallic, 1.0f);
}

TEST(ZuLoadGLTFModel, EmbeddedImagesHaveNoName)
{
    // A real 1x1 PNG, so the parser has a valid image to decode in both embedded forms.
    const std::vector<std::uint8_t> png = gltftest::PngBytes(1, 1, {255, 0, 0, 255});
    GltfBuilder b;
    // One image lives in a buffer view and the other in a data URI. Neither has a file to name,
    // and the data URI must not turn up as a texture name.
    b.Json["images"] = json::array({{{"bufferView", b.AddBufferView(png.data(), png.size())}, {"mimeType", "image/png"}},
                                    {{"uri", "data:image/png;base64," + gltftest::Base64(png)}}});
    b.Json["textures"] = json::array({{{"source", 0}}, {{"source", 1}}});
    b.AddMaterial({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}},
                   {"emissiveTexture", {{"index", 1}}}});
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Materials[0].BaseColorTexture, "");
    EXPECT_EQ(model->Materials[0].EmissiveTexture, "");
}

TEST(ZuLoadGLTFModel, AFileWithoutMaterialsGetsOneDefaultMaterial)
{
    GltfBuilder b;
    // The last argument is the material index. The file has no material table, so both 0 and 3 are
    // out of range as written.
    b.AddMesh({b.TrianglePrimitive(kTriangle, {0, 1, 2}), b.TrianglePrimitive(kTriangle, {0, 1, 2}, 0),
               b.TrianglePrimitive(kTriangle, {0, 1, 2}, 3)});
    b.AddScene({b.AddNode({{"mesh", 0}})});
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Materials.size(), 1u);
    const ZuGLTFMaterial& m = model->Materials[0];
    EXPECT_EQ(m.Name, "");
    EXPECT_EQ(m.AlphaMode, "OPAQUE");
    EXPECT_EQ(m.AlphaCutoff, 0.5f);
    EXPECT_FALSE(m.DoubleSided);
    EXPECT_EQ(m.BaseColor, DirectX::SimpleMath::Vector4(1, 1, 1, 1));
    EXPECT_EQ(m.Metallic, 1.0f);
    EXPECT_EQ(m.Roughness, 1.0f);
    EXPECT_EQ(m.Emissive, DirectX::SimpleMath::Vector3(0, 0, 0));
    // The joined string is empty only if all five names are.
    EXPECT_EQ(m.BaseColorTexture + m.MetallicRoughnessTexture + m.EmissiveTexture + m.NormalTexture +
                  m.OcclusionTexture,
              "");
    // No material, material 0 and a material past the table all draw with 0.
    ASSERT_EQ(model->Nodes[0]->Subsets.size(), 3u);
    for (const ZuMeshSubset& s : model->Nodes[0]->Subsets) EXPECT_EQ(s.MaterialNo, 0u);
}

TEST(ZuLoadGLTFModel, LocalTransformsAreMirroredInZ)
{
    // Mirroring flips the sign of matrix entries that link z with another axis and of the z
    // translation; the scale along z keeps its sign.
    GltfBuilder b;
    b.AddNode({{"name", "moved"}, {"translation", {1, 2, 3}}});
    b.AddNode({{"rotation", {0, 0.7071068, 0, 0.7071068}}});
    b.AddNode({{"scale", {2, 3, 4}}, {"translation", {0, 0, 1}}});
    // Column-major: translation (5, 6, 7) in the last four values.
    b.AddNode({{"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}}});
    b.AddNode({{"translation", {1, 2}}, {"rotation", {0, 0, 1}}});  // too short: absent
    b.AddNode({{"rotation", {0, 0.5, 0, 0.5}}});                    // not of unit length
    b.AddNode({{"scale", {2, 1, 1}}, {"rotation", {0, 0.7071068, 0, 0.7071068}}});
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Nodes.size(), 7u);
    EXPECT_EQ(model->Nodes[0]->Name, "moved");
    EXPECT_EQ(model->Nodes[3]->Index, 3);
    ExpectMatrix(model->Nodes[0]->LocalTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, -3, 1});
    // A quarter turn about y takes x to -z in glTF. Mirrored, the first row, which is the image of
    // x, becomes (0, 0, 1), and the third turns from (1, 0, 0) to (-1, 0, 0).
    ExpectMatrix(model->Nodes[1]->LocalTransform, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1});
    // The translation is applied after the scale: z moves by 1, not by 4, and is then negated.
    ExpectMatrix(model->Nodes[2]->LocalTransform, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, -1, 1});
    ExpectMatrix(model->Nodes[3]->LocalTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, -7, 1});
    // Two numbers for a translation and three for a rotation are ignored, which leaves the
    // identity.
    ExpectMatrix(model->Nodes[4]->LocalTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // The quaternion is used as stored: half of it is no quarter turn.
    ExpectMatrix(model->Nodes[5]->LocalTransform, {0.5f, 0, 0.5f, 0, 0, 1, 0, 0, -0.5f, 0, 0.5f, 0, 0, 0, 0, 1});
    // Scaled first, then turned: the stretched x axis ends on z.
    ExpectMatrix(model->Nodes[6]->LocalTransform, {0, 0, 2, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1});
    // No scene: nothing is walked.
    EXPECT_TRUE(model->RootNodes.empty());
    // World transforms are filled in by the walk from the scene roots, so without a scene they
    // stay the identity even where the local transform is set.
    ExpectMatrix(model->Nodes[0]->WorldTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST(ZuLoadGLTFModel, WorldTransformsFollowTheFirstScene)
{
    GltfBuilder b;
    b.AddNode({{"translation", {0, 5, 0}}, {"children", {1}}});
    b.AddNode({{"translation", {1, 0, 0}}, {"children", {2}}});
    b.AddNode({{"translation", {0, 0, 2}}});
    b.AddNode({{"translation", {7, 7, 7}}});  // in no scene walk
    b.AddNode({{"translation", {3, 0, 0}}});
    // Root 17 must be dropped without leaving an empty entry: RootNodes ends up with two elements.
    b.AddScene({0, 4, 17});  // 17 lies outside the node table
    b.AddScene({3});         // only the first scene counts
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->RootNodes.size(), 2u);
    EXPECT_EQ(model->RootNodes[0], model->Nodes[0]);
    EXPECT_EQ(model->RootNodes[1], model->Nodes[4]);
    ASSERT_EQ(model->Nodes[0]->Children.size(), 1u);
    EXPECT_EQ(model->Nodes[0]->Children[0], model->Nodes[1]);
    ExpectMatrix(model->Nodes[1]->WorldTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 5, 0, 1});
    // The translations add up along the chain 0, 1, 2: (0, 5, 0) + (1, 0, 0) + (0, 0, -2) = (1, 5,
    // -2).
    ExpectMatrix(model->Nodes[2]->WorldTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 5, -2, 1});
    ExpectMatrix(model->Nodes[4]->WorldTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1});
    // Node 3 belongs only to the second scene, so it keeps an identity world transform while its
    // local one is loaded as usual.
    ExpectMatrix(model->Nodes[3]->WorldTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    ExpectMatrix(model->Nodes[3]->LocalTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 7, -7, 1});
}

TEST(ZuLoadGLTFModel, ANodeGraphThatIsNoTreeStillEnds)
{
    // A node may end up as the child of one parent at most, and never below itself. Otherwise the
    // walk over the children would not end, and nodes that own each other would not be freed.
    GltfBuilder b;
    b.AddNode({{"children", {1, 0, 99}}, {"translation", {1, 0, 0}}});  // itself, and outside the table
    b.AddNode({{"children", {0, 2}}, {"translation", {0, 1, 0}}});      // its own parent: a cycle
    b.AddNode({{"children", {1}}});
    b.AddNode({{"children", {2}}});  // 2 already has a parent
    // The roots are walked in the order listed, and a later walk overwrites an earlier one. Nodes
    // 1 and 2 first get (1, 1, 0) below node 0; node 2 is then redone as a root, and the walk from
    // node 1 finally sets both to (0, 1, 0).
    b.AddScene({0, 2, 1});
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Nodes[0]->Children.size(), 1u);
    EXPECT_EQ(model->Nodes[0]->Children[0], model->Nodes[1]);
    ASSERT_EQ(model->Nodes[1]->Children.size(), 1u);
    EXPECT_EQ(model->Nodes[1]->Children[0], model->Nodes[2]);
    // Node 2 asked for node 1, which node 0 had already taken.
    EXPECT_TRUE(model->Nodes[2]->Children.empty());
    EXPECT_TRUE(model->Nodes[3]->Children.empty());
    // Node 1 was reached last as a root of its own.
    ExpectMatrix(model->Nodes[1]->WorldTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1});
    ExpectMatrix(model->Nodes[2]->WorldTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1});
}

TEST(ZuLoadGLTFModel, ADeepChainOfNodesLoadsAndFreesWithoutExhaustingTheStack)
{
    // Each node the child of the next, the root listed last: the order in which
    // freeing the node table leaves the root holding the whole chain. Deep enough
    // to overflow the call stack of any build if freeing recursed per level.
    constexpr int kDepth = 200000;
    // Node 0 is the leaf. The JSON is put together as text, and node i lists i - 1 as its only
    // child, which makes the last node the root.
    std::string nodes = "{\"translation\":[0,1,0]}";
    for (int i = 1; i < kDepth; ++i) nodes += ",{\"children\":[" + std::to_string(i - 1) + "],\"translation\":[0,1,0]}";
    const std::string path = TestPath("gltf/deep-chain.gltf");
    gltftest::WriteFile(path, "{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[" +
                                  std::to_string(kDepth - 1) + "]}],\"nodes\":[" + nodes + "]}");
    std::string printed;
    std::shared_ptr<ZuGLTFModel> model = LoadPrinting(path, printed);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Nodes.size(), static_cast<std::size_t>(kDepth));
    ASSERT_EQ(model->RootNodes.size(), 1u);
    EXPECT_EQ(model->RootNodes[0]->Index, kDepth - 1);
    // Each level adds 1 to y, so the leaf sits at 200000. A float holds whole numbers of this size
    // exactly, so there is no rounding along the chain.
    EXPECT_EQ(model->Nodes[0]->WorldTransform._42, static_cast<float>(kDepth));

    // Another holder of a subtree keeps it whole when the rest goes.
    constexpr int kHeld = 10;
    // This extra reference covers node 10 and, through its children, nodes 9 down to 0.
    const std::shared_ptr<ZuGLTFNode> held = model->Nodes[kHeld];
    // Drops the last reference to the model, so the long chain is freed here, in the middle of the
    // test. Freeing must leave the children of a node alone when somebody else still holds it.
    model.reset();
    int depth = 1;
    for (const ZuGLTFNode* node = held.get(); !node->Children.empty(); node = node->Children[0].get()) ++depth;
    // 11 nodes are left: number 10 itself and the ten below it.
    EXPECT_EQ(depth, kHeld + 1);
}

TEST(ZuLoadGLTFModel, TrianglesSwapTheirSecondAndThirdIndex)
{
    GltfBuilder b;
    // Seven indices: two faces, the last index left over.
    b.AddScene({b.AddNode({{"mesh", b.AddTriangleMesh({0, 0, 1, 1, 0, 1, 0, 1, 1, 2, 2, 2},
                                                       {0, 1, 2, 3, 2, 1, 0})}})});
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    const ZuGLTFNode& node = *model->Nodes[0];
    EXPECT_TRUE(node.HasMesh);
    ASSERT_EQ(node.Faces.size(), 2u);
    // Negating z turns a triangle's winding around, and swapping two corners turns it back. (0, 1,
    // 2) becomes (0, 2, 1), and (3, 2, 1) becomes (3, 1, 2).
    EXPECT_EQ(node.Faces[0].Idx[0], 0u);
    EXPECT_EQ(node.Faces[0].Idx[1], 2u);
    EXPECT_EQ(node.Faces[0].Idx[2], 1u);
    EXPECT_EQ(node.Faces[1].Idx[0], 3u);
    EXPECT_EQ(node.Faces[1].Idx[1], 1u);
    EXPECT_EQ(node.Faces[1].Idx[2], 2u);
    ASSERT_EQ(node.Vertices.size(), 4u);
    // Vertices stay in file order with only z negated; the swap touches the indices alone.
    EXPECT_EQ(V3(node.Vertices[1].Pos), DirectX::SimpleMath::Vector3(1, 0, -1));
    EXPECT_EQ(V3(node.Vertices[3].Pos), DirectX::SimpleMath::Vector3(2, 2, -2));
    ASSERT_EQ(node.Subsets.size(), 1u);
    EXPECT_EQ(node.Subsets[0].FaceStart, 0u);
    EXPECT_EQ(node.Subsets[0].FaceCount, 2u);
}

TEST(ZuLoadGLTFModel, ReadsTheOtherAttributesAndKeepsDefaultsForMissingOnes)
{
    GltfBuilder b;
    // The four primitives of three vertices each land one after another: `full` in vertices 0 to
    // 2, `rgb` in 3 to 5, `bytes` in 6 to 8 and `bare` in 9 to 11.
    json full = b.TrianglePrimitive(kTriangle, {0, 1, 2});
    full["attributes"]["NORMAL"] = b.AddFloats({0, 0, 1, 0, 1, 0, 1, 0, 0}, "VEC3");
    full["attributes"]["TEXCOORD_0"] = b.AddFloats({0.5f, 0.25f, 1, 0, 0, 1}, "VEC2");
    full["attributes"]["COLOR_0"] = b.AddFloats({0.5f, 1.2f, -1, 1, 0, 0, 0, 1, 1, 1, 1, 0}, "VEC4");
    json rgb = b.TrianglePrimitive(kTriangle, {0, 1, 2});
    rgb["attributes"]["COLOR_0"] = b.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1}, "VEC3");
    // Normalised unsigned bytes, each element 4 bytes apart as glTF aligns them.
    json bytes = b.TrianglePrimitive(kTriangle, {0, 1, 2});
    // The 9s are padding. If the stride were ignored, they would be read as coordinates.
    const std::uint8_t uv8[] = {255, 0, 9, 9, 0, 255, 9, 9, 51, 102, 9, 9};
    bytes["attributes"]["TEXCOORD_0"] =
        b.AddAccessor(b.AddBufferView(uv8, sizeof uv8, 4), gltftest::UNSIGNED_BYTE, "VEC2", 3);
    const std::uint8_t rgba8[] = {255, 128, 0, 64, 1, 2, 3, 4, 5, 6, 7, 8};
    bytes["attributes"]["COLOR_0"] = b.AddRaw(rgba8, sizeof rgba8, gltftest::UNSIGNED_BYTE, "VEC4", 3);
    const json bare = b.TrianglePrimitive(kTriangle, {0, 1, 2});
    b.AddScene({b.AddNode({{"mesh", b.AddMesh({full, rgb, bytes, bare})}})});

    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    const std::vector<ZuMeshVertex>& v = model->Nodes[0]->Vertices;
    ASSERT_EQ(v.size(), 12u);
    using DirectX::SimpleMath::Vector2;
    using DirectX::SimpleMath::Vector3;
    // Normals are mirrored in z like positions.
    EXPECT_EQ(V3(v[0].Normal), Vector3(0, 0, -1));
    EXPECT_EQ(V3(v[2].Normal), Vector3(1, 0, 0));
    // Texture coordinates are taken over as stored, with no flip of v.
    EXPECT_EQ(V2(v[0].UV), Vector2(0.5f, 0.25f));
    EXPECT_EQ(V2(v[2].UV), Vector2(0, 1));
    // Channels are clamped to 0..1, scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so
    // 127, 1.2 gives 255, and -1 gives 0.
    EXPECT_EQ(v[0].Color, Rgba(127, 255, 0, 255));
    EXPECT_EQ(v[1].Color, Rgba(0, 0, 0, 255));
    EXPECT_EQ(v[2].Color, Rgba(255, 255, 255, 0));
    // A colour with three components gets full alpha.
    EXPECT_EQ(v[3].Color, Rgba(255, 0, 0, 255));
    EXPECT_EQ(v[5].Color, Rgba(0, 0, 255, 255));
    EXPECT_EQ(V2(v[6].UV), Vector2(1, 0));
    // The third element is (51, 102), and 51 / 255 = 0.2 and 102 / 255 = 0.4.
    EXPECT_EQ(V2(v[8].UV), Vector2(0.2f, 0.4f));
    EXPECT_EQ(v[6].Color, Rgba(255, 128, 0, 64));
    // Byte colours must come through unchanged. Small values such as 5 would show a loss of one
    // step, since fractions are cut off.
    EXPECT_EQ(v[8].Color, Rgba(5, 6, 7, 8));
    for (int i : {3, 9, 10, 11}) {
        EXPECT_EQ(V3(v[i].Normal), Vector3(0, 0, 0)) << i;
        EXPECT_EQ(V2(v[i].UV), Vector2(0, 0)) << i;
    }
    // A vertex without a colour is opaque white.
    EXPECT_EQ(v[9].Color, 0xFFFFFFFFu);
}

TEST(ZuLoadGLTFModel, SortsPrimitivesByMaterialAndMergesThem)
{
    GltfBuilder b;
    for (int i = 0; i < 3; ++i) b.AddMaterial({{"name", "m" + std::to_string(i)}});
    // All coordinates of a primitive share one value, so a single Pos[0] tells which primitive a
    // vertex came from.
    const std::vector<float> four(12, 2.0f), three(9, 1.0f), five(15, 2.5f);
    b.AddMesh({b.TrianglePrimitive(four, {0, 1, 2, 2, 3, 0}, 2), b.TrianglePrimitive(three, {0, 1, 2}, 1),
               b.TrianglePrimitive(five, {0, 1, 2, 1, 2, 3, 2, 3, 4}, 2)});
    b.AddScene({b.AddNode({{"mesh", 0}})});
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    const ZuGLTFNode& node = *model->Nodes[0];
    ASSERT_EQ(node.Subsets.size(), 3u);
    // Columns are material, first face and face count. The two primitives with material 2 share
    // the node's arrays but keep separate subsets, in file order.
    const std::uint32_t expected[3][3] = {{1, 0, 1}, {2, 1, 2}, {2, 3, 3}};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(node.Subsets[s].MaterialNo, expected[s][0]) << s;
        EXPECT_EQ(node.Subsets[s].FaceStart, expected[s][1]) << s;
        EXPECT_EQ(node.Subsets[s].FaceCount, expected[s][2]) << s;
    }
    ASSERT_EQ(node.Vertices.size(), 12u);
    // After sorting, the primitives contribute 3, 4 and 5 vertices, so they start at 0, 3 and 7.
    EXPECT_EQ(node.Vertices[0].Pos[0], 1.0f);   // the material-1 primitive first
    EXPECT_EQ(node.Vertices[3].Pos[0], 2.0f);
    EXPECT_EQ(node.Vertices[7].Pos[0], 2.5f);
    ASSERT_EQ(node.Faces.size(), 6u);
    // Swapping gives (0, 2, 1), and adding the 3 vertices already stored gives (3, 5, 4). Without
    // the offset, the face would use the first primitive's vertices.
    EXPECT_EQ(node.Faces[1].Idx[0], 3u);  // (0, 1, 2) of the second subset, offset by 3
    EXPECT_EQ(node.Faces[1].Idx[1], 5u);
    EXPECT_EQ(node.Faces[1].Idx[2], 4u);
    EXPECT_EQ(node.Faces[3].Idx[0], 7u);  // the third subset starts at vertex 7
}

TEST(ZuLoadGLTFModel, HonoursInterleavedVertexData)
{
    // Position, normal and texture coordinate of each vertex side by side.
    const float interleaved[] = {
        0, 0, 1, 0, 0, 1, 0.0f, 0.5f,
        1, 0, 1, 0, 1, 0, 1.0f, 0.5f,
        0, 1, 1, 1, 0, 0, 0.5f, 1.0f,
    };
    GltfBuilder b;
    // Eight floats per vertex make a stride of 32 bytes, with the normal at byte 12 and the
    // texture coordinate at byte 24.
    const int view = b.AddBufferView(interleaved, sizeof interleaved, 32);
    json primitive = {{"attributes",
                       {{"POSITION", b.AddAccessor(view, gltftest::FLOAT, "VEC3", 3)},
                        {"NORMAL", b.AddAccessor(view, gltftest::FLOAT, "VEC3", 3, 12)},
                        {"TEXCOORD_0", b.AddAccessor(view, gltftest::FLOAT, "VEC2", 3, 24)}}},
                      {"indices", b.AddIndices16({0, 1, 2})}};
    // Indices 4 bytes apart, the view ending with the last index itself.
    const std::uint16_t spaced[] = {0, 7, 2, 7, 1};
    json strided = primitive;
    strided["indices"] =
        b.AddAccessor(b.AddBufferView(spaced, sizeof spaced, 4), gltftest::UNSIGNED_SHORT, "SCALAR", 3);
    b.AddScene({b.AddNode({{"mesh", b.AddMesh({primitive, strided})}})});
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    const std::vector<ZuMeshVertex>& v = model->Nodes[0]->Vertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(V3(v[1].Pos), DirectX::SimpleMath::Vector3(1, 0, -1));
    EXPECT_EQ(V3(v[1].Normal), DirectX::SimpleMath::Vector3(0, 1, 0));
    EXPECT_EQ(V2(v[2].UV), DirectX::SimpleMath::Vector2(0.5f, 1.0f));
    const std::vector<ZuMeshFace>& faces = model->Nodes[0]->Faces;
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[1].Idx[0], 3u);  // (0, 2, 1) of the second primitive, swapped and offset by 3
    EXPECT_EQ(faces[1].Idx[1], 4u);
    EXPECT_EQ(faces[1].Idx[2], 5u);
}

TEST(ZuLoadGLTFModel, SkipsPrimitivesItCannotDrawSafely)
{
    GltfBuilder b;
    // Every rejected primitive below starts from a fresh copy of this drawable one and is spoiled
    // in one respect, so its rejection has a single cause.
    auto good = [&] { return b.TrianglePrimitive(kTriangle, {0, 1, 2}); };
    std::vector<json> skipped;
    json p = good();
    p["mode"] = 5;  // a strip
    skipped.push_back(p);
    p = good();
    p["attributes"].erase("POSITION");
    // Keeps the primitive supplied with vertex data, so only the missing positions can be the
    // reason to skip it.
    p["attributes"]["NORMAL"] = b.AddFloats(kTriangle, "VEC3");
    skipped.push_back(p);
    p = good();
    p.erase("indices");
    skipped.push_back(p);
    p = good();
    p["attributes"]["POSITION"] = 999;  // no such accessor
    skipped.push_back(p);
    p = good();
    p["attributes"]["POSITION"] = b.AddAccessor(-1, gltftest::FLOAT, "VEC3", 3);  // no buffer view
    skipped.push_back(p);
    p = good();
    // 24 bytes hold two positions of 12 bytes, while the accessor claims three.
    p["attributes"]["POSITION"] = b.AddAccessor(b.AddBufferView(kTriangle.data(), 24), gltftest::FLOAT, "VEC3", 3);
    skipped.push_back(p);  // three positions in 24 bytes
    p = good();
    p["attributes"]["POSITION"] = b.AddFloats({0, 0, 0, 1, 0, 0}, "VEC2");  // not a point
    skipped.push_back(p);
    p = b.TrianglePrimitive(kTriangle, {0, 1, 3});  // past the last vertex
    skipped.push_back(p);
    // The signed -1 must not pass the range check or wrap into a huge vertex number.
    const std::int16_t negative[] = {0, -1, 2};
    p = good();
    p["indices"] = b.AddRaw(negative, sizeof negative, gltftest::SHORT, "SCALAR", 3);
    skipped.push_back(p);
    p = good();
    const int shortView = b.AddBufferView(kTriangle.data(), 4);
    p["indices"] = b.AddAccessor(shortView, gltftest::UNSIGNED_INT, "SCALAR", 3);  // 12 bytes in 4
    skipped.push_back(p);

    // Short or unusable optional attributes leave the vertices at their defaults.
    json kept = good();
    // Two elements for three vertices. The attribute is ignored as a whole, so even the two
    // vertices that have a value keep the default.
    kept["attributes"]["NORMAL"] = b.AddFloats({0, 0, 1, 0, 0, 1}, "VEC3");
    kept["attributes"]["TEXCOORD_0"] = b.AddFloats({1, 1, 1, 1}, "VEC2");
    // Black, so that any use of these values would stand out against the default white.
    kept["attributes"]["COLOR_0"] = b.AddFloats({0, 0, 0, 0, 0, 0}, "VEC3");
    json wrong = good();
    // Here the count of three elements is right and only the element type is unusable.
    wrong["attributes"]["NORMAL"] = b.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC4");
    wrong["attributes"]["TEXCOORD_0"] = b.AddFloats({1, 1, 1, 1, 1, 1, 1, 1, 1}, "VEC3");
    wrong["attributes"]["COLOR_0"] = b.AddFloats({0, 0, 0, 0, 0, 0}, "VEC2");

    std::vector<json> all = skipped;
    all.push_back(kept);
    all.push_back(wrong);
    b.AddScene({b.AddNode({{"mesh", b.AddMesh(all)}})});
    b.AddNode({{"mesh", 7}});  // no such mesh: meshed, with nothing to draw
    const std::shared_ptr<ZuGLTFModel> model = Load(b);
    ASSERT_NE(model, nullptr);
    const ZuGLTFNode& node = *model->Nodes[0];
    // Only `kept` and `wrong` get through. A spoiled primitive that slipped in would raise both
    // the subset and the vertex count.
    ASSERT_EQ(node.Subsets.size(), 2u);
    ASSERT_EQ(node.Vertices.size(), 6u);
    for (const ZuMeshVertex& v : node.Vertices) {
        EXPECT_EQ(V3(v.Normal), DirectX::SimpleMath::Vector3(0, 0, 0));
        EXPECT_EQ(V2(v.UV), DirectX::SimpleMath::Vector2(0, 0));
        EXPECT_EQ(v.Color, 0xFFFFFFFFu);
    }
    // HasMesh reflects that the node names a mesh, not that there is something to draw, so code
    // using it must cope with empty arrays.
    EXPECT_TRUE(model->Nodes[1]->HasMesh);
    EXPECT_TRUE(model->Nodes[1]->Vertices.empty());
    EXPECT_TRUE(model->Nodes[1]->Faces.empty());
    EXPECT_TRUE(model->Nodes[1]->Subsets.empty());
}

TEST(ZuLoadGLTFModel, BinaryFilesLoadLikeTextFiles)
{
    GltfBuilder b;
    b.AddScene({b.AddNode({{"mesh", b.AddTriangleMesh(kTriangle, {0, 1, 2})}, {"translation", {0, 0, 4}}})});
    const std::string glb = TestPath("gltf/same.glb");
    const std::string separate = TestPath("gltf/same-separate.gltf");
    // The same scene is stored once as a single binary file and once as text with its buffer in a
    // .bin file next to it.
    b.WriteGlb(glb);
    b.WriteGltfWithBin(separate, "same-separate.bin");
    for (const std::string& path : {glb, separate}) {
        SCOPED_TRACE(path);
        std::string printed;
        const std::shared_ptr<ZuGLTFModel> model = LoadPrinting(path, printed);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->Nodes[0]->Vertices.size(), 3u);
        EXPECT_EQ(V3(model->Nodes[0]->Vertices[2].Pos), DirectX::SimpleMath::Vector3(0, 1, 0));
        // _43 is the z translation: 4 in the file, negated on load.
        EXPECT_EQ(model->Nodes[0]->WorldTransform._43, -4.0f);
    }
}

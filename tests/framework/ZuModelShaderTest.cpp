#include "framework/ZuModelShader.h"
#include "framework/ZuModel.h"

#include "tests/framework/ZuShaderTestSupport.h"

#include <cmath>
#include <functional>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;
using DirectX::SimpleMath::Vector4;
using shadertest::Byte;
using shadertest::MakeTexture;
using shadertest::Near;
using shadertest::Pixel;

constexpr float Pi = 3.14159265f;
using shadertest::AppendQuad;
using shadertest::MakeMesh;
using shadertest::QuadZ;

class ZuModelShaderTest : public shadertest::ShaderTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(64, 64));
        SetBlend(ZuBlendMode::NoBlend);
        SetScreenCamera();
        Shader().SetToDevice();
    }

    // Turns the default directional light off, leaving no light at all.
    void Darken() { Light().g_DL_Color = {0.0f, 0.0f, 0.0f}; }

    ZuModelShader& Shader() { return Shaders().ModelShader; }

    cbLight& Light() { return Shaders().CBLight.GetData(); }

    // One node holding a full-screen quad facing the camera, one material.
    ZuModel& FullScreenModel(const Vector3& normal = {0.0f, 0.0f, -1.0f})
    {
        vertices.clear();
        faces.clear();
        AppendQuad(vertices, faces, -1.0f, -1.0f, 1.0f, 1.0f, normal);
        model.Materials.resize(1);
        model.Nodes.resize(1);
        model.Nodes[0].Mesh = MakeMesh(vertices, faces, {{0, 0, 2}});
        return model;
    }

    ZuMaterial& Material0() { return model.Materials[0]; }

    Pixel DrawAndReadCentre()
    {
        Shaders().CBLight.Write();
        Shaders().CBCamera.Write();
        Shader().DrawModel(&model);
        return Centre();
    }

    ZuModel model;
    std::vector<ZuMeshVertex> vertices; // of the last full-screen model
    std::vector<ZuMeshFace> faces;
};

TEST_F(ZuModelShaderTest, UnlitTexelKeepsItsColourWhateverTheLights)
{
    FullScreenModel();
    Material0().BaseColorTex = MakeTexture(255, 0, 0, 255);
    Light().g_AmbientLight = {1.0f, 1.0f, 1.0f};
    Light().g_DL_Color = {5.0f, 5.0f, 5.0f};
    Light().g_PL[0].pos = {0.0f, 0.0f, 0.0f};
    Light().g_PL[0].radius = 10.0f;
    Light().g_PL_Num = 1;
    Shader().CBObject.GetData().g_LightEnable = 0;

    EXPECT_TRUE(Near(DrawAndReadCentre(), {255, 0, 0, 255}, 0));
}

// The texture is white on its left texel and green on its right; the vertex
// colour is magenta, red in the lowest byte.
TEST_F(ZuModelShaderTest, TextureCoordinatesAndVertexColourMakeTheAlbedo)
{
    FullScreenModel();
    for (ZuMeshVertex& v : vertices) {
        v.Color = 0xFFFF00FF;
    }
    model.Nodes[0].Mesh->Create(vertices, faces, {{0, 0, 2}});
    const std::uint8_t texels[8] = {255, 255, 255, 255, 0, 255, 0, 255};
    const D3D11_SUBRESOURCE_DATA data{texels, 8, 0};
    auto texture = std::make_shared<ZuTexture>();
    ASSERT_TRUE(texture->CreateWithSize(2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    Material0().BaseColorTex = texture;
    Shader().CBObject.GetData().g_LightEnable = 0;
    SamplePoints();

    Shader().DrawModel(&model);
    const Image pixels = ReadBack();
    shadertest::ExpectPixels(pixels, {{16, 32, {255, 0, 255, 255}}, {48, 32, {0, 0, 0, 255}}});
}

TEST_F(ZuModelShaderTest, AlphaArgumentFadesAndDarkens)
{
    FullScreenModel();
    Shader().CBObject.GetData().g_LightEnable = 0;
    Shader().DrawModelAlpha(&model, 0.5f);
    EXPECT_TRUE(Near(Centre(), {128, 128, 128, 128}));
}

// The picture of a pixel with a tiny alpha is too dark to see, so full fog of a
// bright colour shows which pixels were drawn and which discarded.
TEST_F(ZuModelShaderTest, AlphaTestDiscardsExactlyZeroAndDrawsJustAbove)
{
    FullScreenModel();
    Shader().CBObject.GetData().g_LightEnable = 0;
    cbCamera& camera = Shaders().CBCamera.GetData();
    camera.g_DistanceFogEnable = 1;
    camera.g_DistanceFogColor = {0.0f, 1.0f, 0.0f};
    camera.g_DistanceFogDensity = 1.0f;

    Material0().BaseColor = {1.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_TRUE(Near(DrawAndReadCentre(), {0, 0, 0, 0}, 0));

    Material0().BaseColor = {1.0f, 1.0f, 1.0f, 0.001f};
    EXPECT_TRUE(Near(DrawAndReadCentre(), {0, 255, 0, 0}, 0));
}

TEST_F(ZuModelShaderTest, ExponentialFogBlendsTowardItsColourByDistance)
{
    FullScreenModel();
    Shader().CBObject.GetData().g_LightEnable = 0;
    Material0().BaseColorTex = MakeTexture(255, 0, 0, 255);
    cbCamera& camera = Shaders().CBCamera.GetData();
    camera.g_CamPos = {0.0f, 0.0f, QuadZ - 100.0f}; // 100 units in front of the quad's centre
    camera.g_DistanceFogEnable = 1;
    camera.g_DistanceFogColor = {0.0f, 0.0f, 1.0f};
    camera.g_DistanceFogDensity = 0.01f;

    const float f = std::exp(-100.0f * 0.01f);
    EXPECT_TRUE(Near(DrawAndReadCentre(), {Byte(f), 0, Byte(1.0f - f), 255}));
}

// A white lit quad facing the camera with a point light straight in front of
// it: the light falls along the normal and the half vector is the normal too.
TEST_F(ZuModelShaderTest, PointLightsFadeToNothingAtTheirRadiusAndCountFromTheFirst)
{
    FullScreenModel();
    Darken();
    constexpr float radius = 4.0f;
    constexpr float colour = 2.0f;
    // Roughness 1: power 1 and normalisation 3 / (2 pi); the dielectric 0.04 reflects.
    const float unattenuated = colour * (1.0f / Pi + 0.04f * 3.0f / (2.0f * Pi));

    struct Case {
        float distanceInRadii;
        int index;
        int count;
        float expected; // in units of the unattenuated amount
    };
    const Case cases[] = {
        {0.5f, 0, 1, 0.5f},  {0.25f, 0, 1, 0.75f}, {1.0f, 0, 1, 0.0f},
        {1.01f, 0, 1, 0.0f}, {0.5f, 4, 5, 0.5f},   {0.5f, 5, 5, 0.0f}, // index 5 lies outside a count of 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distanceInRadii << " radii, light " << c.index << " of "
                                        << c.count);
        for (PointLight& light : Light().g_PL) {
            light.radius = 0.0f;
        }
        PointLight& light = Light().g_PL[c.index];
        light.color = {colour, colour, colour};
        light.radius = radius;
        light.pos = {0.0f, 0.0f, QuadZ - c.distanceInRadii * radius};
        Light().g_PL_Num = c.count;
        const int expected = Byte(unattenuated * c.expected);
        EXPECT_TRUE(Near(DrawAndReadCentre(), {expected, expected, expected, 255}));
    }
}

// A directional light head-on, so the light, the view and the half vector all
// lie along the normal. Metalness comes from the blue channel of its texture.
TEST_F(ZuModelShaderTest, MetallicTurnsDiffuseIntoAlbedoTintedSpecular)
{
    FullScreenModel();
    Material0().BaseColorTex = MakeTexture(255, 128, 64, 255);
    Material0().Roughness = 1.0f;
    const float albedo[3] = {1.0f, 128.0f / 255.0f, 64.0f / 255.0f};
    const float k = 3.0f / (2.0f * Pi);
    constexpr float light = 0.5f;

    const auto metal = [&](int c) { return albedo[c] * light * k; }; // no diffuse; specular colour = albedo
    const auto dielectric = [&](int c) { return albedo[c] * light / Pi + 0.04f * light * k; }; // 0.04 grey specular
    const auto ambientOnly = [&](int c) { return albedo[c] * 0.5f; }; // the whole albedo, metal or not

    struct Case {
        const char* name;
        float metallic;
        std::shared_ptr<ZuTexture> metallicRoughness; // null: the white default
        float ambient;
        std::function<float(int)> expected;
    };
    const Case cases[] = {
        {"metal", 1.0f, nullptr, 0.0f, metal},
        {"dielectric", 0.0f, nullptr, 0.0f, dielectric},
        {"blue channel 0 under a metallic factor 1", 1.0f, MakeTexture(0, 255, 0, 255), 0.0f, dielectric},
        {"metal under ambient only", 1.0f, nullptr, 0.5f, ambientOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material0().Metallic = c.metallic;
        Material0().MetallicRoughnessTex =
            c.metallicRoughness ? c.metallicRoughness : ZuDirect3D::GetInstance().WhiteTexture;
        const float direct = c.ambient > 0.0f ? 0.0f : light;
        Light().g_DL_Dir = {0.0f, 0.0f, 1.0f};
        Light().g_DL_Color = {direct, direct, direct};
        Light().g_AmbientLight = {c.ambient, c.ambient, c.ambient};
        EXPECT_TRUE(Near(DrawAndReadCentre(), {Byte(c.expected(0)), Byte(c.expected(1)), Byte(c.expected(2)), 255}));
    }
}

// A light 0.04 radians off the normal puts the half vector 0.02 radians off it:
// roughness 1 gives a broad faint highlight, roughness 0 a power of 8192 whose
// normalisation makes it bright even there.
TEST_F(ZuModelShaderTest, RoughnessSetsTheSpecularPowerFromOneTo8192)
{
    FullScreenModel();
    constexpr float angle = 0.04f;
    Light().g_DL_Dir = {-std::sin(angle), 0.0f, std::cos(angle)};
    const float nDotH = std::cos(angle / 2.0f);

    struct Case {
        float roughness;
        float light;
        float power;
    };
    for (const Case& c : {Case{1.0f, 1.0f, 1.0f}, Case{0.0f, 0.05f, 8192.0f}}) {
        SCOPED_TRACE(testing::Message() << "roughness " << c.roughness);
        Material0().Roughness = c.roughness;
        Light().g_DL_Color = {c.light, c.light, c.light};
        const float diffuse = c.light * std::cos(angle) / Pi;
        const float specular = 0.04f * c.light * std::pow(nDotH, c.power) * (c.power + 2.0f) / (2.0f * Pi);
        const int expected = Byte(diffuse + specular);
        EXPECT_TRUE(Near(DrawAndReadCentre(), {expected, expected, expected, 255}));
    }
}

// The light block as the shader manager made it, never written since: no
// ambient, white light straight down. A normal facing up is lit by it, one
// facing down by nothing.
TEST_F(ZuModelShaderTest, DefaultLightIsWhiteStraightDownWithNoAmbient)
{
    FullScreenModel({0.0f, 1.0f, 0.0f});
    Shader().DrawModel(&model);
    const float diffuse = 1.0f / Pi;
    const float specular = 0.04f * std::sqrt(0.5f) * 3.0f / (2.0f * Pi); // half vector 45 degrees off
    const int lit = Byte(diffuse + specular);
    EXPECT_TRUE(Near(Centre(), {lit, lit, lit, 255}));

    FullScreenModel({0.0f, -1.0f, 0.0f});
    Shader().DrawModel(&model);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0, 255}, 0));

    // Half a turn about z keeps the quad on the screen and turns its normal down.
    FullScreenModel({0.0f, 1.0f, 0.0f});
    Shader().Transform = Matrix::CreateRotationZ(Pi);
    Shader().DrawModel(&model);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0, 255}, 0));
}

// On a black lit surface with no light only the emissive term shows.
TEST_F(ZuModelShaderTest, FlashGlowsRedInsteadOfTheMaterialsEmissive)
{
    FullScreenModel();
    Darken();
    Shaders().CBLight.Write();
    Material0().BaseColor = {0.0f, 0.0f, 0.0f, 1.0f};
    Material0().Emissive = {0.0f, 1.0f, 0.0f};

    Shader().DrawModelFlash(&model, 1.0f, false);
    EXPECT_TRUE(Near(Centre(), {0, 255, 0, 255}, 0));
    Shader().DrawModelFlash(&model, 1.0f, true);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0, 255}, 0));
}

// Node A holds two subsets (top red, bottom green), node B one (blue); a node
// without a mesh and a subset without faces cost nothing. The object matrix
// halves x after each node's own shift, so the nodes meet in the middle only
// when node matrix x object matrix is applied in that order.
TEST_F(ZuModelShaderTest, EachNodeUploadsItsObjectBlockAndEachSubsetItsMaterial)
{
    Shader().CBObject.GetData().g_LightEnable = 0;
    model.Materials.resize(3);
    model.Materials[0].BaseColorTex = MakeTexture(255, 0, 0, 255);
    model.Materials[1].BaseColorTex = MakeTexture(0, 255, 0, 255);
    model.Materials[2].BaseColorTex = MakeTexture(0, 0, 255, 255);

    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    AppendQuad(vertices, faces, -1.0f, 0.0f, 1.0f, 1.0f);
    AppendQuad(vertices, faces, -1.0f, -1.0f, 1.0f, 0.0f);
    model.Nodes.resize(3);
    model.Nodes[0].Transform = Matrix::CreateTranslation(-1.0f, 0.0f, 0.0f);
    model.Nodes[0].Mesh = MakeMesh(vertices, faces, {{0, 0, 2}, {1, 2, 0}, {1, 2, 2}});
    vertices.clear();
    faces.clear();
    AppendQuad(vertices, faces, -1.0f, -1.0f, 1.0f, 1.0f);
    model.Nodes[2].Transform = Matrix::CreateTranslation(1.0f, 0.0f, 0.0f);
    model.Nodes[2].Mesh = MakeMesh(vertices, faces, {{2, 0, 2}});

    Shader().Transform = Matrix::CreateScale(0.5f, 1.0f, 1.0f);
    Shaders().CBLight.Write(); // the shared blocks go up before counting
    const d3d11_test::Counters before = d3d11_test::GetCounters();
    Shader().DrawModel(&model);
    const d3d11_test::Counters after = d3d11_test::GetCounters();

    // Three distinct pictures need at least two object and three material
    // uploads; five in all means exactly that many.
    EXPECT_EQ(after.BufferUploads - before.BufferUploads, 5u);
    EXPECT_EQ(after.Draws - before.Draws, 3u);
    const Image pixels = ReadBack();
    shadertest::ExpectPixels(pixels, {{24, 16, {255, 0, 0, 255}},
                                      {24, 48, {0, 255, 0, 255}},
                                      {40, 16, {0, 0, 255, 255}},
                                      {40, 48, {0, 0, 255, 255}}});
}

TEST_F(ZuModelShaderTest, NodeTransformsReplaceTheNodesOwnUpToTheirCount)
{
    Shader().CBObject.GetData().g_LightEnable = 0;
    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    AppendQuad(vertices, faces, -0.25f, -0.25f, 0.25f, 0.25f);
    model.Materials.resize(1);
    model.Nodes.resize(2);
    model.Nodes[0].Mesh = MakeMesh(vertices, faces, {{0, 0, 2}});
    model.Nodes[1].Mesh = model.Nodes[0].Mesh;
    model.Nodes[1].Transform = Matrix::CreateTranslation(0.5f, 0.5f, 0.0f);
    const std::vector<Matrix> nodeTransforms = {Matrix::CreateTranslation(-0.5f, -0.5f, 0.0f)};

    Shader().DrawModel(&model, &nodeTransforms);
    const Image pixels = ReadBack();
    EXPECT_EQ(At(pixels, 32, 32)[3], 0);   // node 0 moved away from the centre...
    EXPECT_EQ(At(pixels, 16, 48)[3], 255); // ...to the bottom left
    EXPECT_EQ(At(pixels, 48, 16)[3], 255); // node 1 keeps its own place
}

TEST_F(ZuModelShaderTest, SubsetWithAMaterialBeyondTheListKeepsThePreviousOne)
{
    Shader().CBObject.GetData().g_LightEnable = 0;
    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    AppendQuad(vertices, faces, -1.0f, 0.0f, 1.0f, 1.0f);
    AppendQuad(vertices, faces, -1.0f, -1.0f, 1.0f, 0.0f);
    model.Materials.resize(1);
    model.Materials[0].BaseColorTex = MakeTexture(255, 0, 0, 255);
    model.Nodes.resize(1);
    model.Nodes[0].Mesh = MakeMesh(vertices, faces, {{0, 0, 2}, {7, 2, 2}});

    Shader().DrawModel(&model);
    Shader().DrawModel(nullptr);
    const Image pixels = ReadBack();
    shadertest::ExpectPixels(pixels, {{32, 16, {255, 0, 0, 255}}, {32, 48, {255, 0, 0, 255}}});
}

// A subset that cannot change a pixel is not submitted; everything else is, and
// the picture is the same byte for byte with the leaving-out switched off. Under
// the screen camera clip space is the world: x and y in [-1, 1], depth in [0, 1].
TEST_F(ZuModelShaderTest, DrawsThatChangeNoPixelAreLeftOutAndThePictureStaysTheSame)
{
    Shader().CBObject.GetData().g_LightEnable = 0;
    std::vector<ZuMeshVertex> quad;
    std::vector<ZuMeshFace> quadFaces;
    AppendQuad(quad, quadFaces, -0.25f, -0.25f, 0.25f, 0.25f); // at depth QuadZ
    model.Materials.resize(1);
    model.Nodes.resize(1);
    model.Nodes[0].Mesh = MakeMesh(quad, quadFaces, {{0, 0, 2}});
    Material0().BaseColorTex = MakeTexture(200, 100, 50, 255);

    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    ID3D11RasterizerState* noDepthClip = d3d.CreateRasterizerState(D3D11_CULL_NONE, D3D11_FILL_SOLID, false, false);
    ASSERT_NE(noDepthClip, nullptr);
    ID3D11RasterizerState* clipDepth = nullptr; // what the framework bound
    Context()->RSGetState(&clipDepth);
    const auto translated = [](float x, float y, float z) { return Matrix::CreateTranslation(x, y, z); };
    // A camera 2 units in front of the quad looking at it along +z, 90 degrees wide.
    const Matrix perspectiveView = Matrix::CreateTranslation(0.0f, 0.0f, 2.0f - QuadZ);
    const Matrix perspective = DirectX::XMMatrixPerspectiveFovLH(Pi / 2.0f, 1.0f, 0.1f, 100.0f);

    struct Case {
        const char* name;
        Matrix world;
        float alpha;
        std::uint64_t draws; // submitted with the leaving-out on
        bool perspectiveCamera = false;
        bool clipDepth = true;
        bool cameraNotWritten = false; // the camera's copy moved off the quad, the GPU's not
    };
    const Case cases[] = {
        {"in the middle", Matrix::Identity, 1.0f, 1},
        {"over the right edge", translated(1.2f, 0.0f, 0.0f), 1.0f, 1},
        {"wholly right", translated(1.3f, 0.0f, 0.0f), 1.0f, 0},
        {"wholly left", translated(-1.3f, 0.0f, 0.0f), 1.0f, 0},
        {"wholly above", translated(0.0f, 1.3f, 0.0f), 1.0f, 0},
        {"wholly below", translated(0.0f, -1.3f, 0.0f), 1.0f, 0},
        {"beside every plane but outside none", Matrix::CreateScale(10.0f, 10.0f, 1.0f), 1.0f, 1},
        {"beyond the far plane", translated(0.0f, 0.0f, 0.6f), 1.0f, 0},
        {"nearer than the near plane", translated(0.0f, 0.0f, -0.6f), 1.0f, 0},
        {"beyond the far plane, depth not clipped", translated(0.0f, 0.0f, 0.6f), 1.0f, 1, false, false},
        {"nearer than the near plane, depth not clipped", translated(0.0f, 0.0f, -0.6f), 1.0f, 1, false, false},
        {"wholly right, depth not clipped", translated(1.3f, 0.0f, 0.0f), 1.0f, 0, false, false},
        {"moved out by a camera not yet written", Matrix::Identity, 1.0f, 1, false, true, true},
        {"in view of a perspective camera", Matrix::Identity, 1.0f, 1, true},
        {"behind a perspective camera", translated(0.0f, 0.0f, -3.0f), 1.0f, 0, true},
        {"beside a perspective camera", translated(2.6f, 0.0f, -1.5f), 1.0f, 0, true},
        {"at alpha 0, every pixel discarded", Matrix::Identity, 0.0f, 0},
    };

    const auto drawCase = [&](const Case& c, bool leaveOut, std::uint64_t* draws) {
        Clear();
        if (c.perspectiveCamera) {
            cbCamera& camera = Shaders().CBCamera.GetData();
            camera.g_mV = perspectiveView;
            camera.g_mP = perspective;
            Shaders().CBCamera.Write();
        } else {
            SetScreenCamera();
        }
        if (c.cameraNotWritten)
            Shaders().CBCamera.GetData().g_mV = translated(5.0f, 0.0f, 0.0f);
        Context()->RSSetState(c.clipDepth ? clipDepth : noDepthClip);
        Shader().LeaveOutInvisibleDraws = leaveOut;
        Shader().Transform = c.world;
        const Image picture = DrawCounted([&] { Shader().DrawModelAlpha(&model, c.alpha); }, draws);
        Shader().LeaveOutInvisibleDraws = true;
        Context()->RSSetState(clipDepth);
        return picture;
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t drawsAll = 0;
        std::uint64_t drawsLeft = 0;
        const Image all = drawCase(c, false, &drawsAll);
        const Image left = drawCase(c, true, &drawsLeft);
        EXPECT_EQ(drawsAll, 1u);
        EXPECT_EQ(drawsLeft, c.draws);
        EXPECT_EQ(all.Pixels, left.Pixels);
    }
    noDepthClip->Release();
    if (clipDepth)
        clipDepth->Release();
    SetScreenCamera();
}

} // namespace

// A texture of `size` x `size` texels whose channels run through many values,
// alpha 0 in every fifth texel.
std::shared_ptr<ZuTexture> PatternTexture(int size, int seed)
{
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(size * size * 4));
    for (int i = 0; i < size * size; ++i) {
        texels[i * 4 + 0] = static_cast<std::uint8_t>((i * 37 + seed * 11) % 256);
        texels[i * 4 + 1] = static_cast<std::uint8_t>((i * 91 + seed * 29) % 256);
        texels[i * 4 + 2] = static_cast<std::uint8_t>((i * 53 + seed * 7) % 256);
        texels[i * 4 + 3] = i % 5 == 0 ? 0 : static_cast<std::uint8_t>((i * 71 + seed) % 256);
    }
    const D3D11_SUBRESOURCE_DATA data{texels.data(), static_cast<UINT>(size * 4), 0};
    auto texture = std::make_shared<ZuTexture>();
    EXPECT_TRUE(texture->CreateWithSize(size, size, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    return texture;
}

// A 1 x 1 float texture, whose values may lie anywhere.
std::shared_ptr<ZuTexture> FloatTexel(float r, float g, float b, float a)
{
    const float texel[4] = {r, g, b, a};
    const D3D11_SUBRESOURCE_DATA data{texel, sizeof texel, 0};
    auto texture = std::make_shared<ZuTexture>();
    EXPECT_TRUE(texture->CreateWithSize(1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, &data));
    return texture;
}

// Draws pick a cheaper variant of the pixel shader where their constants make
// work a no-op: each case below reads back byte for byte what the full shader
// draws, over a patterned, partly transparent model of 16 quads facing 16 ways,
// followed by an opaque quad behind it (which shows wherever the first draw left
// no depth).
TEST_F(ZuModelShaderTest, EveryDrawReadsBackAsTheFullShaderDrawsIt)
{
    vertices.clear();
    faces.clear();
    for (int i = 0; i < 16; ++i) {
        const float x = -1.0f + 0.5f * static_cast<float>(i % 4);
        const float y = -1.0f + 0.5f * static_cast<float>(i / 4);
        const Vector3 normal = Vector3(0.4f * static_cast<float>(i % 4) - 0.6f, 0.3f * static_cast<float>(i / 4) - 0.45f, -1.0f);
        AppendQuad(vertices, faces, x, y, x + 0.5f, y + 0.5f, normal / normal.Length());
    }
    for (std::size_t v = 0; v < vertices.size(); ++v)
        vertices[v].Color = static_cast<std::uint32_t>(v * 2654435761u) | 0x40000000u;
    model.Materials.resize(1);
    model.Nodes.resize(1);
    model.Nodes[0].Mesh = MakeMesh(vertices, faces, {{0, 0, static_cast<UINT>(faces.size())}});
    std::vector<ZuMeshVertex> behindVertices;
    std::vector<ZuMeshFace> behindFaces;
    AppendQuad(behindVertices, behindFaces, -1.0f, -1.0f, 1.0f, 1.0f);
    const std::unique_ptr<ZuModel> behind =
        shadertest::OneColourModel(behindVertices, behindFaces, {0.2f, 0.6f, 0.9f, 1.0f});
    // The same quads in opaque vertex colours, with an opaque texture: every
    // pixel's alpha is 1, so blending and the alpha test can be left out.
    for (ZuMeshVertex& v : vertices)
        v.Color |= 0xFF000000u;
    ZuModel opaqueModel;
    opaqueModel.Materials.resize(1);
    opaqueModel.Nodes.resize(1);
    opaqueModel.Nodes[0].Mesh = MakeMesh(vertices, faces, {{0, 0, static_cast<UINT>(faces.size())}});
    const auto opaqueMaterial = [&](std::uint8_t cornerAlpha) {
        ZuMaterial& m = opaqueModel.Materials[0];
        m = ZuMaterial();
        m.BaseColor = {0.9f, 0.8f, 1.0f, 1.0f};
        m.Metallic = 0.3f;
        m.Roughness = 0.4f;
        std::vector<std::uint8_t> texels(8 * 8 * 4);
        for (std::size_t i = 0; i < texels.size(); ++i)
            texels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 37 % 256);
        texels[3] = cornerAlpha;
        const D3D11_SUBRESOURCE_DATA data{texels.data(), 8 * 4, 0};
        m.BaseColorTex = std::make_shared<ZuTexture>();
        ASSERT_TRUE(m.BaseColorTex->CreateWithSize(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
        ASSERT_EQ(m.BaseColorTex->Opaque, cornerAlpha == 255);
    };
    const auto drawOpaqueModel = [&] { Shader().DrawModel(&opaqueModel); };

    struct Case {
        const char* name;
        std::function<void()> setUp; // constants and material, written here or by the draw
        std::function<void()> draw;  // the draw under test
    };
    const auto drawAlpha = [this](float alpha) { return [this, alpha] { Shader().DrawModelAlpha(&model, alpha); }; };
    const auto drawOpaque = [this] { Shader().DrawModel(&model); };
    const auto lights = [this](int count) {
        cbLight& light = Light();
        light.g_AmbientLight = {0.2f, 0.25f, 0.3f};
        light.g_DL_Dir = Vector3(0.3f, -0.5f, 0.8f) / Vector3(0.3f, -0.5f, 0.8f).Length();
        light.g_DL_Color = {0.9f, 0.8f, 0.7f};
        for (int i = 0; i < 2; ++i) {
            light.g_PL[i].pos = {0.6f * static_cast<float>(i) - 0.3f, 0.2f, QuadZ - 0.4f};
            light.g_PL[i].color = {0.5f + 0.3f * static_cast<float>(i), 0.6f, 0.4f};
            light.g_PL[i].radius = 1.2f;
        }
        light.g_PL_Num = count;
        Shaders().CBLight.Write();
    };
    const Case cases[] = {
        {"lit, no emissive, white metal-roughness", [&] { lights(0); }, drawOpaque},
        {"unlit", [&] { lights(0); Shader().CBObject.GetData().g_LightEnable = 0; }, drawOpaque},
        {"emissive factor", [&] { lights(0); Material0().Emissive = {0.2f, 0.5f, 0.1f}; Material0().EmissiveTex = PatternTexture(4, 3); }, drawOpaque},
        {"emissive texture, zero factor", [&] { lights(0); Material0().EmissiveTex = PatternTexture(4, 3); }, drawOpaque},
        {"flash", [&] { lights(0); }, [this] { Shader().DrawModelFlash(&model, 0.8f, true); }},
        {"metal-roughness texture", [&] { lights(0); Material0().Metallic = 0.7f; Material0().Roughness = 0.6f; Material0().MetallicRoughnessTex = PatternTexture(4, 5); }, drawOpaque},
        {"point lights", [&] { lights(2); }, drawOpaque},
        {"point lights counted but not yet written", [&] { lights(2); Light().g_PL_Num = 0; }, drawOpaque},
        {"fog", [&] { lights(0); cbCamera& c = Shaders().CBCamera.GetData(); c.g_DistanceFogEnable = 1; c.g_DistanceFogDensity = 0.00001f; Shaders().CBCamera.Write(); }, drawOpaque},
        {"fog switched off but not yet written", [&] { lights(0); Shaders().CBCamera.GetData().g_DistanceFogEnable = 1; Shaders().CBCamera.Write(); Shaders().CBCamera.GetData().g_DistanceFogEnable = 0; }, drawOpaque},
        {"faded", [&] { lights(2); }, drawAlpha(0.4f)},
        {"alpha 0", [&] { lights(0); }, drawAlpha(0.0f)},
        {"alpha below 0", [&] { lights(0); }, drawAlpha(-0.5f)},
        {"alpha 0 under a threshold below 0", [&] { lights(0); Shader().CBObject.GetData().g_AlphaTestThreshold = -1.0f; }, drawAlpha(0.0f)},
        {"alpha minus infinity", [&] { lights(0); }, drawAlpha(-INFINITY)},
        {"alpha below 0 on a texture outside [0, 1]", [&] { lights(0); Material0().BaseColorTex = FloatTexel(0.5f, 0.5f, 0.5f, -1.0f); }, drawAlpha(-0.5f)},
        {"zero emissive factor on a texture outside [0, 1]", [&] { lights(0); Material0().EmissiveTex = FloatTexel(INFINITY, 1.0f, 1.0f, 1.0f); }, drawOpaque},
        {"opaque, lit", [&] { lights(2); opaqueMaterial(255); }, drawOpaqueModel},
        {"opaque, unlit and fogged", [&] { lights(0); opaqueMaterial(255); Shader().CBObject.GetData().g_LightEnable = 0; cbCamera& c = Shaders().CBCamera.GetData(); c.g_DistanceFogEnable = 1; c.g_DistanceFogDensity = 0.00001f; Shaders().CBCamera.Write(); }, drawOpaqueModel},
        {"opaque, faded", [&] { lights(0); opaqueMaterial(255); }, [&] { Shader().DrawModelAlpha(&opaqueModel, 0.5f); }},
        {"opaque but for one texel", [&] { lights(0); opaqueMaterial(254); }, drawOpaqueModel},
        {"opaque under an alpha test above one half", [&] { lights(0); opaqueMaterial(255); Shader().CBObject.GetData().g_AlphaTestThreshold = 0.6f; }, drawOpaqueModel},
        {"opaque under additive blending", [&] { lights(0); opaqueMaterial(255); SetBlend(ZuBlendMode::Add); }, drawOpaqueModel},
        {"opaque under blending by one and zero", [&] { lights(0); opaqueMaterial(255); SetBlend(ZuBlendMode::NoBlend); }, drawOpaqueModel},
    };

    const auto drawCase = [&](const Case& c, bool variants) {
        Material0() = ZuMaterial();
        Material0().BaseColorTex = PatternTexture(8, 1);
        Material0().BaseColor = {0.9f, 0.8f, 1.0f, 0.9f};
        Shader().CBObject.GetData() = cbObject();
        Shaders().CBCamera.GetData().g_DistanceFogEnable = 0;
        Shaders().CBCamera.Write();
        SetBlend(ZuBlendMode::Alpha);
        c.setUp();
        Clear();
        Shader().UsePixelShaderVariants = variants;
        Shader().Transform = Matrix::Identity;
        ID3D11BlendState* blendBefore = nullptr;
        ID3D11BlendState* blendAfter = nullptr;
        FLOAT factor[4];
        UINT mask = 0;
        Context()->OMGetBlendState(&blendBefore, factor, &mask);
        c.draw();
        Context()->OMGetBlendState(&blendAfter, factor, &mask);
        EXPECT_EQ(blendAfter, blendBefore) << "the draw leaves the blend state it found";
        for (ID3D11BlendState* state : {blendBefore, blendAfter})
            if (state)
                state->Release();
        Shader().CBObject.GetData() = cbObject();
        Shader().Transform = Matrix::CreateTranslation(0.0f, 0.0f, 0.1f);
        Shader().DrawModel(behind.get());
        Shader().UsePixelShaderVariants = true;
        return ReadBack();
    };

    SamplePoints(); // texels of alpha exactly 0 reach the alpha test
    const int liveBefore = d3d11_test::LiveObjectCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image full = drawCase(c, false);
        const Image variant = drawCase(c, true);
        ASSERT_EQ(full.Pixels.size(), variant.Pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < full.Pixels.size(); ++i)
            differing += full.Pixels[i] != variant.Pixels[i];
        EXPECT_EQ(differing, 0u) << "bytes that differ from the full shader's";
    }
    EXPECT_GT(d3d11_test::LiveObjectCount(), liveBefore) << "no variant was made: the cases did not test one";

    ID3D11PixelShader* bound = nullptr;
    Context()->PSGetShader(&bound, nullptr, nullptr);
    EXPECT_EQ(bound, Shader().PS) << "a draw leaves the full shader bound, as SetToDevice did";
    if (bound)
        bound->Release();
}

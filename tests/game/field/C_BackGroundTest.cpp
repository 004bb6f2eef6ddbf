#include "game/field/C_BackGround.h"

#include "framework/ZuModelCache.h"
#include "framework/ZuTextureCache.h"
#include "tests/framework/ZuShaderTestSupport.h"
#include "tests/support/GltfTestFiles.h"
#include "tests/support/EveryModelDraw.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;
using shadertest::Pixel;

Matrix T(float x, float y, float z)
{
    return Matrix::CreateTranslation(x, y, z);
}

constexpr Pixel Nothing{0, 0, 0, 0};

// The gate's panes, deepest first, as the background makes them.
struct Pane {
    float x;
    float alpha;
};
constexpr Pane Panes[] = {{148, 1.0f}, {145, 0.9f}, {142, 0.8f}, {139, 0.7f}, {136, 0.6f},
                          {133, 0.5f}, {130, 0.4f}, {127, 0.3f}, {124, 0.2f}, {121, 0.1f}};
constexpr std::size_t PaneCount = std::size(Panes);

const char* const BackGroundPath = "Data/BackGround/BackGround.gltf";
const char* const CastlePath = "Data/BackGround/castle.gltf";

// The gate's middle: the panes span y 15..53 and z 288..312.
constexpr float GateMiddleY = 34.0f;
constexpr float GateZ = 300.0f;

// The blend and depth-stencil states bound when it is made, held while it lives.
struct BoundStates {
    BoundStates()
    {
        ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
        float factor[4];
        UINT mask = 0, stencilRef = 0;
        context->OMGetBlendState(&Blend, factor, &mask);
        context->OMGetDepthStencilState(&Depth, &stencilRef);
    }
    ~BoundStates()
    {
        if (Blend)
            Blend->Release();
        if (Depth)
            Depth->Release();
    }
    BoundStates(const BoundStates&) = delete;
    BoundStates& operator=(const BoundStates&) = delete;

    ID3D11BlendState* Blend = nullptr;
    ID3D11DepthStencilState* Depth = nullptr;
};

struct ReleaseAndDelete {
    void operator()(C_BackGround* background) const
    {
        background->Release();
        delete background;
    }
};
using OwnedBackGround = std::unique_ptr<C_BackGround, ReleaseAndDelete>;

// Each test runs in an empty folder of its own, so every file the background
// loads is missing unless the test writes it.
class C_BackGroundTest : public shadertest::ShaderTest {
protected:
    static constexpr int ScreenPixels = 64;

    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder =
            gltftest::TestPath(std::string("game/C_BackGroundTest/") + test->name() + "/");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ASSERT_NO_FATAL_FAILURE(Start(ScreenPixels, ScreenPixels));
    }

    // The cached models hold GPU meshes, which must go before the device. The
    // model shader outlives the test: it goes back to drawing lit.
    void TearDown() override
    {
        Shaders().ModelShader.CBObject.GetData().g_LightEnable = 1;
        ZuModelCache::GetInstance().Entries.clear();
        ZuTextureCache::GetInstance().Entries.clear();
        std::filesystem::current_path(previousFolder);
    }

    // Orthographic at one pixel per world unit, from `eyeX` looking along +x
    // through the gate's middle, as from the field: world +y is up on the
    // screen and world -z to the right, so a pane fills columns 20..43 and rows
    // 13..50.
    void LookIntoTheGate(float eyeX)
    {
        const Vector3 eye(eyeX, GateMiddleY, GateZ);
        cbCamera& camera = Shaders().CBCamera.GetData();
        camera.g_mV = DirectX::XMMatrixLookAtLH(eye, eye + Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        camera.g_mP = DirectX::XMMatrixOrthographicLH(ScreenPixels, ScreenPixels, 0.1f, 100.0f);
        camera.g_CamPos = eye;
        Shaders().CBCamera.Write();
    }

    std::uint64_t Draws() const { return d3d11_test::GetCounters().Draws; }

    std::filesystem::path previousFolder;
};

// A square of side 1 about the origin in the model's own x-y plane, facing -z.
void WriteSquareModel(const std::string& path)
{
    gltftest::GltfBuilder b;
    const int mesh =
        b.AddTriangleMesh({-0.5f, 0.5f, 0, 0.5f, 0.5f, 0, -0.5f, -0.5f, 0, 0.5f, -0.5f, 0}, {0, 1, 2, 2, 1, 3});
    b.AddScene({b.AddNode({{"mesh", mesh}})});
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    b.WriteGltf(path);
}

} // namespace

// With no file at all the background still stands whole: two empty models
// from the cache at their places, which draw nothing, and the ten panes, which
// need no file, from the deepest in the gate toward the drawbridge.
TEST_F(C_BackGroundTest, MissingFilesLeaveEmptyModelsAtTheirPlacesAndTheTenPanesInTheGate)
{
    ZuModelCache& cache = ZuModelCache::GetInstance();
    const OwnedBackGround background(new C_BackGround);

    ASSERT_NE(background->BackGroundModel, nullptr);
    ASSERT_NE(background->Castle, nullptr);
    EXPECT_EQ(background->BackGroundModel->Model, cache.Get(BackGroundPath));
    EXPECT_EQ(background->Castle->Model, cache.Get(CastlePath));
    EXPECT_EQ(cache.Entries.size(), 2u) << "no other model is asked for";
    EXPECT_TRUE(background->BackGroundModel->Model->Nodes.empty());
    EXPECT_TRUE(background->Castle->Model->Nodes.empty());
    EXPECT_EQ(background->BackGroundModel->World, T(0, -0.2f, -183));
    EXPECT_EQ(background->Castle->World, T(128, 15, 300));

    ASSERT_EQ(background->DarkQuads.size(), PaneCount);
    for (std::size_t i = 0; i < PaneCount; ++i) {
        SCOPED_TRACE(i);
        const C_DarkQuad* quad = background->DarkQuads[i];
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->World, T(Panes[i].x, 15, 300));
        ASSERT_NE(quad->VertexBuffer, nullptr);
        EXPECT_EQ(quad->VertexBuffer->Size, 144u);
    }

    const std::uint64_t before = Draws();
    Shaders().ModelShader.SetToDevice();
    background->Draw();
    EXPECT_EQ(Draws(), before) << "empty models draw nothing";
    Shaders().EffectShader.SetToDevice();
    background->DrawEffect();
    EXPECT_EQ(Draws(), before + PaneCount);
}

// Drawn alone with blending off, each pane is an upright black rectangle at its
// own alpha, 38 high from y 15 and 24 wide about z 300.
TEST_F(C_BackGroundTest, EachPaneIsABlackRectangleOfItsOwnAlphaAcrossTheGate)
{
    const OwnedBackGround background(new C_BackGround);
    SetBlend(ZuBlendMode::NoBlend);
    Shaders().EffectShader.SetToDevice();
    for (std::size_t i = 0; i < PaneCount; ++i) {
        SCOPED_TRACE(i);
        Clear();
        LookIntoTheGate(Panes[i].x - 10.0f);
        background->DarkQuads[i]->Draw();
        const Image frame = ReadBack();
        const Pixel pane{0, 0, 0, shadertest::Byte(Panes[i].alpha)};
        for (const auto& [x, y] : {std::pair{32, 32}, {20, 13}, {43, 13}, {20, 50}, {43, 50}}) {
            EXPECT_TRUE(shadertest::Near(At(frame, x, y), pane)) << "at column " << x << ", row " << y;
        }
        for (const auto& [x, y] : {std::pair{19, 32}, {44, 32}, {32, 12}, {32, 51}}) {
            EXPECT_TRUE(shadertest::Near(At(frame, x, y), Nothing, 0)) << "at column " << x << ", row " << y;
        }
    }
}

// Seen from the field under the effect pass's alpha blending, a white wall
// standing in the gate is dimmed by every pane in front of it: the deeper it
// stands the darker it shows, and behind the opaque pane it does not show at
// all. Only panes drawn deepest first give these shades, with depth writes on.
// The panes bind no state of their own, so the pass's alpha blending and depth
// writes are still on after them.
TEST_F(C_BackGroundTest, TheGateDarkensTheDeeperOneLooksIntoIt)
{
    const OwnedBackGround background(new C_BackGround);
    SetBlend(ZuBlendMode::Alpha);
    ID3D11DepthStencilState* depthWrites = ZuDirect3D::GetInstance().CreateDepthStencilState(true, true);
    Context()->OMSetDepthStencilState(depthWrites, 0);
    depthWrites->Release();
    Shaders().EffectShader.SetToDevice();
    LookIntoTheGate(100.0f);

    const ZuEffectVertex white[4] = {
        {{0, 60, 270}, {0, 0}, {1, 1, 1, 1}},
        {{0, 60, 330}, {1, 0}, {1, 1, 1, 1}},
        {{0, 0, 270}, {0, 1}, {1, 1, 1, 1}},
        {{0, 0, 330}, {1, 1}, {1, 1, 1, 1}},
    };
    ZuBuffer* wall = ZuCreateEffectVertexBuffer(white, 4);

    struct Case {
        float wallX;
        float shade; // of white
    };
    const Case cases[] = {
        {110.0f, 1.0f},                      // before the gate
        {122.5f, 0.9f},                      // behind the faintest pane
        {125.5f, 0.9f * 0.8f},               // ... and the next
        {128.5f, 0.9f * 0.8f * 0.7f},        //
        {131.5f, 0.9f * 0.8f * 0.7f * 0.6f}, //
        {150.0f, 0.0f},                      // behind the opaque pane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wall at x " << c.wallX);
        Clear();
        ZuDrawEffectObject(wall, ZuDirect3D::GetInstance().WhiteTexture.get(), T(c.wallX, 0, 0));

        const BoundStates before;
        background->DrawEffect();
        const BoundStates after;
        EXPECT_EQ(after.Blend, before.Blend);
        EXPECT_EQ(after.Depth, before.Depth);
        ASSERT_NE(after.Blend, nullptr);
        ASSERT_NE(after.Depth, nullptr);
        D3D11_BLEND_DESC blend{};
        after.Blend->GetDesc(&blend);
        EXPECT_TRUE(blend.RenderTarget[0].BlendEnable);
        EXPECT_EQ(blend.RenderTarget[0].SrcBlend, D3D11_BLEND_SRC_ALPHA);
        EXPECT_EQ(blend.RenderTarget[0].DestBlend, D3D11_BLEND_INV_SRC_ALPHA);
        D3D11_DEPTH_STENCIL_DESC depth{};
        after.Depth->GetDesc(&depth);
        EXPECT_TRUE(depth.DepthEnable);
        EXPECT_EQ(depth.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);

        const Pixel centre = Centre();
        const int shade = shadertest::Byte(c.shade);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(centre[channel], shade, 2) << "channel " << channel;
    }
    ZuReleaseEffectVertexBuffer(wall);
}

// The model pass shows the background model and the castle, each read from
// its own file and drawn (unlit, to show plain white) under its world matrix.
TEST_F(C_BackGroundTest, DrawShowsTheBackgroundModelAndTheCastleWhereTheyStand)
{
    const SubmitEveryModelDraw everyDraw; // the draws counted are those the pieces ask for
    WriteSquareModel(BackGroundPath);
    WriteSquareModel(CastlePath);
    const OwnedBackGround background(new C_BackGround);
    SetBlend(ZuBlendMode::NoBlend);
    Shaders().ModelShader.SetToDevice();
    Shaders().ModelShader.CBObject.GetData().g_LightEnable = 0;

    for (const Matrix& world : {T(0, -0.2f, -183), T(128, 15, 300)}) {
        SCOPED_TRACE(testing::Message() << "looking through " << world._41 << ", " << world._42 << ", " << world._43);
        // The square's own plane is the screen: identity projection.
        cbCamera& camera = Shaders().CBCamera.GetData();
        camera.g_mV = world.Invert();
        camera.g_mP = Matrix::Identity;
        Shaders().CBCamera.Write();
        Clear();
        const std::uint64_t before = Draws();
        background->Draw();
        EXPECT_EQ(Draws(), before + 2);
        const Image frame = ReadBack();
        EXPECT_TRUE(shadertest::Near(At(frame, 32, 32), {255, 255, 255, 255}));
        EXPECT_TRUE(shadertest::Near(At(frame, 2, 32), Nothing, 0));
    }
}

// Release deletes every piece and frees the panes' buffers; afterwards
// neither pass draws anything, a second release is harmless, and the models
// stay in the cache.
TEST_F(C_BackGroundTest, ReleaseEmptiesEverythingAndLeavesNothingToDraw)
{
    WriteSquareModel(BackGroundPath);
    WriteSquareModel(CastlePath);
    ZuModelCache::GetInstance().Get(BackGroundPath);
    ZuModelCache::GetInstance().Get(CastlePath);
    const int live = d3d11_test::LiveObjectCount();

    const OwnedBackGround background(new C_BackGround);
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live + static_cast<int>(PaneCount)) << "one buffer per pane";
    background->Release();
    EXPECT_EQ(background->BackGroundModel, nullptr);
    EXPECT_EQ(background->Castle, nullptr);
    EXPECT_TRUE(background->DarkQuads.empty());
    EXPECT_EQ(background->DarkQuads.capacity(), 0u);
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live);

    const std::uint64_t before = Draws();
    Shaders().ModelShader.SetToDevice();
    background->Draw();
    Shaders().EffectShader.SetToDevice();
    background->DrawEffect();
    EXPECT_EQ(Draws(), before);
    background->Release();
    EXPECT_EQ(ZuModelCache::GetInstance().Entries.size(), 2u);
    EXPECT_FALSE(ZuModelCache::GetInstance().Get(CastlePath)->Nodes.empty());
}

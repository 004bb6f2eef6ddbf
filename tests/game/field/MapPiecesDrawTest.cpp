#include "game/field/C_CollisionBox.h"
#include "game/field/C_CollisionPanel.h"
#include "game/field/C_Fence.h"
#include "game/field/C_Ground.h"
#include "game/field/C_HighGround.h"
#include "game/field/C_Mountain.h"
#include "game/C_PlacedModel.h"
#include "game/field/C_Pole.h"
#include "game/field/C_Sky.h"
#include "game/field/C_SmallGround.h"
#include "game/field/C_Slope.h"
#include "game/field/C_Step.h"
#include "game/field/C_Summit.h"
#include "game/field/C_Wall.h"
#include "game/MovementHelpers.h"

#include "tests/framework/ZuShaderTestSupport.h"
#include "tests/support/WithoutAssets.h"
#include "tests/support/EveryModelDraw.h"

#include <functional>
#include <memory>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;
using DirectX::SimpleMath::Vector4;
using shadertest::Pixel;

Matrix RotY(float degrees)
{
    return Matrix::CreateRotationY(degrees * DegreesToRadians);
}

Matrix T(float x, float y, float z)
{
    return Matrix::CreateTranslation(x, y, z);
}

// The scene lights only by an ambient 0.5, so a white model drawn lit shows
// 128 and drawn unlit 255. Models are squares put into the cache under their
// paths, in their own x and y from -1 to 1; the camera looks through the
// placement a model is expected at (identity projection), so a model drawn
// there shows at the square's place on the screen and anywhere else not at all.
class MapPiecesDrawTest : public shadertest::ShaderTest {
protected:
    static constexpr int Lit = 128;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(64, 64));
        SetBlend(ZuBlendMode::NoBlend);
        SetHalfAmbientLight();
        Shaders().ModelShader.SetToDevice();
    }

    // The cached test models hold GPU meshes, which must go before the device.
    void TearDown() override { ZuModelCache::GetInstance().Entries.clear(); }

    static std::unique_ptr<ZuModel> Square(float x0, float y0, float x1, float y1, float depth = shadertest::QuadZ,
                                           const Vector4& colour = {1, 1, 1, 1})
    {
        std::vector<ZuMeshVertex> vertices;
        std::vector<ZuMeshFace> faces;
        shadertest::AppendQuad(vertices, faces, x0, y0, x1, y1);
        for (ZuMeshVertex& v : vertices) {
            v.Pos[2] = depth;
        }
        return shadertest::OneColourModel(vertices, faces, colour);
    }

    static void Put(const char* path, std::unique_ptr<ZuModel> model)
    {
        ZuModelCache::GetInstance().Entries[path] = std::move(model);
    }

};

constexpr Pixel Nothing{0, 0, 0, 0};
constexpr Pixel LitWhite{128, 128, 128, 255};
// Screen points: the middle, left and right of the middle, and a corner.
constexpr int Mid = 32, Left = 16, Right = 48, Corner = 2;

} // namespace

// Each visible piece shows its models lit under the matrix the field placed it
// with, and issues one draw per model it holds (its invisible ones included).
TEST_F(MapPiecesDrawTest, VisiblePiecesShowTheirModelsWhereTheyStand)
{
    const SubmitEveryModelDraw everyDraw; // the draws counted are those the pieces ask for
    const float yaw = 30.0f;
    const Vector3 at(5, 6, 7);
    struct Probe {
        int x;
        Pixel expected;
    };
    struct Case {
        const char* name;
        std::vector<const char*> middleSquares; // drawn over the middle of the screen
        const char* leftHalf;                   // ... its left half only
        const char* rightHalf;                  // ... its right half only
        Matrix expected;
        std::function<void()> draw;
        std::uint64_t draws;
        std::vector<Probe> probes;
    };
    const std::vector<Probe> middle = {{Mid, LitWhite}, {Corner, Nothing}};
    const std::vector<Probe> leftOnly = {{Left, LitWhite}, {Right, Nothing}};
    const Case cases[] = {
        {"high ground", {"Data/Map/Ground/highGround.gltf"}, nullptr, nullptr, T(-50, 84, 300),
         [] { C_HighGround().Draw(); }, 1, middle},
        {"wall", {"Data/Map/Wall/wall.gltf"}, nullptr, nullptr, T(-50.5f, 0, 0), [] { C_Wall().Draw(); }, 1, middle},
        {"mountain", {"Data/Map/Mountain/Mountain.gltf"}, nullptr, nullptr, T(-115, 15, 354),
         [] { C_Mountain().Draw(); }, 1, middle},
        {"summit", {"Data/Map/Mountain/Summit.gltf"}, nullptr, nullptr, T(-100, 87.21f, 329),
         [] { C_Summit().Draw(); }, 1, middle},
        {"pole", {"Data/Map/Pole/pole.gltf"}, nullptr, nullptr, T(-44.2f, 95, 298), [] { C_Pole().Draw(); }, 1,
         middle},
        {"fence", {"Data/Map/Fence/cornerFence.gltf"}, nullptr, nullptr, RotY(yaw) * T(5, 6, 7),
         [=] { C_Fence(at, yaw, FenceKind::CornerFence).Draw(); }, 1, middle},
        {"slope with its rail", {}, "Data/Map/Slope/slope.gltf", "Data/Map/Slope/slopeFence.gltf",
         RotY(yaw) * T(5, 6, 7), [=] { C_Slope(at, yaw).Draw(); }, 2, {{Left, LitWhite}, {Right, LitWhite}}},
        // The floor stands in front of the right half and shows nothing there.
        {"ground", {}, "Data/Map/Ground/ground.gltf", "Data/Map/Ground/groundCollision.gltf", RotY(yaw) * T(5, 6, 7),
         [=] { C_Ground(at, yaw).Draw(); }, 2, leftOnly},
        {"small ground", {}, "Data/Map/Ground/smallground.gltf", "Data/Map/Ground/smallGroundCollision.gltf",
         T(-195.5f, 40.1f, 252.2f), [] { C_SmallGround().Draw(); }, 2, leftOnly},
        {"step", {}, "Data/Map/Step/step.gltf", nullptr, RotY(yaw) * T(5, 6, 7), [=] { C_Step(at, yaw).Draw(); }, 3,
         leftOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZuModelCache::GetInstance().Entries.clear();
        for (const char* path : c.middleSquares) {
            Put(path, Square(-0.5f, -0.5f, 0.5f, 0.5f));
        }
        if (c.leftHalf) {
            Put(c.leftHalf, Square(-1, -1, 0, 1));
        }
        if (c.rightHalf) {
            Put(c.rightHalf, Square(0, -1, 1, 1, 0.25f));
        }
        Put("Data/Map/Collision/minimamCollision.gltf", Square(-1, -1, 1, 1, 0.25f)); // the step's boxes
        Clear();
        LookThrough(c.expected);
        std::uint64_t draws = 0;
        const Image frame = DrawCounted(c.draw, &draws);
        EXPECT_EQ(draws, c.draws);
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(shadertest::Near(At(frame, p.x, Mid), p.expected)) << "at column " << p.x;
        }
    }
}

// Only one model of the four is drawn, the one of the fence's kind.
TEST_F(MapPiecesDrawTest, AFenceShowsTheModelOfItsKind)
{
    const Vector4 colours[FenceKind::Count] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (int k = 0; k < FenceKind::Count; ++k) {
        Put(FenceModelPaths[k], Square(-1, -1, 1, 1, shadertest::QuadZ, colours[k]));
    }
    LookThrough(Matrix::Identity);
    const Vector3 at(0, 0, 0);
    const float yaw = 0.0f;
    for (int kind = 0; kind < FenceKind::Count; ++kind) {
        SCOPED_TRACE(kind);
        Clear();
        C_Fence(at, yaw, kind).Draw();
        const Vector4& c = colours[kind];
        EXPECT_TRUE(shadertest::Near(Centre(), {shadertest::Byte(c.x * 0.5f), shadertest::Byte(c.y * 0.5f),
                                                shadertest::Byte(c.z * 0.5f), 255}));
    }
}

// Every collision model is drawn each frame, in front of the camera, and yet
// leaves neither colour nor depth: a backdrop drawn behind it afterwards shows
// whole.
TEST_F(MapPiecesDrawTest, CollisionGeometryIsSubmittedButNeverSeen)
{
    const SubmitEveryModelDraw everyDraw; // the draws counted are those the pieces ask for
    const WithoutAssets noFiles; // only the models the test puts in the cache
    const Vector3 at(5, 6, 7);
    const float yaw = -60.0f;
    for (const char* path : CollisionModelPaths) {
        Put(path, Square(-1, -1, 1, 1, 0.25f));
    }
    Put("Data/Map/Ground/groundCollision.gltf", Square(-1, -1, 1, 1, 0.25f));
    const Matrix placed = RotY(yaw) * T(5, 6, 7);
    struct Case {
        std::string name;
        Matrix lookThrough;
        std::function<void()> draw;
        std::uint64_t draws;
    };
    std::vector<Case> cases;
    for (int kind = 0; kind < CollisionKind::Count; ++kind) {
        cases.push_back({"box " + std::to_string(kind), placed, [=] { C_CollisionBox(at, yaw, kind).Draw(); }, 1});
    }
    for (int kind = 0; kind < 2; ++kind) {
        cases.push_back(
            {"panel " + std::to_string(kind), placed, [=] { C_CollisionPanel(at, yaw, kind).Draw(); }, 1});
    }
    cases.push_back({"ground's floor", placed, [=] { C_Ground(at, yaw).Draw(); }, 1});
    cases.push_back({"step's right box", RotY(45) * T(40, 0, 4.5f) * placed, [=] { C_Step(at, yaw).Draw(); }, 2});
    cases.push_back({"step's left box", RotY(-45) * T(-41, 0, 4) * placed, [=] { C_Step(at, yaw).Draw(); }, 2});

    const auto backdrop = Square(-1, -1, 1, 1, 0.75f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        LookThrough(c.lookThrough);
        std::uint64_t draws = 0;
        const Image frame = DrawCounted(c.draw, &draws);
        EXPECT_EQ(draws, c.draws);
        EXPECT_TRUE(shadertest::Near(At(frame, Mid, Mid), Nothing, 0));
        DrawPlacedModel(c.lookThrough, backdrop.get());
        EXPECT_TRUE(shadertest::Near(Centre(), LitWhite));
    }
}

// The sky alone is unlit; whatever is drawn after it in the pass is lit again.
TEST_F(MapPiecesDrawTest, TheSkyIsDrawnUnlitAndLeavesLightingOn)
{
    Put("Data/Sky/Sky.gltf", Square(-1, -1, 0, 1));
    const C_Sky sky;
    LookThrough(Matrix::CreateScale(30) * T(-20, 0, 300));
    sky.Draw();
    EXPECT_EQ(Shaders().ModelShader.CBObject.Data.g_LightEnable, 1);

    DrawPlacedModel(Matrix::CreateScale(30) * T(-20, 0, 300), Square(0, -1, 1, 1).get());
    const Image frame = ReadBack();
    EXPECT_TRUE(shadertest::Near(At(frame, Left, Mid), {255, 255, 255, 255}));
    EXPECT_TRUE(shadertest::Near(At(frame, Right, Mid), LitWhite));
}

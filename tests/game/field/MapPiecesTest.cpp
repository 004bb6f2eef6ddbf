/*
 * Checks the field's map pieces through the model pointers they hold, their world matrices and
 * rays cast at their collision models. A table of factories builds each kind of piece on demand,
 * and two tests walk it to compare cached models and to release and draw. The other tests
 * construct pieces directly and compare them with matrices or distances worked out by hand. All of
 * them share the single ZuModelCache, which owns the models while pieces hold plain pointers into
 * it. So a test has to clear or fill the cache before it makes a piece.
 */
#include "game/field/C_CollisionBox.h"
#include "game/field/C_CollisionPanel.h"
#include "game/field/C_Fence.h"
#include "game/field/C_Ground.h"
#include "game/field/C_HighGround.h"
#include "game/field/C_Mountain.h"
#include "game/field/C_Pole.h"
#include "game/field/C_Sky.h"
#include "game/field/C_SmallGround.h"
#include "game/field/C_Slope.h"
#include "game/field/C_Step.h"
#include "game/field/C_Summit.h"
#include "game/field/C_Wall.h"
#include "game/MovementHelpers.h"
#include "game/RayTests.h"
#include "tests/support/FreshFramework.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// No model file exists here, so every piece is built from empty cached models;
// that must work, and draw and ray-test nothing.

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

// Takes degrees. Points are row vectors here, so a yaw of 90 turns the model's +z to the world's
// +x.
Matrix RotY(float degrees)
{
    return Matrix::CreateRotationY(degrees * DegreesToRadians);
}

// Goes to the right of a rotation: RotY(a) * T(p) turns a piece about its own origin and then
// moves it, while the other order would swing it around the world's origin.
Matrix T(float x, float y, float z)
{
    return Matrix::CreateTranslation(x, y, z);
}

// The tolerance is absolute for each element. Neighbouring floats above 256 lie about 3e-5 apart,
// so for positions such as 343.5 the default 1e-5 accepts nothing but the exact value.
void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-5f)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "row " << r << ", column " << c;
        }
    }
}

// A piece made afresh, with its model pointers in field order, and a way to
// release and draw it.
struct Piece {
    // Read once, when the piece is made; these pointers keep their old values after a release.
    std::vector<ZuModel*> models;
    std::function<void()> releaseAndDraw;
    // Reads the piece's fields again at each call, so it shows what a release did to them.
    std::function<std::vector<ZuModel*>()> modelsNow;
};

// P has to be named by the caller, since a lambda or function passed as fields can't deduce it
// through std::function. The constructor arguments are taken by value and handed on.
template <class P, class... Args>
Piece Make(std::function<std::vector<ZuModel*>(const P&)> fields, Args... args)
{
    auto piece = std::make_shared<P>(args...);
    // The pointers are read here, before a release can happen. Both closures share ownership of
    // the piece, so it lives as long as a copy of either one and they act on the same object.
    return {fields(*piece), [piece] {
                piece->Release();
                piece->Draw();
            },
            [piece, fields] { return fields(*piece); }};
}

template <class P>
std::vector<ZuModel*> Placed(const P& p)
{
    return {p.Model};
}

// For pieces that hold one model per kind: lists the whole array in index order, whichever kind
// the piece itself has.
template <class P>
std::vector<ZuModel*> Kinds(const P& p)
{
    return {p.Models.begin(), p.Models.end()};
}

struct PieceCase {
    const char* name;
    std::function<Piece()> make;
    // Must follow the order in which the case's reader lists the pointers, because the two are
    // compared index by index.
    std::vector<std::string> paths; // of its models, in field order
};

// The pieces aren't built here but when make is called, so a test can empty the cache first. The
// closures capture position, yaw and kind by value, because these locals are gone by then.
std::vector<PieceCase> EveryPiece()
{
    const Vector3 at(1, 2, 3);
    const float yaw = 30.0f;
    const int kind = 1;
    std::vector<std::string> collisions(CollisionModelPaths.begin(), CollisionModelPaths.end());
    return {
        {"high ground", [] { return Make<C_HighGround>(Placed<C_HighGround>); }, {"Data/Map/Ground/highGround.gltf"}},
        {"wall", [] { return Make<C_Wall>(Placed<C_Wall>); }, {"Data/Map/Wall/wall.gltf"}},
        {"mountain", [] { return Make<C_Mountain>(Placed<C_Mountain>); }, {"Data/Map/Mountain/Mountain.gltf"}},
        {"summit", [] { return Make<C_Summit>(Placed<C_Summit>); }, {"Data/Map/Mountain/Summit.gltf"}},
        {"pole", [] { return Make<C_Pole>(Placed<C_Pole>); }, {"Data/Map/Pole/pole.gltf"}},
        {"sky", [] { return Make<C_Sky>(Placed<C_Sky>); }, {"Data/Sky/Sky.gltf"}},
        {"ground",
         [=] {
             return Make<C_Ground>(
                 [](const C_Ground& g) { return std::vector<ZuModel*>{g.Model, g.CollisionModel}; }, at, yaw);
         },
         {"Data/Map/Ground/ground.gltf", "Data/Map/Ground/groundCollision.gltf"}},
        {"small ground",
         [] {
             return Make<C_SmallGround>(
                 [](const C_SmallGround& g) { return std::vector<ZuModel*>{g.Model, g.CollisionModel}; });
         },
         {"Data/Map/Ground/smallground.gltf", "Data/Map/Ground/smallGroundCollision.gltf"}},
        {"slope",
         [=] {
             return Make<C_Slope>([](const C_Slope& s) { return std::vector<ZuModel*>{s.Model, s.FenceModel}; }, at,
                                  yaw);
         },
         {"Data/Map/Slope/slope.gltf", "Data/Map/Slope/slopeFence.gltf"}},
        {"step",
         [=] {
             // One collision model serves both of the step's boxes, so the step lists two models
             // although it places three things.
             return Make<C_Step>([](const C_Step& s) { return std::vector<ZuModel*>{s.Model, s.CollisionModel}; }, at,
                                 yaw);
         },
         {"Data/Map/Step/step.gltf", "Data/Map/Collision/minimamCollision.gltf"}},
        {"fence", [=] { return Make<C_Fence>(Kinds<C_Fence>, at, yaw, kind); },
         {"Data/Map/Fence/twoFence.gltf", "Data/Map/Fence/oneFence.gltf", "Data/Map/Fence/cornerFence.gltf",
          "Data/Map/Fence/sideOneFence.gltf"}},
        {"collision box", [=] { return Make<C_CollisionBox>(Kinds<C_CollisionBox>, at, yaw, kind); }, collisions},
        {"collision panel", [=] { return Make<C_CollisionPanel>(Kinds<C_CollisionPanel>, at, yaw, kind); },
         {"Data/Map/Collision/largeCollision.gltf", "Data/Map/Collision/smallCollision.gltf"}},
    };
}

} // namespace

TEST(MapPieces, EachPieceTakesItsModelsFromTheCacheByTheirPaths)
{
    ZuModelCache& cache = ZuModelCache::GetInstance();
    for (const PieceCase& c : EveryPiece()) {
        SCOPED_TRACE(c.name);
        // Has to come before the piece is made: the entries own the models, and clearing them
        // later would leave the piece with dangling pointers.
        cache.Entries.clear();
        const Piece piece = c.make();
        // Ends the test on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(piece.models.size(), c.paths.size());
        for (std::size_t i = 0; i < c.paths.size(); ++i) {
            EXPECT_EQ(piece.models[i], cache.Get(c.paths[i])) << c.paths[i];
        }
        // Counting after the lookups shows that the piece loaded nothing beyond the expected
        // paths; one extra path would make the count one too high.
        EXPECT_EQ(cache.Entries.size(), c.paths.size()) << "no other file is asked for";
    }
}

TEST(MapPieces, ReleasedPiecesHoldNoModelAndStillDraw)
{
    for (const PieceCase& c : EveryPiece()) {
        SCOPED_TRACE(c.name);
        const Piece piece = c.make();
        // Draws after the release, so Draw has to cope with null models.
        piece.releaseAndDraw();
        for (ZuModel* model : piece.modelsNow()) {
            EXPECT_EQ(model, nullptr);
        }
    }
    EXPECT_FALSE(ZuModelCache::GetInstance().Entries.empty()) << "the models stay in the cache";
}

// 118 fences, 31 boxes, 8 panels and the boxes of the 5 steps hold 14 models.
TEST(MapPieces, PiecesOfOneFamilyShareTheSameCachedModels)
{
    const FreshFramework fresh; // the cache holds only what this test loads
    const Vector3 at(0, 0, 0);
    const float yaw = 0.0f;
    const C_Fence two(at, yaw, FenceKind::TwoFence);
    const C_Fence corner(at, yaw, FenceKind::CornerFence);
    // Both fences hold all four models whatever their kind; Kind alone tells them apart.
    EXPECT_EQ(two.Models, corner.Models);
    EXPECT_NE(two.Kind, corner.Kind);

    const C_CollisionBox box(at, yaw, CollisionKind::Big);
    const C_CollisionPanel panel(at, yaw, 0);
    const C_Step step(at, yaw);
    // Panels number their kinds differently from boxes: panel 0 is the boxes' Large and panel 1
    // their Small.
    EXPECT_EQ(panel.Models[0], box.Models[CollisionKind::Large]);
    EXPECT_EQ(panel.Models[1], box.Models[CollisionKind::Small]);
    EXPECT_EQ(step.CollisionModel, box.Models[CollisionKind::Minimam]);
    // The panel's two models and the step's box model are already among the ten collision models,
    // so beyond those and the four fences just the step's visible model is added, 15 in all.
    EXPECT_EQ(ZuModelCache::GetInstance().Entries.size(), 4u + 10u + 1u) << "fences, collisions and the step";
}

TEST(MapPieces, PiecesStandWhereTheFieldPutsThem)
{
    const float yaw0 = 0.0f, yaw90 = 90.0f, yaw180 = 180.0f, yaw30 = 30.0f;
    const int kind = 0;
    const C_Fence turnedFence(Vector3(-22.6f, 15, 343.5f), yaw90, kind);
    const C_Step step(Vector3(12.5f, 0, -10), yaw0);
    const C_Step turnedStep(Vector3(12.5f, 15, 340), yaw180);
    const C_Step slantedStep(Vector3(3, 4, 5), yaw30);
    const C_Sky sky;

    struct Case {
        const char* name;
        Matrix actual;
        Matrix expected;
    };
    // Matrices written out in full have the translation in their last row. A step's box is turned
    // and offset within the step first, then takes the step's own turn and position: for the
    // unturned step at (12.5, 0, -10) the right box's offset (40, 0, 4.5) gives (52.5, 0, -5.5),
    // and the left box's (-41, 0, 4) gives (-28.5, 0, -6).
    const Case cases[] = {
        {"high ground", C_HighGround().World, T(-50, 84, 300)},
        {"wall", C_Wall().World, T(-50.5f, 0, 0)},
        {"mountain", C_Mountain().World, T(-115, 15, 354)},
        {"summit", C_Summit().World, T(-100, 87.21f, 329)},
        {"pole", C_Pole().World, T(-44.2f, 95, 298)},
        {"small ground", C_SmallGround().World, T(-195.5f, 40.1f, 252.2f)},
        {"sky", sky.World, Matrix(30, 0, 0, 0, 0, 30, 0, 0, 0, 0, 30, 0, -20, 0, 300, 1)},
        {"fence turned 90", turnedFence.World,
         Matrix(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, -22.6f, 15, 343.5f, 1)},
        {"ground turned 30", C_Ground(Vector3(7, 8, 9), yaw30).World, RotY(30) * T(7, 8, 9)},
        {"slope turned 30", C_Slope(Vector3(7, 8, 9), yaw30).World, RotY(30) * T(7, 8, 9)},
        {"box turned 30", C_CollisionBox(Vector3(7, 8, 9), yaw30, kind).World, RotY(30) * T(7, 8, 9)},
        {"panel turned 30", C_CollisionPanel(Vector3(7, 8, 9), yaw30, kind).World, RotY(30) * T(7, 8, 9)},
        {"step's right box", step.RightBoxWorld, RotY(45) * T(52.5f, 0, -5.5f)},
        {"step's left box", step.LeftBoxWorld, RotY(-45) * T(-28.5f, 0, -6)},
        {"turned step's right box", turnedStep.RightBoxWorld, RotY(45) * T(40, 0, 4.5f) * RotY(180) * T(12.5f, 15, 340)},
        {"slanted step's left box", slantedStep.LeftBoxWorld, RotY(-45) * T(-41, 0, 4) * RotY(30) * T(3, 4, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectMatrixNear(c.actual, c.expected);
    }
    // The same position worked out by hand, without the helpers: a half turn negates the offset
    // (40, 0, 4.5), so x is 12.5 - 40 = -27.5 and z is 340 - 4.5 = 335.5.
    EXPECT_NEAR(turnedStep.RightBoxWorld._41, -27.5f, 1e-4f);
    EXPECT_NEAR(turnedStep.RightBoxWorld._43, 335.5f, 1e-4f);

    // Unturned pieces stand exactly at their position.
    const Vector3 at(-22.6f, 15, 343.5f);
    // Exact comparison works here because a yaw of 0 has a sine of 0 and a cosine of 1, which
    // leaves no rounding in the product.
    EXPECT_EQ(C_Ground(at, yaw0).World, Matrix::CreateTranslation(at));
    EXPECT_EQ(C_Slope(at, yaw0).World, Matrix::CreateTranslation(at));
    EXPECT_EQ(C_Step(at, yaw0).World, Matrix::CreateTranslation(at));
    EXPECT_EQ(C_Fence(at, yaw0, kind).World, Matrix::CreateTranslation(at));
    EXPECT_EQ(C_CollisionBox(at, yaw0, kind).World, Matrix::CreateTranslation(at));
    EXPECT_EQ(C_CollisionPanel(at, yaw0, kind).World, Matrix::CreateTranslation(at));
    // Turning comes before moving, so even a turned piece keeps its position exactly.
    EXPECT_EQ(turnedFence.World.Translation(), Vector3(-22.6f, 15, 343.5f));
}

namespace {

// A wall in its model's plane z = 0, facing -z, 20 units across, with only the
// copies the ray tests read.
std::unique_ptr<ZuModel> WallModel()
{
    auto mesh = std::make_shared<ZuMesh>();
    mesh->Positions = {Vector3(-10, -10, 0), Vector3(-10, 10, 0), Vector3(10, 10, 0), Vector3(10, -10, 0)};
    // Corners 0, 1, 2 have the edges (0, 20, 0) and (20, 20, 0), whose cross product points along
    // -z, the side the rays come from. The two triangles share the diagonal through the centre, so
    // a ray at the centre meets their seam.
    mesh->Faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    auto model = std::make_unique<ZuModel>();
    model->Nodes.resize(1);
    model->Nodes[0].Mesh = mesh;
    return model;
}

} // namespace

// Each collision model is hit where it stands: a ray 5 units in front of the
// wall's centre, aimed along the wall's own +z, meets it after 5 units.
TEST(MapPieces, CollisionModelsAreHitWhereTheyStand)
{
    ZuModelCache& cache = ZuModelCache::GetInstance();
    for (const char* path : {"Data/Map/Collision/minimamCollision.gltf", "Data/Map/Collision/smallCollision.gltf",
                             "Data/Map/Ground/groundCollision.gltf", "Data/Map/Ground/smallGroundCollision.gltf"}) {
        // Must be in the cache before the pieces below are constructed, as they take their model
        // pointers from it.
        cache.Entries[path] = WallModel();
    }
    const Vector3 at(100, 3, 50);
    const float yaw = 90.0f;
    const C_CollisionBox box(at, yaw, CollisionKind::Minimam);
    const C_CollisionPanel panel(at, yaw, 1);
    const C_Ground ground(at, yaw);
    const C_SmallGround smallGround;
    const C_Step step(at, yaw);

    struct Case {
        const char* name;
        const ZuModel* model;
        // Points into the pieces above, which therefore have to outlive the table.
        const Matrix* world;
        Matrix expected;
    };
    // The expected matrices are built from the position and yaw, not read from the pieces, so a
    // wrongly placed piece moves its wall away from the ray.
    const Case cases[] = {
        {"box", box.Models[box.Kind], &box.World, RotY(90) * T(100, 3, 50)},
        {"panel", panel.Models[panel.Kind], &panel.World, RotY(90) * T(100, 3, 50)},
        {"ground", ground.CollisionModel, &ground.World, RotY(90) * T(100, 3, 50)},
        {"small ground", smallGround.CollisionModel, &smallGround.World, T(-195.5f, 40.1f, 252.2f)},
        {"step's right box", step.CollisionModel, &step.RightBoxWorld,
         RotY(45) * T(40, 0, 4.5f) * RotY(90) * T(100, 3, 50)},
        {"step's left box", step.CollisionModel, &step.LeftBoxWorld,
         RotY(-45) * T(-41, 0, 4) * RotY(90) * T(100, 3, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Transform applies the translation and TransformNormal leaves it out, so the direction
        // stays a unit vector and distances are in world units. For the box, (0, 0, -5) becomes
        // (95, 3, 50) and the direction (1, 0, 0), which meets the plane x = 100 after 5 units.
        const Vector3 origin = Vector3::Transform(Vector3(0, 0, -5), c.expected);
        const Vector3 ahead = Vector3::TransformNormal(Vector3(0, 0, 1), c.expected);
        float distance = -1.0f;
        Vector3 normal;
        ASSERT_TRUE(RayToModel(c.model, c.world, &origin, &ahead, &distance, &normal));
        EXPECT_NEAR(distance, 5.0f, 1e-4f);
        EXPECT_NEAR(normal.Dot(-ahead), 1.0f, 1e-5f) << "the wall faces the ray";
    }
    // Repeats the box's hit with plain world coordinates, so it doesn't depend on the rotation
    // helper: from x = 90 to the plane at x = 100 is 10 units.
    const Vector3 origin(90, 3, 50), ahead(1, 0, 0);
    float distance = -1.0f;
    Vector3 normal;
    EXPECT_TRUE(RayToModel(box.Models[box.Kind], &box.World, &origin, &ahead, &distance, &normal));
    EXPECT_NEAR(distance, 10.0f, 1e-4f) << "yaw 90 puts the box's plane at x = 100";
}

#include "game/RayTests.h"

#include "framework/ZuMesh.h"
#include "framework/ZuModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// Out-parameter values no test result can produce, to show what was not written.
constexpr float kUntouchedDistance = -123.0f;
const Vector3 kUntouchedVector(-7.0f, -8.0f, -9.0f);

// A node whose mesh holds only the CPU copies the ray tests read. Each quad
// (a, b, c, d) becomes the faces (a, b, c) and (a, c, d), whose normal is
// (b - a) x (c - a).
ZuModelNode QuadNode(std::initializer_list<std::array<Vector3, 4>> quads, const Matrix& transform = Matrix::Identity)
{
    auto mesh = std::make_shared<ZuMesh>();
    for (const auto& q : quads) {
        const auto base = static_cast<std::uint32_t>(mesh->Positions.size());
        mesh->Positions.insert(mesh->Positions.end(), q.begin(), q.end());
        mesh->Faces.push_back({{base, base + 1, base + 2}});
        mesh->Faces.push_back({{base, base + 2, base + 3}});
    }
    ZuModelNode node;
    node.Transform = transform;
    node.Mesh = mesh;
    return node;
}

// Horizontal quad at height y, about `half` out from the origin each way, facing
// up (or down). It is lopsided so that its diagonal misses the points the tests
// aim at, where the two triangles' edge tests would meet.
std::array<Vector3, 4> Floor(float y, float half = 10.0f, bool up = true)
{
    const Vector3 a(-half, y, -half), b(-half, y, half + 3), c(half + 1, y, half + 3), d(half + 1, y, -half);
    return up ? std::array<Vector3, 4>{a, b, c, d} : std::array<Vector3, 4>{a, d, c, b};
}

// Vertical square in the plane z = `z`, facing -z.
std::array<Vector3, 4> WallFacingMinusZ(float z)
{
    return {Vector3(-10.0f, -10.0f, z), Vector3(-10.0f, 10.0f, z), Vector3(10.0f, 10.0f, z),
            Vector3(10.0f, -10.0f, z)};
}

// Vertical wall through (0, y, 1) with normal (-0.6, 0, -0.8): the plane
// z = 1 - 0.75 x.
std::array<Vector3, 4> SlantedWall()
{
    return {Vector3(-4.0f, -10.0f, 4.0f), Vector3(-4.0f, 10.0f, 4.0f), Vector3(4.0f, 10.0f, -2.0f),
            Vector3(4.0f, -10.0f, -2.0f)};
}

ZuModel ModelOf(std::initializer_list<ZuModelNode> nodes)
{
    ZuModel model;
    model.Nodes.assign(nodes.begin(), nodes.end());
    return model;
}

void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

// The worked cases of the collision code: a floor under the feet, a wall ahead,
// a slanted wall with and without reach.
TEST(RayMeshPushOut, PushesTheOriginToTheLimitFromTheHitPlane)
{
    struct Case {
        const char* name;
        ZuModel model;
        Vector3 origin, direction;
        float limit;
        bool pushed;
        float distance;
        Vector3 push;
    };
    const Case cases[] = {
        {"floor", ModelOf({QuadNode({Floor(0.8f)})}), {0, 2, 0}, {0, -1, 0}, 1.5f, true, 1.2f, {0, 0.3f, 0}},
        {"straight wall", ModelOf({QuadNode({WallFacingMinusZ(1.0f)})}), {0, 1, 0}, {0, 0, 1}, 1.2f, true, 1.0f,
         {0, 0, -0.2f}},
        {"slanted wall", ModelOf({QuadNode({SlantedWall()})}), {0, 1, 0}, {0, 0, 1}, 1.2f, true, 1.0f,
         {-0.24f, 0, -0.32f}},
        {"slanted wall, short reach", ModelOf({QuadNode({SlantedWall()})}), {0, 1, 0}, {0, 0, 1}, 0.7f, false, 1.0f,
         kUntouchedVector},
        // Exact in binary: the origin lies exactly `limit` above the floor, which is
        // still within reach, and the push is zero.
        {"floor exactly at the limit", ModelOf({QuadNode({Floor(0.5f)})}), {1, 2, 3}, {0, -1, 0}, 1.5f, true, 1.5f,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = kUntouchedDistance;
        Vector3 push = kUntouchedVector;
        EXPECT_EQ(RayMeshPushOut(&c.model, Matrix::Identity, &c.origin, &c.direction, &distance, &push, &c.limit),
                  c.pushed);
        EXPECT_NEAR(distance, c.distance, 1e-5f);
        ExpectVectorNear(push, c.push);
    }
}

TEST(RayToModel, ReportsTheNearestHitAndTheUnitWorldNormal)
{
    // The nearer floor comes second, in its own node, so the walk must go on past
    // the first hit.
    const ZuModel model = ModelOf({QuadNode({Floor(-3.0f)}), QuadNode({Floor(0.8f)})});
    const Vector3 origin(1, 2, 1), down(0, -1, 0);
    float distance = kUntouchedDistance;
    Vector3 normal = kUntouchedVector;
    ASSERT_TRUE(RayToModel(&model, &Matrix::Identity, &origin, &down, &distance, &normal));
    EXPECT_NEAR(distance, 1.2f, 1e-6f);
    EXPECT_EQ(normal, Vector3(0, 1, 0));

    const Vector3 slantOrigin(0, 1, 0), ahead(0, 0, 1);
    const ZuModel slanted = ModelOf({QuadNode({SlantedWall()})});
    ASSERT_TRUE(RayToModel(&slanted, &Matrix::Identity, &slantOrigin, &ahead, &distance, &normal));
    ExpectVectorNear(normal, Vector3(-0.6f, 0, -0.8f), 1e-6f);
}

// Each node is placed at its own transform times the owner: here a node scaled
// by 2 under an owner lifted by 0.4 puts the local floor y = 0.2 at y = 0.8.
TEST(RayToModel, PlacesEachNodeByItsTransformThenTheOwner)
{
    const ZuModel model = ModelOf({QuadNode({Floor(0.2f)}, Matrix::CreateScale(2.0f))});
    const Matrix owner = Matrix::CreateTranslation(0, 0.4f, 0);
    const Vector3 origin(0, 2, 0), down(0, -1, 0);
    float distance = kUntouchedDistance;
    Vector3 normal;
    ASSERT_TRUE(RayToModel(&model, &owner, &origin, &down, &distance, &normal));
    EXPECT_NEAR(distance, 1.2f, 1e-5f);
}

// The normal is turned by the whole placement, node transform and owner alike:
// here two quarter turns about y take the local wall facing -z round to face +z.
TEST(RayToModel, NormalIsTurnedByTheNodeTransformAndTheOwner)
{
    const Matrix quarterTurn = Matrix::CreateRotationY(90.0f * 0.017453292f);
    const ZuModel model = ModelOf({QuadNode({WallFacingMinusZ(1.0f)}, quarterTurn)});
    const Matrix owner = quarterTurn * Matrix::CreateTranslation(10, 0, 0);
    const Vector3 origin(10, 1, 5), back(0, 0, -1);
    float distance = kUntouchedDistance;
    Vector3 normal = kUntouchedVector;
    ASSERT_TRUE(RayToModel(&model, &owner, &origin, &back, &distance, &normal));
    EXPECT_NEAR(distance, 6.0f, 1e-5f);
    ExpectVectorNear(normal, Vector3(0, 0, 1));
}

// Distances are counted in lengths of the direction, and a scaled model still
// reports world distances and a unit normal.
TEST(RayToModel, CountsDistancesInDirectionLengthsWhateverTheScale)
{
    const Vector3 origin(0, 2, 0);
    float distance = kUntouchedDistance;
    Vector3 normal;

    const ZuModel floor = ModelOf({QuadNode({Floor(0.8f)})});
    const Vector3 doubleDown(0, -2, 0);
    ASSERT_TRUE(RayToModel(&floor, &Matrix::Identity, &origin, &doubleDown, &distance, &normal));
    EXPECT_NEAR(distance, 0.6f, 1e-6f);

    // Local floor y = 0.02 under a scale of 30 lies at world y = 0.6.
    const ZuModel small = ModelOf({QuadNode({Floor(0.02f, 1.0f)})});
    const Matrix scaled = Matrix::CreateScale(30.0f);
    const Vector3 down(0, -1, 0);
    ASSERT_TRUE(RayToModel(&small, &scaled, &origin, &down, &distance, &normal));
    EXPECT_NEAR(distance, 1.4f, 1e-5f);
    EXPECT_NEAR(normal.Length(), 1.0f, 1e-6f);
    ExpectVectorNear(normal, Vector3(0, 1, 0), 1e-6f);
}

// With a direction of length 2 the push still puts the origin `limit` from the plane.
TEST(RayMeshPushOut, PushIsTheSameForALongerDirection)
{
    const ZuModel floor = ModelOf({QuadNode({Floor(0.8f)})});
    const Vector3 origin(0, 2, 0), doubleDown(0, -2, 0);
    const float limit = 1.5f;
    float distance = kUntouchedDistance;
    Vector3 push = kUntouchedVector;
    ASSERT_TRUE(RayMeshPushOut(&floor, Matrix::Identity, &origin, &doubleDown, &distance, &push, &limit));
    EXPECT_NEAR(distance, 0.6f, 1e-6f);
    ExpectVectorNear(push, Vector3(0, 0.3f, 0));
}

TEST(RayToModel, HitsARayStartingOnATriangleAtDistanceZero)
{
    const ZuModel floor = ModelOf({QuadNode({Floor(0.8f)})});
    const Vector3 onFloor(1, 0.8f, 2), down(0, -1, 0);
    float distance = kUntouchedDistance;
    Vector3 normal;
    ASSERT_TRUE(RayToModel(&floor, &Matrix::Identity, &onFloor, &down, &distance, &normal));
    EXPECT_EQ(distance, 0.0f);
}

TEST(RayToModel, MissesLeaveTheOutParametersUntouched)
{
    auto noFaces = std::make_shared<ZuMesh>();
    noFaces->Positions = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)};
    ZuModelNode withoutMesh = QuadNode({Floor(0.8f)});
    withoutMesh.Mesh.reset();
    ZuModelNode emptyMesh;
    emptyMesh.Mesh = noFaces;
    // A face pointing past the vertices, as a broken file could hold, is no triangle.
    ZuModelNode badIndex = QuadNode({Floor(0.8f)});
    for (ZuMeshFace& face : badIndex.Mesh->Faces)
        face.Idx[2] = 4;

    struct Case { const char* name; ZuModel model; Vector3 origin, direction; };
    const Case cases[] = {
        {"no nodes", ZuModel(), {0, 2, 0}, {0, -1, 0}},
        {"nodes without meshes or faces", ModelOf({withoutMesh, emptyMesh}), {0, 2, 0}, {0, -1, 0}},
        {"face index past the vertices", ModelOf({badIndex}), {0, 2, 0}, {0, -1, 0}},
        {"parallel above the floor", ModelOf({QuadNode({Floor(0.8f)})}), {-20, 2, 0}, {1, 0, 0}},
        {"parallel in the floor's plane", ModelOf({QuadNode({Floor(0.8f)})}), {-20, 0.8f, 0}, {1, 0, 0}},
        {"floor behind the ray", ModelOf({QuadNode({Floor(0.8f)})}), {0, 2, 0}, {0, 1, 0}},
        {"beside the floor", ModelOf({QuadNode({Floor(0.8f)})}), {20, 2, 0}, {0, -1, 0}},
        {"zero direction", ModelOf({QuadNode({Floor(0.8f)})}), {0, 2, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = kUntouchedDistance;
        Vector3 normal = kUntouchedVector;
        EXPECT_FALSE(RayToModel(&c.model, &Matrix::Identity, &c.origin, &c.direction, &distance, &normal));
        EXPECT_EQ(distance, kUntouchedDistance);
        EXPECT_EQ(normal, kUntouchedVector);

        Vector3 push = kUntouchedVector;
        const float limit = 1.5f;
        EXPECT_FALSE(RayMeshPushOut(&c.model, Matrix::Identity, &c.origin, &c.direction, &distance, &push, &limit));
        EXPECT_EQ(distance, kUntouchedDistance);
        EXPECT_EQ(push, kUntouchedVector);
    }
}

// From below, the floor is hit on its back: the normal faces along the ray, the
// cosine is negative and no push comes, but the distance is written.
TEST(RayMeshPushOut, BackSideHitWritesTheDistanceButNoPush)
{
    const ZuModel floor = ModelOf({QuadNode({Floor(0.8f)})});
    const Vector3 below(0, 0, 0), up(0, 1, 0);
    float distance = kUntouchedDistance;
    Vector3 normal = kUntouchedVector;
    ASSERT_TRUE(RayToModel(&floor, &Matrix::Identity, &below, &up, &distance, &normal));
    EXPECT_NEAR(distance, 0.8f, 1e-6f);
    EXPECT_EQ(normal, Vector3(0, 1, 0));

    const float limit = 1.5f;
    distance = kUntouchedDistance;
    Vector3 push = kUntouchedVector;
    EXPECT_FALSE(RayMeshPushOut(&floor, Matrix::Identity, &below, &up, &distance, &push, &limit));
    EXPECT_NEAR(distance, 0.8f, 1e-6f);
    EXPECT_EQ(push, kUntouchedVector);
}

// Two coincident triangles facing opposite ways: whichever comes first, in node
// order and in face order, gives the normal. Every value here is exact in
// binary, so both distances are exactly 1.5.
TEST(RayToModel, EqualDistancesKeepTheFirstTriangle)
{
    const Vector3 origin(1, 2, 3), down(0, -1, 0);
    struct Case { const char* name; ZuModel model; Vector3 normal; };
    const Case cases[] = {
        {"faces up then down", ModelOf({QuadNode({Floor(0.5f, 10, true), Floor(0.5f, 10, false)})}), {0, 1, 0}},
        {"faces down then up", ModelOf({QuadNode({Floor(0.5f, 10, false), Floor(0.5f, 10, true)})}), {0, -1, 0}},
        {"nodes up then down", ModelOf({QuadNode({Floor(0.5f, 10, true)}), QuadNode({Floor(0.5f, 10, false)})}),
         {0, 1, 0}},
        {"nodes down then up", ModelOf({QuadNode({Floor(0.5f, 10, false)}), QuadNode({Floor(0.5f, 10, true)})}),
         {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = kUntouchedDistance;
        Vector3 normal;
        ASSERT_TRUE(RayToModel(&c.model, &Matrix::Identity, &origin, &down, &distance, &normal));
        EXPECT_EQ(distance, 1.5f);
        EXPECT_EQ(normal, c.normal);
    }
}

// Under a non-uniform scale the normal is turned by the placement itself and can
// end up perpendicular to a ray that still hits the triangle. Its cosine is 0 and
// the push would be infinite: such a hit must push nothing.
TEST(RayMeshPushOut, HitWithZeroCosineGivesNoPush)
{
    // The plane x + y = 1 in the node's space, stretched by 2 along x.
    const std::array<Vector3, 4> slope = {Vector3(-9, 10, -10), Vector3(10, -9, -10), Vector3(10, -9, 10),
                                          Vector3(-9, 10, 10)};
    const ZuModel model = ModelOf({QuadNode({slope})});
    const Matrix owner = Matrix::CreateScale(2.0f, 1.0f, 1.0f);
    const Vector3 origin(0, 5, 0), direction(1, -2, 0);

    float distance = kUntouchedDistance;
    Vector3 normal;
    ASSERT_TRUE(RayToModel(&model, &owner, &origin, &direction, &distance, &normal));
    ASSERT_EQ((-direction).Dot(normal), 0.0f) << "the fixture must produce a zero cosine";

    const float limit = 1.5f;
    const float hitDistance = distance;
    distance = kUntouchedDistance;
    Vector3 push = kUntouchedVector;
    EXPECT_FALSE(RayMeshPushOut(&model, owner, &origin, &direction, &distance, &push, &limit));
    EXPECT_EQ(distance, hitDistance);
    EXPECT_EQ(push, kUntouchedVector);
}

TEST(HitTestModel, TestsOnlyWithinRangeOfThePlacement)
{
    // A floor wide enough to lie under the origin wherever it is placed, so that
    // any ray test would hit it: a false result means no test ran.
    const ZuModel floor = ModelOf({QuadNode({Floor(0.8f, 500.0f)})});
    const Vector3 origin(0, 2, 0), down(0, -1, 0);
    const float limit = 1.5f;
    struct Case { const char* name; Vector3 placement; float range; bool pushed; };
    const Case cases[] = {
        {"out of range", {100, 0, 0}, 50.0f, false},
        {"exactly at range", {0, -28, 0}, 30.0f, false},
        {"within range", {100, 0, 0}, 101.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix owner = Matrix::CreateTranslation(c.placement);
        float distance = kUntouchedDistance;
        Vector3 push = kUntouchedVector;
        EXPECT_EQ(HitTestModel(&floor, &owner, &origin, &down, &distance, &push, &c.range, &limit), c.pushed);
        if (c.pushed) {
            EXPECT_NEAR(distance, 1.2f, 1e-5f);
            ExpectVectorNear(push, Vector3(0, 0.3f, 0));
        } else {
            EXPECT_EQ(distance, kUntouchedDistance);
            EXPECT_EQ(push, kUntouchedVector);
        }
    }
}

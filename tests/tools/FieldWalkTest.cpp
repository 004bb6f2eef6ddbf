// The generated field, placed by the map's own tables, is one walkable field:
// floors at the heights the route needs, slopes that chain, walls that stop a
// walker at their heights, all through the game's own ray tests (which push
// only off a triangle's front face, so a flipped face shows as a missing floor
// or wall).
#include "framework/ZuModelCache.h"
#include "game/RayTests.h"
#include "game/field/C_CollisionBox.h"
#include "game/field/C_Ground.h"
#include "game/field/C_HighGround.h"
#include "game/field/C_Map.h"
#include "game/field/C_Pole.h"
#include "game/field/C_SmallGround.h"
#include "game/field/C_Slope.h"
#include "game/field/C_Step.h"
#include "game/field/C_Summit.h"
#include "game/gimmick/C_Bridge.h"
#include "game/MovementHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

const Vector3 Down(0, -1, 0);
// Far enough to find any floor or wall under or before a probe; the ray tests
// still push only off front faces.
constexpr float Reach = 200.0f;

// One floor or wall at its place, with the range its testers use.
struct Placed {
    std::string Name;
    const ZuModel* Model;
    Matrix World;
    float Range;
};

// The floors as the player tests them, with its ranges.
std::vector<Placed> Floors(const C_Map& map)
{
    std::vector<Placed> floors;
    for (std::size_t i = 0; i < map.Grounds.size(); ++i)
        floors.push_back({"ground " + std::to_string(i), map.Grounds[i]->CollisionModel, map.Grounds[i]->World, 100});
    for (std::size_t i = 0; i < map.Slopes.size(); ++i)
        floors.push_back({"slope " + std::to_string(i), map.Slopes[i]->Model, map.Slopes[i]->World, 80});
    for (std::size_t i = 0; i < map.Steps.size(); ++i)
        floors.push_back({"step " + std::to_string(i), map.Steps[i]->Model, map.Steps[i]->World, 40});
    floors.push_back({"small ground", map.SmallGround->CollisionModel, map.SmallGround->World, 40});
    floors.push_back({"summit", map.Summit->Model, map.Summit->World, 85});
    floors.push_back({"high ground", map.HighGround->Model, map.HighGround->World, 30});
    return floors;
}

struct Hit {
    std::string Name;
    float Y; // world height of the surface hit
};

// The highest front-facing floor straight below `from` that a walker there
// would find within each floor's range.
std::optional<Hit> FloorBelow(const std::vector<Placed>& floors, const Vector3& from)
{
    std::optional<Hit> best;
    for (const Placed& f : floors) {
        float distance = -1.0f;
        Vector3 push;
        if (HitTestModel(f.Model, &f.World, &from, &Down, &distance, &push, &f.Range, &Reach)) {
            const float y = from.y - distance;
            if (!best || y > best->Y)
                best = Hit{f.Name, y};
        }
    }
    return best;
}

// Whether a walker at `at` moving along `direction` is pushed back by the wall
// within `limit`, as the walkers' wall tests do.
bool Stops(const Placed& wall, const Vector3& at, const Vector3& direction, float limit, Vector3* push = nullptr)
{
    float distance = -1.0f;
    Vector3 correction;
    const bool hit = HitTestModel(wall.Model, &wall.World, &at, &direction, &distance, &correction, &wall.Range, &limit);
    if (push)
        *push = correction;
    return hit;
}

Placed Wall(const C_Map& map, std::size_t index, float range)
{
    const C_CollisionBox& box = *map.CollisionBoxes[index];
    return {"collision box " + std::to_string(index), box.Models[box.Kind], box.World, range};
}

constexpr float PlayerWallRange = 115.0f, PlayerWallLimit = 1.8f;
constexpr float BoarWallRange = 110.0f, BoarWallLimit = 1.2f, BoarY = 92.0f;
// The player's origin over a level floor (its floor test reaches 1.5 down) and
// over a slope or the high ground (2.8 lengths of its 1.3-long ray, settling at 1.5).
constexpr float BodyAboveFloor = 1.5f;
constexpr float BodyAboveSlope = 1.95f;

class FieldWalk : public testing::Test {
protected:
    static void SetUpTestSuite() { map_ = new C_Map(); }
    static void TearDownTestSuite()
    {
        delete map_;
        map_ = nullptr;
        ZuModelCache::GetInstance().Entries.clear();
    }
    static const C_Map& Map() { return *map_; }
    static C_Map* map_;
};
C_Map* FieldWalk::map_ = nullptr;

} // namespace

TEST_F(FieldWalk, TheStartRestsOnGroundZero)
{
    const Vector3 start(0.0f, 1.5f, 0.0f);
    const C_Ground& ground = *Map().Grounds[0];
    float distance = -1.0f;
    Vector3 normal;
    ASSERT_TRUE(RayToModel(ground.CollisionModel, &ground.World, &start, &Down, &distance, &normal));
    EXPECT_NEAR(distance, 1.5f, 1e-4f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f) << "the floor's top faces up";
    // The player's own floor test at its start: a front face within its floor distance.
    const Vector3 playerDown(0.0f, -1.3f, 0.0f);
    const float range = 100.0f, limit = 1.5f;
    Vector3 push;
    EXPECT_TRUE(HitTestModel(ground.CollisionModel, &ground.World, &start, &playerDown, &distance, &push, &range, &limit));
    EXPECT_GE(push.y, 0.0f);
}

TEST_F(FieldWalk, TheTwoGroundsLieAtLevelsZeroAndFifteenOverTheirWholeExtent)
{
    const std::vector<Placed> floors = Floors(Map());
    struct Probe {
        Vector3 At;
        const char* Floor;
        float Y;
    };
    const Probe probes[] = {
        {{0, 10, 0}, "ground 0", 0},          {{50, 10, 150}, "ground 0", 0},     {{-29, 10, -8}, "ground 0", 0},
        {{52, 10, -8}, "ground 0", 0},         {{-29, 10, 160}, "ground 0", 0},    {{0, 25, 170}, "ground 1", 15},
        {{50, 25, 340}, "ground 1", 15},       {{-29, 25, 200}, "ground 1", 15},   {{0, 25, 300}, "ground 1", 15},
        {{40, 10, 60}, "ground 0", 0},         // under box 1's start
        {{0, 25, 330}, "ground 1", 15},        // under box 2's start
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "(" << p.At.x << ", " << p.At.y << ", " << p.At.z << ")");
        const std::optional<Hit> hit = FloorBelow(floors, p.At);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Name, p.Floor);
        EXPECT_NEAR(hit->Y, p.Y, 1e-3f);
    }
    // The drawn grounds show their floors where the collision floors are.
    float distance = -1.0f;
    Vector3 normal;
    const Vector3 above(0, 25, 300);
    ASSERT_TRUE(RayToModel(Map().Grounds[1]->Model, &Map().Grounds[1]->World, &above, &Down, &distance, &normal));
    EXPECT_NEAR(above.y - distance, 15.0f, 1e-3f);
}

// Each slime spawns above a floor it can fall onto, with the slimes' ranges.
TEST_F(FieldWalk, EverySlimeSpawnsAboveAFloor)
{
    std::vector<Placed> floors;
    for (const C_Ground* g : Map().Grounds)
        floors.push_back({"ground", g->CollisionModel, g->World, 100});
    for (const C_Slope* s : Map().Slopes)
        floors.push_back({"slope", s->Model, s->World, 80});
    floors.push_back({"small ground", Map().SmallGround->CollisionModel, Map().SmallGround->World, 40});
    const Vector3 spawns[] = {{0, 20, 200},    {-10, 20, 300},  {10, 20, 300},   {-150, 38, 250},
                              {-150, 38, 245}, {-190, 55, 300}, {-200, 55, 300}, {-200, 57, 310},
                              {-180, 70, 400}, {-190, 70, 400}, {-170, 70, 400}};
    for (const Vector3& spawn : spawns) {
        SCOPED_TRACE(testing::Message() << "slime at (" << spawn.x << ", " << spawn.y << ", " << spawn.z << ")");
        const std::optional<Hit> hit = FloorBelow(floors, spawn);
        ASSERT_TRUE(hit);
        EXPECT_LT(hit->Y, spawn.y - 1.6f) << "it does not start inside the floor";
        EXPECT_GT(hit->Y, spawn.y - 10.0f) << "it lands near where it was put";
    }
}

// The route from level 15 to the summit: each floor hands on to the next with a
// rise that the player's slope test (2.8 lengths of its 1.3-long ray) or a jump
// from a box covers.
TEST_F(FieldWalk, TheSlopesChainFromLevelFifteenToTheSummit)
{
    const std::vector<Placed> floors = Floors(Map());
    // Probed from a walker's height over the floor expected, within the floors' ranges.
    auto heightAt = [&](float x, float z, const char* expected, float near) {
        const std::optional<Hit> hit = FloorBelow(floors, {x, near + 3.0f, z});
        EXPECT_TRUE(hit) << x << ", " << z;
        if (!hit)
            return -1000.0f;
        EXPECT_EQ(hit->Name, expected) << x << ", " << z;
        return hit->Y;
    };
    struct Seam {
        const char* What;
        float X0, Z0;
        const char* From;
        float X1, Z1;
        const char* To;
        float Level; // about the height of both sides
        float Rise;  // largest step up across the seam
    };
    const Seam seams[] = {
        {"ground 1 to slope 0's foot", -29.5f, 239, "ground 1", -31.0f, 239, "slope 0", 15, 0.5f},
        {"slope 0's ramp to its landing", -124, 239, "slope 0", -127, 239, "slope 0", 34, 0.5f},
        {"small ground to slope 1's foot", -199, 282, "small ground", -199, 284, "slope 1", 47, 1.5f},
        {"slope 1's landing to slope 2's foot", -178, 400, "slope 1", -172, 400, "slope 2", 67, 1.0f},
        {"slope 2's landing to the summit", -60, 390, "slope 2", -60, 370, "summit", 86, 0.5f},
        {"the summit to the high ground", -60, 300, "summit", -50, 300, "high ground", 86.5f, 0.8f},
    };
    for (const Seam& s : seams) {
        SCOPED_TRACE(s.What);
        const float from = heightAt(s.X0, s.Z0, s.From, s.Level);
        const float to = heightAt(s.X1, s.Z1, s.To, s.Level);
        EXPECT_LE(to - from, s.Rise);
        EXPECT_GT(to - from, -0.5f) << "no step down along the way up";
    }
    // The levels the route names.
    EXPECT_NEAR(heightAt(-150, 240, "slope 0", 34), 34.0f, 0.05f);
    EXPECT_NEAR(heightAt(-195.5f, 252, "small ground", 47), 47.0f, 0.05f);
    EXPECT_NEAR(heightAt(-199, 400, "slope 1", 67), 67.2f, 0.05f);
    EXPECT_NEAR(heightAt(-60, 408, "slope 2", 86), 86.0f, 0.05f);
    EXPECT_NEAR(heightAt(-100, 330, "summit", 86), 86.31f, 0.05f);
    EXPECT_NEAR(heightAt(-41.2f, 300, "high ground", 87), 87.0f, 0.05f);
    // A plain jump (12 up) from box 2's top on slope 0's landing reaches the small ground.
    constexpr float BoxSize = 7.0f, JumpRise = 12.0f;
    const float boxTop = heightAt(-172, 240, "slope 0", 34) + BoxSize;
    EXPECT_LT(heightAt(-178, 240, "small ground", 47) - boxTop, JumpRise - 1.0f);
}

// Level 0 to level 15: box 1 pushed against step 1, climbed (top 7), then a jump onto the step.
TEST_F(FieldWalk, StepOneIsTheWayUpFromBoxOne)
{
    const C_Step& step = *Map().Steps[1];
    float distance = -1.0f;
    Vector3 normal;
    const Vector3 walker(10.0f, 3.5f, 160.0f), ahead(0, 0, 1);
    ASSERT_TRUE(RayToModel(step.Model, &step.World, &walker, &ahead, &distance, &normal));
    EXPECT_NEAR(walker.z + distance, 164.3f, 1e-3f);
    EXPECT_NEAR(normal.z, -1.0f, 1e-5f) << "its face turns toward the box pushed against it";
    const std::optional<Hit> top = FloorBelow(Floors(Map()), {10.0f, 25.0f, 166.0f});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->Y, 15.0f, 1e-3f);
    constexpr float BoxTop = 7.0f, JumpRise = 12.0f;
    EXPECT_LT(top->Y - BoxTop, JumpRise - BodyAboveFloor);
}

TEST_F(FieldWalk, TheWallsStopAWalkerAtTheirHeights)
{
    const C_Map& map = Map();
    struct Case {
        const char* What;
        std::size_t Box;
        Vector3 At, Toward;
        bool Stopped;
        float Range, Limit;
    };
    const Case cases[] = {
        {"ground 0's east edge", 7, {53.5f, BodyAboveFloor, 73}, {1, 0, 0}, true, PlayerWallRange, PlayerWallLimit},
        {"ground 0's west edge", 8, {-30, BodyAboveFloor, 73}, {-1, 0, 0}, true, PlayerWallRange, PlayerWallLimit},
        {"walking away from a wall", 7, {53.5f, BodyAboveFloor, 73}, {-1, 0, 0}, false, PlayerWallRange, PlayerWallLimit},
        {"before step 1 on ground 0", 10, {10, BodyAboveFloor, 162.5f}, {0, 0, 1}, true, PlayerWallRange, PlayerWallLimit},
        {"before step 1, on box 1", 10, {10, 7 + BodyAboveFloor, 162.5f}, {0, 0, 1}, false, PlayerWallRange,
         PlayerWallLimit},
        {"box 2 at slope 0's landing end", 11, {-173.5f, 37.5f, 240}, {-1, 0, 0}, true, PlayerWallRange,
         PlayerWallLimit},
        {"on box 2 at the landing end", 11, {-173.5f, 41 + BodyAboveFloor, 240}, {-1, 0, 0}, false, PlayerWallRange,
         PlayerWallLimit},
        {"ground 1's north edge", 16, {0, 15 + BodyAboveFloor, 342}, {0, 0, 1}, true, PlayerWallRange, PlayerWallLimit},
        {"the lowered bridge's side", 13, {70, 15 + BodyAboveFloor, 284.5f}, {0, 0, -1}, true, PlayerWallRange, PlayerWallLimit},
        {"the boar at the plateau's east edge", 22, {-36.5f, BoarY, 350}, {1, 0, 0}, true, BoarWallRange,
         BoarWallLimit},
        {"the boar at the plateau's west side", 26, {-167, BoarY, 322}, {-1, 0, 0}, true, BoarWallRange,
         BoarWallLimit},
        {"the boar at the plateau's north edge", 27, {-100, BoarY, 382.8f}, {0, 0, 1}, true, BoarWallRange,
         BoarWallLimit},
        {"the boar at the plateau's south edge", 30, {-100, BoarY, 278.5f}, {0, 0, -1}, true, BoarWallRange,
         BoarWallLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Placed wall = Wall(map, c.Box, c.Range);
        Vector3 push;
        EXPECT_EQ(Stops(wall, c.At, c.Toward, c.Limit, &push), c.Stopped);
        if (c.Stopped) {
            EXPECT_LT(push.Dot(c.Toward), 0.0f) << "pushed back, not on";
        }
    }
}

// While raised the drawbridge is a wall before the castle; lowered, a floor at
// level 15 out to the clear trigger at x 70.
TEST_F(FieldWalk, TheDrawbridgeIsAWallRaisedAndAFloorLowered)
{
    const ZuModel* bridge = ZuModelCache::GetInstance().Get(C_Bridge::ModelPath);
    const ZuModel* collision = ZuModelCache::GetInstance().Get(C_Bridge::CollisionModelPath);
    const Matrix translation = Matrix::CreateTranslation(C_Bridge::HingePosition);
    const Matrix turn = Matrix::CreateRotationY(C_Bridge::TurnYawDegrees * DegreesToRadians);
    const Matrix raised = turn * Matrix::CreateRotationZ(90.0f * DegreesToRadians) * translation;
    const Matrix lowered = turn * translation;
    const float range = 30.0f, wallLimit = 2.0f, floorLimit = 1.5f;
    float distance = -1.0f;
    Vector3 push;
    const Vector3 before(53.5f, 15.0f + BodyAboveFloor, 302.0f), ahead(1, 0, 0);
    EXPECT_TRUE(HitTestModel(collision, &raised, &before, &ahead, &distance, &push, &range, &wallLimit));
    EXPECT_LT(push.x, 0.0f);
    const Vector3 onIt(70.0f, 15.0f + BodyAboveFloor - 0.1f, 302.0f), playerDown(0, -1.3f, 0);
    EXPECT_TRUE(HitTestModel(collision, &lowered, &onIt, &playerDown, &distance, &push, &range, &floorLimit));
    EXPECT_NEAR(onIt.y - distance * 1.3f, 15.0f, 1e-3f);
    Vector3 normal;
    const Vector3 high(75.0f, 30.0f, 295.0f);
    ASSERT_TRUE(RayToModel(bridge, &lowered, &high, &Down, &distance, &normal));
    EXPECT_NEAR(high.y - distance, 15.0f, 0.6f) << "the drawn bridge lies where its floor is";
}

// Standing on the high ground brings the sword within 5 of the rope's cut point;
// the pole's circle of 3 leaves room to stand there.
TEST_F(FieldWalk, TheHighGroundPutsTheSwordWithinReachOfTheCutPoint)
{
    const Vector3 cutPoint(-41.2f, 90.5f, 300.0f);
    const std::optional<Hit> floor = FloorBelow(Floors(Map()), {cutPoint.x, 100.0f, cutPoint.z});
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->Name, "high ground");
    const Vector3 player(cutPoint.x, floor->Y + BodyAboveSlope, cutPoint.z);
    // The sword's grip hangs from the hand, within 2 of the body's origin.
    constexpr float SwordFromBody = 2.0f, RopeCutRange = 5.0f;
    EXPECT_LT((player - cutPoint).Length() + SwordFromBody, RopeCutRange);
    const std::optional<Hit> summit = FloorBelow(Floors(Map()), {-60.0f, 95.0f, 300.0f});
    ASSERT_TRUE(summit);
    ASSERT_EQ(summit->Name, "summit");
    EXPECT_LT(floor->Y, summit->Y + BodyAboveFloor) << "under the origin of a player on the summit, who walks onto it";
    const Vector3 pole = Map().Pole->World.Translation();
    EXPECT_GT(std::hypot(player.x - pole.x, player.z - pole.z), 3.0f);
}

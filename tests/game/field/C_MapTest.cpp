/*
 * Checks that a newly built map sets out its pieces by the hand-written tables below, draws them
 * in a fixed order, and can be ray-tested at the places the tables give. The tables list pieces in
 * the order the map stores them, because the comparison goes by index. The placement test reads
 * matrices only. The drawing and ray tests swap the contents of the cached models for plain
 * squares, which works because the pieces and the cache share the same model objects. A map
 * therefore has to exist before a whole-cache fill, and the cache is emptied before each of these
 * maps is built.
 */
#include "game/field/C_Map.h"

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

#include "tests/framework/ZuShaderTestSupport.h"
#include "tests/support/WithoutAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <string>
#include <vector>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;
using DirectX::SimpleMath::Vector4;

// One piece as the tables give it. Tables for pieces without a kind leave the last field at 0, and
// it is then never compared.
struct Expected {
    Vector3 position;
    // In degrees about the y axis; turned into radians only when compared.
    float yaw = 0.0f;
    int kind = 0;
};

// A row of the field's layout as it is written down: each coordinate is one
// value for the whole row or one value per piece.
struct Row {
    // At least one value each, since a list shorter than the longest falls back to its first
    // element.
    std::vector<float> xs, ys, zs;
    float yaw;
    int kind;
};

// Expands a row into one entry per piece, in the order written. For example xs {-188, -198, -208,
// -183}, ys {48.5} and zs {223} give four pieces, all at y 48.5 and z 223, with the row's yaw and
// kind.
void Append(std::vector<Expected>& out, const Row& row)
{
    // The longest list sets the number of pieces.
    const std::size_t n = std::max({row.xs.size(), row.ys.size(), row.zs.size()});
    // A list of full length is read piece by piece; any other length counts as a single shared
    // value, so a list of 2 beside one of 4 would silently use its first value four times.
    auto at = [n](const std::vector<float>& values, std::size_t i) { return values.size() == n ? values[i] : values[0]; };
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back({{at(row.xs, i), at(row.ys, i), at(row.zs, i)}, row.yaw, row.kind});
    }
}

// Builds the 118 fences: 38 from the loops and single rows at the top, 80 from the table after
// them. The order is part of the expectation, so a new fence goes where the map creates it and not
// simply at the end.
std::vector<Expected> ExpectedFences()
{
    using namespace FenceKind;
    std::vector<Expected> fences;
    // 17 fences along x 55, from z 0 to z 160 in steps of 10.
    for (int i = 0; i <= 16; ++i) {
        fences.push_back({{55, 0, 10.0f * i}, 0, TwoFence});
    }
    // 11 fences on the level 15 higher, from z 171.1 to 271.1. Positions are compared exactly, so
    // even a rewriting of this sum that rounds differently could fail the test.
    for (int i = 0; i <= 10; ++i) {
        fences.push_back({{55, 15, 171.1f + 10.0f * i}, 0, TwoFence});
    }
    // Two fences, at z 331 and 336; x and y are shared by both.
    Append(fences, {{55}, {15}, {331, 336}, 0, TwoFence});
    Append(fences, {{-22.6f}, {15}, {343.5f}, 90, TwoFence});
    // Seven fences running toward smaller x, from 42.5 down to -17.5.
    for (int i = 0; i <= 6; ++i) {
        fences.push_back({{42.5f - 10.0f * i, 15, 343.5f}, 90, TwoFence});
    }
    const Row rows[] = {
        {{55}, {15}, {163.5f}, 0, OneFence},
        {{55}, {15}, {278.5f}, 180, OneFence},
        {{-28.1f}, {15}, {343.5f}, 90, OneFence},
        {{55}, {15}, {318.5f}, 0, OneFence},
        {{52.5f}, {15}, {343.4f}, 270, CornerFence},
        {{55}, {15}, {323.5f}, 0, SideOneFence},
        {{-155, -145, -135, -165, -175}, {34}, {222.5f}, 90, TwoFence},
        {{-127.7f}, {34}, {222.5f}, 270, OneFence},
        {{-178}, {48.5f}, {223}, 270, OneFence},
        {{-188, -198, -208, -183}, {48.5f}, {223}, 90, TwoFence},
        {{-213}, {48.5f}, {223}, 90, CornerFence},
        {{-215.555f}, {48.5f}, {230.6f, 240.6f, 250.6f, 260.6f, 270.6f, 280.6f}, 0, TwoFence},
        {{-215.555f}, {67.5f}, {380}, 0, OneFence},
        {{-215.555f}, {67.5f}, {385}, 0, SideOneFence},
        {{-215.555f}, {67.5f}, {392.6f, 402.6f, 412.6f}, 0, TwoFence},
        {{-215.555f}, {67.5f}, {422.5f}, 180, CornerFence},
        {{-188, -198, -208, -183, -175.7f}, {67.5f}, {425.05f}, 90, TwoFence},
        {{-78.45f, -75.5f}, {86}, {425.05f}, 90, SideOneFence},
        {{-67.9f, -57.9f, -47.9f}, {86}, {425.05f}, 90, TwoFence},
        {{-37.9f}, {86}, {425.05f}, 270, CornerFence},
        {{-35.4f},
         {86},
         {419.6f, 409.6f, 399.6f, 389.6f, 379.6f, 369.6f, 359.6f, 349.6f, 339.6f, 329.6f, 319.6f, 309.6f, 299.6f,
          289.6f},
         0,
         TwoFence},
        {{-35.4f}, {86}, {279.6f}, 0, CornerFence},
        {{-42.8f, -52.8f, -62.8f, -72.8f, -82.8f, -92.8f, -102.8f, -112.8f, -122.8f, -132.8f, -142.8f, -152.8f},
         {86},
         {277.1f},
         90,
         TwoFence},
        {{-160.5f}, {86}, {277.1f}, 90, SideOneFence},
        {{-165.8f}, {86}, {277.1f}, 90, CornerFence},
        {{-168.34f},
         {86},
         {374.6f, 364.6f, 354.6f, 344.6f, 334.6f, 324.6f, 314.6f, 304.6f, 294.6f, 284.6f},
         0,
         TwoFence},
    };
    for (const Row& row : rows) {
        Append(fences, row);
    }
    return fences;
}

// The 31 boxes in the map's order. The kind matters beyond the comparison here: it is the index by
// which a box picks its model, so it decides which shape a ray meets.
std::vector<Expected> ExpectedCollisionBoxes()
{
    using namespace CollisionKind;
    return {
        {{55, 0, -9}, 45, Minimam},
        {{54, -17.8f, 162}, -45, Minimam},
        {{-31, -17.8f, 162}, 45, Minimam},
        {{52, 15, 345}, -45, Minimam},
        {{-26, 15, 345}, 45, Minimam},
        {{-31.5f, 0, -10}, -45, Minimam},
        {{-215.5f, 30, 225}, -45, Minimam},
        {{55, 0, 73}, 0, Large},
        {{-31.5f, 0, 73}, 0, Large},
        {{55, 15, 220}, 0, Collision},
        {{8, -42.3f, 164}, 90, Collision},
        {{-175, -9.5f, 230}, 0, Collision},
        {{55, 15, 330}, 0, Small},
        {{70, 15, 283}, 90, Small},
        {{70, 15, 315}, 90, Small},
        {{11, 0, -12.5f}, 90, Normal},
        {{11, 15, 343.5f}, 90, Normal},
        {{-30, 15, 305}, 0, Normal},
        {{-31.5f, 15, 191}, 0, Mini},
        {{-133.5f, 15, 223}, 90, Big},
        {{-216, 45, 325}, 0, Big},
        {{-135, 60, 425}, 90, Big},
        {{-35, 80, 350.5f}, 0, Mountain},
        {{-175, 45, 322.5f}, 0, MountainSide},
        {{-170, 45, 322.5f}, 0, MountainSide},
        {{-172, 45, 322.5f}, 0, MountainSide},
        {{-168, 45, 322.5f}, 0, MountainSide},
        {{-104, -13, 383.6f}, 90, MountainRight},
        {{-104, -13, 382}, 90, MountainRight},
        {{-102, 0, 263.5f}, 90, MountainRight},
        {{-102, 20, 277.5f}, 90, MountainRight},
    };
}

// Kinds of collision panel, used as indices into a panel's models just as the box kinds are for
// boxes.
constexpr int LargePanel = 0, SmallPanel = 1;

// The second ground lies exactly 15 higher than the first, at y 7.05 against -7.95; the sum is
// left written out to show that.
const std::vector<Expected> ExpectedGrounds = {{{13, -7.95f, 78.5f}, 0}, {{13, 15.0f - 7.95f, 254.5f}, 0}};
const std::vector<Expected> ExpectedSlopes = {
    {{-102.69f, 10.8f, 239}, -90}, {{-199.1f, 44, 355}, 0}, {{-101.8f, 62.8f, 408.4f}, 90}};
const std::vector<Expected> ExpectedSteps = {{{12.5f, 0, -10}, 0},
                                             {{12.5f, 15, 164.3f}, 0},
                                             {{12.5f, 15, 340}, 180},
                                             {{52, 15, 297}, 90},
                                             {{52, 15, 210}, 90}};
// Each entry's last value is the panel's size. Its position serves twice: for the placement check
// and as the point the downward ray is aimed at.
const std::vector<Expected> ExpectedPanels = {
    {{-80, 85, 380}, 90, LargePanel}, {{-45, 85, 310}, 90, SmallPanel}, {{-60, 85, 293}, 0, SmallPanel},
    {{-80, 85, 274}, 90, LargePanel}, {{-37, 85, 320}, 0, SmallPanel},  {{0, 15, 339}, 90, LargePanel},
    {{0, 15, 165}, 90, LargePanel},   {{52, 15, 250}, 0, LargePanel},
};

// Compares the translation exactly, with no tolerance, since a piece should carry the very numbers
// of the layout.
testing::AssertionResult StandsAt(const Matrix& world, const Vector3& p)
{
    const Vector3 t = world.Translation();
    if (t == p) {
        return testing::AssertionSuccess();
    }
    // Nine significant digits are enough to tell any two different floats apart, so a failure
    // never prints two equal-looking positions.
    return testing::AssertionFailure() << std::setprecision(9) << "stands at (" << t.x << ", " << t.y << ", " << t.z
                                       << "), not at (" << p.x << ", " << p.y << ", " << p.z << ")";
}

// Stands exactly at the position, turned by the yaw.
void ExpectPlaced(const Matrix& world, const Expected& e)
{
    EXPECT_TRUE(StandsAt(world, e.position));
    // Only the turn is built, without translation or scale, so a scaled piece fails this check.
    // Yaws that differ by a full turn, such as -90 and 270, pass as the same.
    const Matrix turn = Matrix::CreateRotationY(e.yaw * DegreesToRadians);
    // The first three rows hold the turn, with 0 in the fourth column; the last row holds the
    // translation, which has been compared already. The small tolerance takes up rounding in the
    // sine and cosine.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(world.m[r][c], turn.m[r][c], 1e-6f) << "yaw " << e.yaw << ", row " << r << ", column " << c;
        }
    }
}

// Compares one list of pieces with its table, index by index. It works for any piece type that has
// a World matrix.
template <class Piece>
void ExpectPieces(const char* name, const std::vector<Piece*>& pieces, const std::vector<Expected>& expected)
{
    // The sizes must agree before the loop, which indexes both lists. A failed assertion leaves
    // only this helper, so the calling test goes on to the next list.
    ASSERT_EQ(pieces.size(), expected.size()) << name;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(i));
        ASSERT_NE(pieces[i], nullptr);
        ExpectPlaced(pieces[i]->World, expected[i]);
        // Decided at compile time for each piece type, so types without a Kind member still
        // compile and skip the comparison.
        if constexpr (requires { pieces[i]->Kind; }) {
            EXPECT_EQ(pieces[i]->Kind, expected[i].kind);
        }
    }
}

// The state after a release. A capacity of 0 asks for more than an empty list: the list's memory
// must be given back too. Null pointers are what let a later draw or release pass over the deleted
// pieces.
void ExpectEmpty(const C_Map& map)
{
    EXPECT_EQ(map.Grounds.capacity(), 0u);
    EXPECT_EQ(map.SmallGround, nullptr);
    EXPECT_EQ(map.HighGround, nullptr);
    EXPECT_EQ(map.Fences.capacity(), 0u);
    EXPECT_EQ(map.Wall, nullptr);
    EXPECT_EQ(map.CollisionBoxes.capacity(), 0u);
    EXPECT_EQ(map.Slopes.capacity(), 0u);
    EXPECT_EQ(map.Steps.capacity(), 0u);
    EXPECT_EQ(map.Mountain, nullptr);
    EXPECT_EQ(map.Summit, nullptr);
    EXPECT_EQ(map.Pole, nullptr);
    EXPECT_EQ(map.Sky, nullptr);
    EXPECT_EQ(map.CollisionPanels.capacity(), 0u);
}

// A model, a matrix and where the table puts it: what a ray tester reads.
struct Tested {
    // Used only to name the piece in a failure message.
    std::string name;
    const ZuModel* model;
    // Points at the matrix inside the piece itself, so an entry is valid only while its map is
    // alive and unreleased.
    const Matrix* world;
    Vector3 position;
};

// Every floor and wall the player, the pushable boxes and the enemies ray-test.
std::vector<Tested> FloorsAndWalls(const C_Map& map)
{
    // The tables are indexed by the map's own counts, so each must be at least as long as its
    // list. The single pieces are dereferenced unchecked, so the map must not have been released.
    std::vector<Tested> tested;
    // Keeps the address of the matrix it is given, so callers must pass a member of a piece and
    // never a temporary.
    auto add = [&](const std::string& name, const ZuModel* model, const Matrix& world, const Vector3& position) {
        tested.push_back({name, model, &world, position});
    };
    for (std::size_t i = 0; i < map.Grounds.size(); ++i) {
        add("ground " + std::to_string(i), map.Grounds[i]->CollisionModel, map.Grounds[i]->World,
            ExpectedGrounds[i].position);
    }
    add("small ground", map.SmallGround->CollisionModel, map.SmallGround->World, {-195.5f, 40.1f, 252.2f});
    // The high ground, slopes, steps and summit are tested against their Model, while the grounds
    // and the small ground have a separate CollisionModel for it.
    add("high ground", map.HighGround->Model, map.HighGround->World, {-50, 84, 300});
    for (std::size_t i = 0; i < map.Slopes.size(); ++i) {
        add("slope " + std::to_string(i), map.Slopes[i]->Model, map.Slopes[i]->World, ExpectedSlopes[i].position);
    }
    for (std::size_t i = 0; i < map.Steps.size(); ++i) {
        const C_Step& step = *map.Steps[i];
        add("step " + std::to_string(i), step.Model, step.World, ExpectedSteps[i].position);
        // The two side boxes have no entry in the tables, so the ray is aimed at their own
        // matrix's translation. This shows that model and matrix belong together, not where the
        // layout puts them.
        add("step's right box " + std::to_string(i), step.CollisionModel, step.RightBoxWorld,
            step.RightBoxWorld.Translation());
        add("step's left box " + std::to_string(i), step.CollisionModel, step.LeftBoxWorld,
            step.LeftBoxWorld.Translation());
    }
    add("summit", map.Summit->Model, map.Summit->World, {-100, 87.21f, 329});
    const std::vector<Expected> boxes = ExpectedCollisionBoxes();
    for (std::size_t i = 0; i < map.CollisionBoxes.size(); ++i) {
        const C_CollisionBox& box = *map.CollisionBoxes[i];
        add("collision box " + std::to_string(i), box.Models[box.Kind], box.World, boxes[i].position);
    }
    for (std::size_t i = 0; i < map.CollisionPanels.size(); ++i) {
        const C_CollisionPanel& panel = *map.CollisionPanels[i];
        add("collision panel " + std::to_string(i), panel.Models[panel.Kind], panel.World, ExpectedPanels[i].position);
    }
    return tested;
}

// Straight down from 10 above `position`: the distance to the first hit, or -1.
float DistanceDown(const Tested& t)
{
    // Starting 10 above means that a level square through the piece's origin is hit at distance
    // 10, whatever its yaw.
    const Vector3 origin = t.position + Vector3(0, 10, 0), down(0, -1, 0);
    // Stays -1 when nothing is hit, a value no real distance can have, so a miss cannot be
    // mistaken for a hit.
    float distance = -1.0f;
    Vector3 normal;
    RayToModel(t.model, t.world, &origin, &down, &distance, &normal);
    return distance;
}

} // namespace

TEST(C_Map, EveryPieceStandsWhereTheLayoutPutsIt)
{
    // Drops models left by earlier tests, so this map asks for its own.
    ZuModelCache::GetInstance().Entries.clear();
    const C_Map map;
    ExpectPieces("ground", map.Grounds, ExpectedGrounds);
    ExpectPieces("fence", map.Fences, ExpectedFences());
    ExpectPieces("collision box", map.CollisionBoxes, ExpectedCollisionBoxes());
    ExpectPieces("slope", map.Slopes, ExpectedSlopes);
    ExpectPieces("step", map.Steps, ExpectedSteps);
    ExpectPieces("collision panel", map.CollisionPanels, ExpectedPanels);

    // Stops the test before the table below binds references through these pointers.
    ASSERT_TRUE(map.SmallGround && map.HighGround && map.Wall && map.Mountain && map.Summit && map.Pole && map.Sky);
    // These pieces are checked for position only, not for their turn; the sky could not go through
    // the stricter check because it is scaled.
    struct Single {
        const char* name;
        const Matrix& world;
        Vector3 position;
    };
    const Single singles[] = {
        {"small ground", map.SmallGround->World, {-195.5f, 40.1f, 252.2f}},
        {"high ground", map.HighGround->World, {-50, 84, 300}},
        {"wall", map.Wall->World, {-50.5f, 0, 0}},
        {"mountain", map.Mountain->World, {-115, 15, 354}},
        {"summit", map.Summit->World, {-100, 87.21f, 329}},
        {"pole", map.Pole->World, {-44.2f, 95, 298}},
        {"sky", map.Sky->World, {-20, 0, 300}},
    };
    for (const Single& s : singles) {
        EXPECT_TRUE(StandsAt(s.world, s.position)) << s.name;
    }
    EXPECT_EQ(map.Sky->World._11, 30.0f) << "the sky is scaled up";
}

namespace {

// Every model is a level square far wider than the field and the camera looks
// straight down on the field's middle with depth testing off, so each draw
// covers the whole screen and the last one shows. Drawn at alpha 0 a model
// would be discarded; here the alpha test lets it through and it writes
// transparent black.
class C_MapDrawTest : public shadertest::ShaderTest {
protected:
    // World x and z from -10 to 10 fill the screen.
    static constexpr float ViewHalfWidth = 10.0f;  // world units
    // Pieces stand at most a few hundred units from the origin, so a square this wide still covers
    // the view wherever its piece puts it.
    static constexpr float SquareHalfWidth = 1e4f; // world units
    static constexpr int Size = 16;                 // pixels

    void SetUp() override
    {
        // Must come first, as everything below needs the device; if it fails, the rest of the
        // setup is skipped.
        ASSERT_NO_FATAL_FAILURE(Start(Size, Size));
        ZuModelCache::GetInstance().Entries.clear();
        SetBlend(ZuBlendMode::NoBlend);
        ZuDirect3D& d3d = ZuDirect3D::GetInstance();
        // With depth testing and writing off, a later draw replaces an earlier one however high
        // either piece stands.
        ID3D11DepthStencilState* depth = d3d.CreateDepthStencilState(false, false);
        Context()->OMSetDepthStencilState(depth, 0);
        // The context holds its own reference to a bound state, so this one can be given up at
        // once. The same goes for the rasterizer state.
        depth->Release();
        // No culling, so a square shows whichever way the projection winds its triangles.
        ID3D11RasterizerState* raster = d3d.CreateRasterizerState(D3D11_CULL_NONE, D3D11_FILL_SOLID, true, false);
        Context()->RSSetState(raster);
        raster->Release();

        SetHalfAmbientLight();
        // World x across the screen and z up it; y is dropped.
        const float s = 1.0f / ViewHalfWidth;
        cbCamera& camera = Shaders().CBCamera.GetData();
        camera.g_mV = Matrix::Identity;
        // For row vectors this takes (x, y, z) to (x / 10, z / 10, 0.5, 1): the point (5, 95, -10)
        // lands at (0.5, -1). The constant depth of 0.5 keeps high and low pieces alike from being
        // clipped.
        camera.g_mP = Matrix(s, 0, 0, 0, 0, 0, 0, 0, 0, s, 0, 0, 0, 0, 0.5f, 1);
        Shaders().CBCamera.Write();
        Shaders().ModelShader.CBObject.GetData().g_AlphaTestThreshold = -1.0f;
        Shaders().ModelShader.SetToDevice();
    }

    // The cached models hold GPU meshes, which must go before the device.
    void TearDown() override
    {
        ZuModelCache::GetInstance().Entries.clear();
        // The model shader outlives the test, so the threshold is put back for the tests that
        // follow.
        Shaders().ModelShader.CBObject.GetData().g_AlphaTestThreshold = 0.0f;
    }

    // Fills the cached model of `path` in place with a level square, so that
    // pieces holding it draw it and are hit by rays through it.
    static void Fill(const std::string& path, const Vector4& colour, float halfWidth = SquareHalfWidth)
    {
        // The new vertices start out zeroed, so only the fields that differ from 0 are set below
        // and the square lies at y 0 in the model's own space.
        std::vector<ZuMeshVertex> vertices(4);
        const float h = halfWidth;
        const float corners[4][2] = {{-h, -h}, {-h, h}, {h, h}, {h, -h}};
        for (int i = 0; i < 4; ++i) {
            vertices[i].Pos[0] = corners[i][0];
            vertices[i].Pos[2] = corners[i][1];
            vertices[i].Normal[1] = 1.0f;
        }
        ZuModel& model = *ZuModelCache::GetInstance().Get(path);
        // Assigning to the object keeps its address, which the pieces hold, and drops the old
        // nodes, so nothing but the square is left to draw.
        model = ZuModel{};
        model.Materials.resize(1);
        model.Materials[0].BaseColor = colour;
        // A single node with a single mesh makes one draw call per use of the model, which the
        // count of draws in the first drawing test relies on.
        model.Nodes.resize(1);
        model.Nodes[0].Mesh = shadertest::MakeMesh(vertices, {{{0, 1, 2}}, {{0, 2, 3}}}, {{0, 0, 2}});
    }

    // Empties the models but keeps the cache entries, because the map's pieces go on using those
    // same objects.
    static void EmptyAll()
    {
        for (auto& entry : ZuModelCache::GetInstance().Entries) {
            *entry.second = ZuModel{};
        }
    }

    std::uint64_t CountDraws(const C_Map& map)
    {
        // The counter runs on across draws, so only the difference belongs to this call.
        const std::uint64_t before = d3d11_test::GetCounters().Draws;
        map.Draw();
        return d3d11_test::GetCounters().Draws - before;
    }

    // Takes any colour because invisible pieces write transparent black, which could not be told
    // from a target cleared to that.
    void ClearTo(float r, float g, float b, float a)
    {
        const float colour[4] = {r, g, b, a};
        Context()->ClearRenderTargetView(ZuDirect3D::GetInstance().BackBuffer->RTV, colour);
    }
};

constexpr Vector4 Red{1, 0, 0, 1}, Green{0, 1, 0, 1};

} // namespace

// Every piece is submitted each frame, its invisible models included, until
// the map is released; after that drawing and releasing again do nothing.
TEST_F(C_MapDrawTest, EveryPieceIsDrawnEachFrameUntilReleased)
{
    C_Map map;
    // Filling while walking the cache is possible because each path is already an entry: the
    // lookup inside finds it and adds nothing.
    for (const auto& entry : ZuModelCache::GetInstance().Entries) {
        Fill(entry.first, Red);
    }
    // Grounds and the small ground: ground and floor; slopes: ramp and rail;
    // steps: step and two boxes.
    const std::uint64_t everyModel = 2 * 2 + 2 + 1 + 1 + 118 + 31 + 1 + 3 * 2 + 5 * 3 + 1 + 1 + 1 + 8;
    EXPECT_EQ(CountDraws(map), everyModel);
    EXPECT_EQ(CountDraws(map), everyModel) << "and again the next frame";

    map.Release();
    ExpectEmpty(map);
    EXPECT_EQ(CountDraws(map), 0u);
    map.Release();
    ExpectEmpty(map);
    EXPECT_EQ(ZuModelCache::GetInstance().Entries.size(), 27u) << "the models stay in the cache";
}

// Each pair of neighbours in the drawing order gets a model of its own, every
// other model is empty: the later one must be what shows.
TEST_F(C_MapDrawTest, PiecesAreDrawnInTheFieldsOrder)
{
    const C_Map map;
    // The boxes' kinds that neither a panel nor a step also uses.
    std::vector<std::string> ownBoxKinds;
    // A shared kind would spoil the boxes-then-wall pair: the panels, drawn last of all, would use
    // the filled model as well and cover the green wall with transparent black.
    for (int kind : {CollisionKind::Collision, CollisionKind::Normal, CollisionKind::Mini, CollisionKind::Big,
                     CollisionKind::Mountain, CollisionKind::MountainSide, CollisionKind::MountainRight}) {
        ownBoxKinds.push_back(CollisionModelPaths[kind]);
    }
    struct DrawStep {
        const char* name;
        std::vector<std::string> paths;
        bool visible;
    };
    // Listed in the expected drawing order. Checking neighbours is enough, since if each group
    // comes after the one before it, the whole order follows.
    const DrawStep order[] = {
        {"grounds", {"Data/Map/Ground/ground.gltf"}, true},
        {"small ground", {"Data/Map/Ground/smallground.gltf"}, true},
        {"high ground", {"Data/Map/Ground/highGround.gltf"}, true},
        {"sky", {"Data/Sky/Sky.gltf"}, true},
        {"fences", {FenceModelPaths.begin(), FenceModelPaths.end()}, true},
        {"collision boxes", ownBoxKinds, false},
        {"wall", {"Data/Map/Wall/wall.gltf"}, true},
        {"slopes", {"Data/Map/Slope/slope.gltf", "Data/Map/Slope/slopeFence.gltf"}, true},
        {"steps", {"Data/Map/Step/step.gltf"}, true},
        {"mountain", {"Data/Map/Mountain/Mountain.gltf"}, true},
        {"summit", {"Data/Map/Mountain/Summit.gltf"}, true},
        {"pole", {"Data/Map/Pole/pole.gltf"}, true},
        {"collision panels", {CollisionPanelModelPaths.begin(), CollisionPanelModelPaths.end()}, false},
    };
    for (std::size_t i = 1; i < std::size(order); ++i) {
        const DrawStep& earlier = order[i - 1];
        const DrawStep& later = order[i];
        SCOPED_TRACE(std::string(earlier.name) + " then " + later.name);
        // Without this, squares from the previous pair would remain, and a group drawn later than
        // both would hide the result.
        EmptyAll();
        for (const std::string& path : earlier.paths) {
            Fill(path, Red);
        }
        for (const std::string& path : later.paths) {
            Fill(path, Green);
        }
        ClearTo(0, 0, 1, 1); // blue: nothing drawn
        map.Draw();
        const shadertest::Pixel shown = Centre();
        // A wrong order shows as red if the earlier group is visible. If it is the invisible
        // boxes, it shows as transparent black, so the green check is the one that fails.
        if (later.visible) {
            EXPECT_EQ(shown[0], 0) << "red: " << earlier.name << " drawn last";
            EXPECT_GT(shown[1], 100) << "green: " << later.name << " drawn last";
            EXPECT_EQ(shown[2], 0) << "blue: nothing drawn";
        } else {
            // All four channels must be 0, which rules out both the blue of the clear and the red
            // of a visible group drawn later.
            EXPECT_TRUE(shadertest::Near(shown, {0, 0, 0, 0}, 0)) << "invisible " << later.name << " drawn last";
        }
    }
}

// Each member read for a ray test holds the floor or wall model (not the
// visible one beside it) under the matrix the layout gives.
TEST_F(C_MapDrawTest, FloorsAndWallsAreHitWhereTheLayoutPutsThem)
{
    const C_Map map; // let go unreleased: its destructor releases it
    constexpr float FloorHalfWidth = 5.0f; // world units, so a misplaced piece is missed
    // The visible ground, small ground and slope rail models get no square, so a member holding
    // one of those by mistake would not meet the square expected here.
    for (const char* path : {"Data/Map/Ground/groundCollision.gltf", "Data/Map/Ground/smallGroundCollision.gltf",
                             "Data/Map/Ground/highGround.gltf", "Data/Map/Slope/slope.gltf", "Data/Map/Step/step.gltf",
                             "Data/Map/Mountain/Summit.gltf"}) {
        Fill(path, Red, FloorHalfWidth);
    }
    // Covers the boxes and also the panels and the steps' side boxes, which take their models from
    // among these.
    for (const char* path : CollisionModelPaths) {
        Fill(path, Red, FloorHalfWidth);
    }
    for (const Tested& t : FloorsAndWalls(map)) {
        SCOPED_TRACE(t.name);
        // A piece moved sideways beyond the square's reach leaves -1, and one standing 1 too low
        // gives 11, so both kinds of misplacement fail.
        EXPECT_NEAR(DistanceDown(t), 10.0f, 1e-3f);
    }
}

// No model file exists: the field is laid out all the same, of empty models
// that draw nothing and are never hit.
TEST_F(C_MapDrawTest, MissingModelFilesLeaveAnEmptyButWholeField)
{
    // Declared before the map so that it is in force while the map loads its models, and ends only
    // after the map is gone.
    const WithoutAssets noFiles;
    const C_Map map;
    // A path whose file is missing still gets a cache entry, so the count is the same as with the
    // files present.
    ASSERT_EQ(ZuModelCache::GetInstance().Entries.size(), 27u) << "the files the field is made of";
    for (const auto& entry : ZuModelCache::GetInstance().Entries) {
        EXPECT_TRUE(entry.second->Nodes.empty()) << entry.first;
    }
    EXPECT_EQ(map.Fences.size(), 118u);
    EXPECT_EQ(map.CollisionBoxes.size(), 31u);
    EXPECT_EQ(map.CollisionPanels.size(), 8u);

    ClearTo(0, 0, 1, 1);
    EXPECT_EQ(CountDraws(map), 0u);
    // The clear colour is untouched, which confirms on the screen what the counter says.
    EXPECT_TRUE(shadertest::Near(Centre(), {0, 0, 255, 255}, 0));
    for (const Tested& t : FloorsAndWalls(map)) {
        SCOPED_TRACE(t.name);
        // A missing file must give an empty model and not a null one, so ray testers can use the
        // pointer without checking it.
        ASSERT_NE(t.model, nullptr);
        EXPECT_EQ(DistanceDown(t), -1.0f) << "nothing to hit";
    }
}

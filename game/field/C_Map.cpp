/*
 * Turns constant placement tables into heap-allocated field pieces, and draws and frees them
 * through a small set of templates. The constructor feeds each table to AddPieces, which expands
 * runs where there are any and lets AddPiece pick the constructor that the piece type offers; the
 * pieces that exist once are made directly. The resulting pointers live in the map's public
 * members, which Draw walks and Release deletes and clears. Those members are raw owning pointers,
 * so a new family of pieces needs a line in the constructor, in Draw and in Release. Release can
 * run before the destructor, which then finds nothing left to free.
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

#include "platform/math/SimpleMath.h"

#include <cstddef>
#include <type_traits>

using DirectX::SimpleMath::Vector3;

namespace {

// World units, degrees, and the piece family's kind (unused by grounds, slopes
// and steps).
struct Placement {
    // The piece's own origin, not a corner or a centre computed here. The kind pieces and grounds
    // rotate before they translate, so changing the yaw turns a piece on this point without moving
    // it.
    Vector3 Position;
    float YawDegrees = 0.0f;
    // A plain int that indexes the model array of its own family, with no range check there. The
    // compiler accepts a constant of another family, so a fence row must hold a FenceKind, a
    // collision box row a CollisionKind and a panel row 0 or 1.
    int Kind = 0;
};

// `Count` pieces, the first at `First` and each next one `Step` further on.
struct PlacementRun {
    // Its yaw and kind hold for the whole run; only the position changes from piece to piece.
    Placement First;
    Vector3 Step;
    // Zero or less adds no piece, because the loop in AddPieces starts at 0 and stops at this
    // count.
    int Count = 1;
};

// The count comes first here but last in PlacementRun, and the return reorders it. The last piece
// stands at first + step * (count - 1): 17 pieces from z 0 with a step of 10 end at z 160, not
// 170.
constexpr PlacementRun Run(int count, Vector3 first, Vector3 step, float yawDegrees, int kind)
{
    return {{first, yawDegrees, kind}, step, count};
}

// A run of one, so that single pieces and rows can share a table. The zero step has no effect,
// since the sole index is 0.
constexpr PlacementRun One(float x, float y, float z, float yawDegrees, int kind)
{
    return {{{x, y, z}, yawDegrees, kind}, {}, 1};
}

// The second ground stands 15 higher and 176 further along z than the first.
constexpr PlacementRun GroundRuns[] = {
    Run(2, {13.0f, -7.95f, 78.5f}, {0.0f, 15.0f, 176.0f}, 0.0f, 0),
};

// The rows go round the field by height: y 0, 15, 34, 48.5, 67.5 and 86. The first two runs cover
// z 0 to 160 at y 0 and z 171.1 to 271.1 at y 15, both at x 55; the run of seven goes the other
// way along x, from 42.5 down to -17.5. The order of the rows becomes the order in Fences.
constexpr PlacementRun FenceRuns[] = {
    Run(17, {55.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 0.0f, FenceKind::TwoFence),
    Run(11, {55.0f, 15.0f, 171.1f}, {0.0f, 0.0f, 10.0f}, 0.0f, FenceKind::TwoFence),
    One(55.0f, 15.0f, 331.0f, 0.0f, FenceKind::TwoFence),
    One(55.0f, 15.0f, 336.0f, 0.0f, FenceKind::TwoFence),
    One(-22.6f, 15.0f, 343.5f, 90.0f, FenceKind::TwoFence),
    Run(7, {42.5f, 15.0f, 343.5f}, {-10.0f, 0.0f, 0.0f}, 90.0f, FenceKind::TwoFence),
    One(55.0f, 15.0f, 163.5f, 0.0f, FenceKind::OneFence),
    One(55.0f, 15.0f, 278.5f, 180.0f, FenceKind::OneFence),
    One(-28.1f, 15.0f, 343.5f, 90.0f, FenceKind::OneFence),
    One(55.0f, 15.0f, 318.5f, 0.0f, FenceKind::OneFence),
    One(52.5f, 15.0f, 343.4f, 270.0f, FenceKind::CornerFence),
    One(55.0f, 15.0f, 323.5f, 0.0f, FenceKind::SideOneFence),
    One(-155.0f, 34.0f, 222.5f, 90.0f, FenceKind::TwoFence),
    One(-145.0f, 34.0f, 222.5f, 90.0f, FenceKind::TwoFence),
    One(-135.0f, 34.0f, 222.5f, 90.0f, FenceKind::TwoFence),
    One(-165.0f, 34.0f, 222.5f, 90.0f, FenceKind::TwoFence),
    One(-175.0f, 34.0f, 222.5f, 90.0f, FenceKind::TwoFence),
    One(-127.7f, 34.0f, 222.5f, 270.0f, FenceKind::OneFence),
    One(-178.0f, 48.5f, 223.0f, 270.0f, FenceKind::OneFence),
    One(-188.0f, 48.5f, 223.0f, 90.0f, FenceKind::TwoFence),
    One(-198.0f, 48.5f, 223.0f, 90.0f, FenceKind::TwoFence),
    One(-208.0f, 48.5f, 223.0f, 90.0f, FenceKind::TwoFence),
    One(-183.0f, 48.5f, 223.0f, 90.0f, FenceKind::TwoFence),
    One(-213.0f, 48.5f, 223.0f, 90.0f, FenceKind::CornerFence),
    One(-215.555f, 48.5f, 230.6f, 0.0f, FenceKind::TwoFence),
    One(-215.555f, 48.5f, 240.6f, 0.0f, FenceKind::TwoFence),
    One(-215.555f, 48.5f, 250.6f, 0.0f, FenceKind::TwoFence),
    One(-215.555f, 48.5f, 260.6f, 0.0f, FenceKind::TwoFence),
    One(-215.555f, 48.5f, 270.6f, 0.0f, FenceKind::TwoFence),
    One(-215.555f, 48.5f, 280.6f, 0.0f, FenceKind::TwoFence),
    One(-215.555f, 67.5f, 380.0f, 0.0f, FenceKind::OneFence),
    One(-215.555f, 67.5f, 385.0f, 0.0f, FenceKind::SideOneFence),
    One(-215.555f, 67.5f, 392.6f, 0.0f, FenceKind::TwoFence),
    One(-215.555f, 67.5f, 402.6f, 0.0f, FenceKind::TwoFence),
    One(-215.555f, 67.5f, 412.6f, 0.0f, FenceKind::TwoFence),
    One(-215.555f, 67.5f, 422.5f, 180.0f, FenceKind::CornerFence),
    One(-188.0f, 67.5f, 425.05f, 90.0f, FenceKind::TwoFence),
    One(-198.0f, 67.5f, 425.05f, 90.0f, FenceKind::TwoFence),
    One(-208.0f, 67.5f, 425.05f, 90.0f, FenceKind::TwoFence),
    One(-183.0f, 67.5f, 425.05f, 90.0f, FenceKind::TwoFence),
    One(-175.7f, 67.5f, 425.05f, 90.0f, FenceKind::TwoFence),
    // y 86: along the edges of the boar's plateau, the summit between them.
    One(-78.45f, 86.0f, 425.05f, 90.0f, FenceKind::SideOneFence),
    One(-75.5f, 86.0f, 425.05f, 90.0f, FenceKind::SideOneFence),
    One(-67.9f, 86.0f, 425.05f, 90.0f, FenceKind::TwoFence),
    One(-57.9f, 86.0f, 425.05f, 90.0f, FenceKind::TwoFence),
    One(-47.9f, 86.0f, 425.05f, 90.0f, FenceKind::TwoFence),
    One(-37.9f, 86.0f, 425.05f, 270.0f, FenceKind::CornerFence),
    One(-35.4f, 86.0f, 419.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 409.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 399.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 389.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 379.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 369.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 359.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 349.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 339.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 329.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 319.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 309.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 299.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 289.6f, 0.0f, FenceKind::TwoFence),
    One(-35.4f, 86.0f, 279.6f, 0.0f, FenceKind::CornerFence),
    One(-42.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-52.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-62.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-72.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-82.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-92.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-102.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-112.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-122.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-132.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-142.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-152.8f, 86.0f, 277.1f, 90.0f, FenceKind::TwoFence),
    One(-160.5f, 86.0f, 277.1f, 90.0f, FenceKind::SideOneFence),
    One(-165.8f, 86.0f, 277.1f, 90.0f, FenceKind::CornerFence),
    One(-168.34f, 86.0f, 374.6f, 0.0f, FenceKind::TwoFence),
    One(-168.34f, 86.0f, 364.6f, 0.0f, FenceKind::TwoFence),
    One(-168.34f, 86.0f, 354.6f, 0.0f, FenceKind::TwoFence),
    One(-168.34f, 86.0f, 344.6f, 0.0f, FenceKind::TwoFence),
    One(-168.34f, 86.0f, 334.6f, 0.0f, FenceKind::TwoFence),
    One(-168.34f, 86.0f, 324.6f, 0.0f, FenceKind::TwoFence),
    One(-168.34f, 86.0f, 314.6f, 0.0f, FenceKind::TwoFence),
    One(-168.34f, 86.0f, 304.6f, 0.0f, FenceKind::TwoFence),
    One(-168.34f, 86.0f, 294.6f, 0.0f, FenceKind::TwoFence),
    One(-168.34f, 86.0f, 284.6f, 0.0f, FenceKind::TwoFence),
};

// Grouped by kind, in the order of CollisionKind. Some walls are several models set close
// together: the four MountainSide boxes share y 45 and z 322.5 and differ only in x, from -175 to
// -168. Moving such a wall means moving all of its rows.
constexpr Placement CollisionBoxPlacements[] = {
    {{55.0f, 0.0f, -9.0f}, 45.0f, CollisionKind::Minimam},
    {{54.0f, -17.8f, 162.0f}, -45.0f, CollisionKind::Minimam},
    {{-31.0f, -17.8f, 162.0f}, 45.0f, CollisionKind::Minimam},
    {{52.0f, 15.0f, 345.0f}, -45.0f, CollisionKind::Minimam},
    {{-26.0f, 15.0f, 345.0f}, 45.0f, CollisionKind::Minimam},
    {{-31.5f, 0.0f, -10.0f}, -45.0f, CollisionKind::Minimam},
    {{-215.5f, 30.0f, 225.0f}, -45.0f, CollisionKind::Minimam},
    {{55.0f, 0.0f, 73.0f}, 0.0f, CollisionKind::Large},
    {{-31.5f, 0.0f, 73.0f}, 0.0f, CollisionKind::Large},
    {{55.0f, 15.0f, 220.0f}, 0.0f, CollisionKind::Collision},
    {{8.0f, -42.3f, 164.0f}, 90.0f, CollisionKind::Collision},
    {{-175.0f, -9.5f, 230.0f}, 0.0f, CollisionKind::Collision},
    {{55.0f, 15.0f, 330.0f}, 0.0f, CollisionKind::Small},
    {{70.0f, 15.0f, 283.0f}, 90.0f, CollisionKind::Small},
    {{70.0f, 15.0f, 315.0f}, 90.0f, CollisionKind::Small},
    {{11.0f, 0.0f, -12.5f}, 90.0f, CollisionKind::Normal},
    {{11.0f, 15.0f, 343.5f}, 90.0f, CollisionKind::Normal},
    {{-30.0f, 15.0f, 305.0f}, 0.0f, CollisionKind::Normal},
    {{-31.5f, 15.0f, 191.0f}, 0.0f, CollisionKind::Mini},
    {{-133.5f, 15.0f, 223.0f}, 90.0f, CollisionKind::Big},
    {{-216.0f, 45.0f, 325.0f}, 0.0f, CollisionKind::Big},
    {{-135.0f, 60.0f, 425.0f}, 90.0f, CollisionKind::Big},
    {{-35.0f, 80.0f, 350.5f}, 0.0f, CollisionKind::Mountain},
    {{-175.0f, 45.0f, 322.5f}, 0.0f, CollisionKind::MountainSide},
    {{-170.0f, 45.0f, 322.5f}, 0.0f, CollisionKind::MountainSide},
    {{-172.0f, 45.0f, 322.5f}, 0.0f, CollisionKind::MountainSide},
    {{-168.0f, 45.0f, 322.5f}, 0.0f, CollisionKind::MountainSide},
    {{-104.0f, -13.0f, 383.6f}, 90.0f, CollisionKind::MountainRight},
    {{-104.0f, -13.0f, 382.0f}, 90.0f, CollisionKind::MountainRight},
    {{-102.0f, 0.0f, 263.5f}, 90.0f, CollisionKind::MountainRight},
    {{-102.0f, 20.0f, 277.5f}, 90.0f, CollisionKind::MountainRight},
};

// No kind is given, so it stays 0, and AddPiece does not pass it on for slopes.
constexpr Placement SlopePlacements[] = {
    {{-102.69f, 10.8f, 239.0f}, -90.0f},
    {{-199.1f, 44.0f, 355.0f}, 0.0f},
    {{-101.8f, 62.8f, 408.4f}, 90.0f},
};

// As with the slopes, the kind is left at 0 and not passed on. The yaw matters here, since the
// steps face different ways: the one at z 340 is turned by 180 degrees, the two at x 52 by 90.
constexpr Placement StepPlacements[] = {
    {{12.5f, 0.0f, -10.0f}, 0.0f},  {{12.5f, 15.0f, 164.3f}, 0.0f}, {{12.5f, 15.0f, 340.0f}, 180.0f},
    {{52.0f, 15.0f, 297.0f}, 90.0f}, {{52.0f, 15.0f, 210.0f}, 90.0f},
};

// Kind 0 is a large panel, 1 a small one. The first five stand on the boar's
// plateau, the last three at the level of the lower field.
constexpr Placement CollisionPanelPlacements[] = {
    {{-80.0f, 85.0f, 380.0f}, 90.0f, 0}, {{-45.0f, 85.0f, 310.0f}, 90.0f, 1}, {{-60.0f, 85.0f, 293.0f}, 0.0f, 1},
    {{-80.0f, 85.0f, 274.0f}, 90.0f, 0}, {{-37.0f, 85.0f, 320.0f}, 0.0f, 1},  {{0.0f, 15.0f, 339.0f}, 90.0f, 0},
    {{0.0f, 15.0f, 165.0f}, 90.0f, 0},   {{52.0f, 15.0f, 250.0f}, 0.0f, 0},
};

// The i-th piece of a run, its coordinates summed in single precision.
Placement NthOfRun(const PlacementRun& run, int i)
{
    // Multiplying the step by the index, instead of adding it again and again, keeps rounding
    // errors from building up along a run. Index 0 gives the first placement itself; index 1 of
    // the ground run gives (13, 7.05, 254.5).
    const float n = static_cast<float>(i);
    // A copy, so the constant table stays as it is and the yaw and kind carry over.
    Placement placement = run.First;
    placement.Position.x += run.Step.x * n;
    placement.Position.y += run.Step.y * n;
    placement.Position.z += run.Step.z * n;
    return placement;
}

// One piece per placement, appended in order: (position, yaw) for grounds,
// slopes and steps, (position, yaw, kind) for the kind pieces.
template <class Piece>
void AddPiece(std::vector<Piece*>& pieces, const Placement& p)
{
    // Decided at compile time for each piece type, and the branch not taken is not instantiated,
    // so a type needs only one of the two constructors. A type that offers both gets the one with
    // the kind. Changing a piece's constructor can therefore switch branches silently.
    if constexpr (std::is_constructible_v<Piece, const Vector3&, const float&, const int&>) {
        pieces.push_back(new Piece(p.Position, p.YawDegrees, p.Kind));
    } else {
        pieces.push_back(new Piece(p.Position, p.YawDegrees));
    }
}

// The array's element type chooses between this overload and the one for runs, and N is deduced
// from the table, so rows can be added or removed without a count to keep in step.
template <class Piece, std::size_t N>
void AddPieces(std::vector<Piece*>& pieces, const Placement (&placements)[N])
{
    for (const Placement& p : placements) {
        AddPiece(pieces, p);
    }
}

template <class Piece, std::size_t N>
void AddPieces(std::vector<Piece*>& pieces, const PlacementRun (&runs)[N])
{
    for (const PlacementRun& run : runs) {
        for (int i = 0; i < run.Count; ++i) {
            // The placement is a temporary that ends with this statement. The constructors take
            // references into it, so a piece has to copy what it keeps, as the kind pieces do with
            // Kind.
            AddPiece(pieces, NthOfRun(run, i));
        }
    }
}

template <class Piece>
void DrawPiece(const Piece* piece)
{
    // Null after Release, which makes a later Draw harmless. The pointer is to const, so a piece
    // type used here needs a const Draw.
    if (piece) {
        piece->Draw();
    }
}

template <class Piece>
void DrawPieces(const std::vector<Piece*>& pieces)
{
    for (const Piece* piece : pieces) {
        DrawPiece(piece);
    }
}

// Takes the pointer by reference so that the null reaches the member or the vector element itself;
// with a copy, a second Release would use a deleted piece.
template <class Piece>
void ReleasePiece(Piece*& piece)
{
    if (piece) {
        // Has to come before the delete, while the piece still exists. For the kind pieces it just
        // drops their pointers to the cached models, which other pieces of the family share.
        piece->Release();
        delete piece;
        piece = nullptr;
    }
}

// Releases every piece, then empties the vector and frees its storage.
template <class Piece>
void ReleasePieces(std::vector<Piece*>& pieces)
{
    for (Piece*& piece : pieces) {
        ReleasePiece(piece);
    }
    // The temporary takes over the old storage and frees it at the end of the statement; clear()
    // would leave the capacity allocated.
    std::vector<Piece*>().swap(pieces);
}

} // namespace

// The members start out null or empty from their initialisers, and the body fills them. Draw names
// the members in its own order, so the order here does not set the drawing order; within a vector,
// though, the table's order is kept, so Grounds[0] is the lower ground.
C_Map::C_Map()
{
    AddPieces(Grounds, GroundRuns);
    SmallGround = new C_SmallGround();
    HighGround = new C_HighGround();
    Sky = new C_Sky();
    AddPieces(Fences, FenceRuns);
    Wall = new C_Wall();
    AddPieces(CollisionBoxes, CollisionBoxPlacements);
    AddPieces(Slopes, SlopePlacements);
    AddPieces(Steps, StepPlacements);
    Mountain = new C_Mountain();
    Summit = new C_Summit();
    Pole = new C_Pole();
    AddPieces(CollisionPanels, CollisionPanelPlacements);
}

// Defined here because deleting the pieces needs their full types, which the header only declares.
C_Map::~C_Map()
{
    Release();
}

void C_Map::Draw() const
{
    DrawPieces(Grounds);
    DrawPiece(SmallGround);
    DrawPiece(HighGround);
    DrawPiece(Sky);
    DrawPieces(Fences);
    DrawPieces(CollisionBoxes);
    DrawPiece(Wall);
    DrawPieces(Slopes);
    DrawPieces(Steps);
    DrawPiece(Mountain);
    DrawPiece(Summit);
    DrawPiece(Pole);
    DrawPieces(CollisionPanels);
}

// Any pointer to a piece that was copied out of the map dangles after this call, so whatever reads
// the pieces has to stop first or read the members afresh.
void C_Map::Release()
{
    ReleasePieces(Grounds);
    ReleasePiece(SmallGround);
    ReleasePiece(HighGround);
    ReleasePiece(Sky);
    ReleasePieces(Fences);
    ReleasePiece(Wall);
    ReleasePieces(CollisionBoxes);
    ReleasePieces(Slopes);
    ReleasePieces(Steps);
    ReleasePiece(Mountain);
    ReleasePiece(Summit);
    ReleasePiece(Pole);
    ReleasePieces(CollisionPanels);
}

#include "tests/app/FieldRoute.h"

#include "enemy/boar/C_Boss.h"
#include "enemy/boar/C_BossAttackState.h"
#include "game/camera/C_Camera.h"
#include "game/gimmick/C_Box.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/gimmick/C_Rock.h"
#include "game/player/C_Player.h"
#include "game/player/C_PlayerAttack.h"
#include "game/player/C_Rope.h"
#include "game/player/C_Sword.h"
#include "scene/C_GameScene.h"
#include "tests/support/ScriptedPlay.h"

#include <cmath>
#include <limits>
#include <sstream>

using DirectX::SimpleMath::Vector3;

namespace {

// Frames a pushed box may stand before the push counts as stopped.
constexpr int StoppedBoxFrames = 20;
// How close a waypoint counts as reached, on the ground plane.
constexpr float WaypointReach = 0.8f;
// A jump onto a box: walked toward its centre once the body is this far above
// the box's centre (its top is 3.5 above it, the body stands 1.5 over a floor).
constexpr float BoxClearance = 5.5f;
constexpr float BoxTopReach = 1.0f;

// Where the boar's charge stops at a rock, and where the player stands behind it.
constexpr float RockRadius = 10.0f;
// The boar attacks a player within 40: drawn within this, it starts its wind-up.
constexpr float LureDistance = 36.0f;
// Rocks 4 to 8 close off the pole's pocket; 7 and 8 close its open side, toward
// the summit. Rocks 4 to 6 stand so close to the high ground's edge and the
// summit's east wall that no place of the boss area lies beyond them from the
// boar: with 7 and 8 broken the way onto the high ground is open between them.
constexpr int FirstPocketRock = 6;
constexpr int LastPocketRock = 7;
// The boar's charges break rocks once it is down to this.
constexpr int RockBreakingHitPoints = C_BossAttackState::RockBreakingHitPoints;
// The places tried around a rock.
constexpr float LureRadiusFirst = 12.0f;
constexpr float LureRadiusLast = 18.0f;
constexpr float LureRadiusStep = 2.0f;
constexpr int LureAngleSteps = 36;
// The charge meets a rock within 10 of its centre, and the player within 8.
constexpr float ChargeAcrossRock = 7.0f;
constexpr float MetBeforeThePlayer = 12.0f;
constexpr float PlayerReach = 8.0f;
// The boss area the player keeps to: the summit but the high ground.
constexpr float SummitWest = -160.0f, SummitEast = -38.0f, SummitSouth = 282.0f, SummitNorth = 378.0f;
constexpr float HighGroundWest = -57.0f, HighGroundSouth = 276.0f, HighGroundNorth = 314.0f;
const Vector3 SummitMiddle(-100.0f, 0.0f, 335.0f);
const Vector3 SummitCorners[] = {{-130.0f, 0.0f, 295.0f}, {-130.0f, 0.0f, 365.0f}, {-65.0f, 0.0f, 365.0f},
                                 {-100.0f, 0.0f, 335.0f}};

Vector3 Flat(const Vector3& v)
{
    return {v.x, 0.0f, v.z};
}

bool IsPocketRock(const C_Rock& rock)
{
    const Vector3 at = Flat(rock.World.Translation());
    for (int i = FirstPocketRock; i <= LastPocketRock; ++i) {
        if ((Flat(C_GimmickManager::RockPositions[i]) - at).Length() < 0.5f)
            return true;
    }
    return false;
}

bool OnTheSummit(const Vector3& at)
{
    const bool highGround = at.x > HighGroundWest && at.z > HighGroundSouth && at.z < HighGroundNorth;
    return at.x > SummitWest && at.x < SummitEast && at.z > SummitSouth && at.z < SummitNorth && !highGround;
}

// Whether the player would stand inside a rock's circle there.
bool NearARock(const Vector3& at, const std::vector<C_Rock*>& rocks)
{
    for (const C_Rock* rock : rocks) {
        if ((Flat(rock->World.Translation()) - at).Length() < RockRadius + 0.5f)
            return true;
    }
    return false;
}

// Whether the way from `from` to `to` passes within the boar's reach of a rock
// other than `target`.
bool PassesAnotherRock(const Vector3& from, const Vector3& to, const C_Rock* target,
                       const std::vector<C_Rock*>& rocks)
{
    const Vector3 way = to - from;
    const float length = way.Length();
    for (const C_Rock* rock : rocks) {
        if (rock == target)
            continue;
        const Vector3 r = Flat(rock->World.Translation()) - from;
        const float along = std::fmax(0.0f, std::fmin(length, r.Dot(way) / length));
        if ((r - way * (along / length)).Length() < RockRadius + 1.0f)
            return true;
    }
    return false;
}

} // namespace

std::string FieldRoute::Where() const
{
    std::ostringstream text;
    if (!play_.Game())
        return "no game";
    const C_GameScene& game = *play_.Game();
    const C_Player& player = *game.Player;
    text << "frame " << play_.FrameCount() << ": player at (" << player.Position.x << ", " << player.Position.y << ", "
         << player.Position.z << "), floor " << player.GroundY << ", hit points " << player.HitPoints;
    if (game.Boss)
        text << "; boar at (" << game.Boss->World._41 << ", " << game.Boss->World._43 << "), hit points "
             << game.Boss->HitPoints;
    if (game.GimmickManager) {
        text << "; rocks at";
        for (const C_Rock* rock : game.GimmickManager->Rocks)
            text << " (" << rock->World._41 << ", " << rock->World._43 << ")";
    }
    return text.str();
}

bool FieldRoute::WalkThrough(std::initializer_list<Vector3> waypoints, int maxFramesEach)
{
    for (const Vector3& waypoint : waypoints) {
        if (pilot_.WalkTo(waypoint, WaypointReach, maxFramesEach) < 0)
            return false;
    }
    return true;
}

bool FieldRoute::PushBox(const C_Box& box, const Vector3& goal, float stopAt, int axis, int maxFrames)
{
    Vector3 last = box.Position;
    int standing = 0;
    for (int frame = 0; frame < maxFrames; ++frame) {
        pilot_.StepToward(goal);
        const float moved = (box.Position - last).Length();
        last = box.Position;
        standing = moved < 0.01f ? standing + 1 : 0;
        const float at = axis == 0 ? box.Position.x : box.Position.z;
        const float from = axis == 0 ? goal.x : goal.z;
        const bool pastStop = stopAt != std::numeric_limits<float>::infinity() &&
                              (from < stopAt ? at <= stopAt : at >= stopAt);
        // A box at rest before the first push is no stop.
        if (pastStop || (standing >= StoppedBoxFrames && frame > StoppedBoxFrames * 2)) {
            pilot_.Stop();
            return true;
        }
    }
    pilot_.Stop();
    return false;
}

bool FieldRoute::JumpOnto(const Vector3& goal, float floorY)
{
    return pilot_.JumpToward(goal) > 0 && pilot_.Game().Player->GroundY >= floorY;
}

bool FieldRoute::ClimbToTheUpperGround()
{
    const C_Box& box = *pilot_.Game().GimmickManager->Boxes[0];
    const Vector3 north(40.0f, 0.0f, 400.0f);
    // Behind the box, then along +z until the wall before the step stops it.
    if (!WalkThrough({{40.0f, 0.0f, 50.0f}}, 1200))
        return false;
    if (!PushBox(box, north, std::numeric_limits<float>::infinity(), 2, 600))
        return false;
    // Onto the box (top 7), then onto the step (15).
    if (pilot_.JumpOnto(box.Position, BoxTopReach, box.Position.y + BoxClearance) < 0 ||
        pilot_.Game().Player->GroundY < 6.0f)
        return false;
    if (!JumpOnto(north, 14.0f))
        return false;
    return WalkThrough({{40.0f, 0.0f, 185.0f}});
}

bool FieldRoute::PushBoxTwoUpTheFirstSlope()
{
    const C_Box& box = *pilot_.Game().GimmickManager->Boxes[1];
    // North of the box, round its east side.
    if (!WalkThrough({{25.0f, 0.0f, 300.0f}, {8.0f, 0.0f, 338.0f}, {0.0f, 0.0f, 338.0f}}, 1500))
        return false;
    // South to the foot of slope 0.
    if (!PushBox(box, {0.0f, 0.0f, 0.0f}, 239.2f, 2, 400))
        return false;
    // Round to its east side, then west up the slope until the wall stops it.
    if (!WalkThrough({{9.0f, 0.0f, 246.0f}, {9.0f, 0.0f, 239.0f}}))
        return false;
    const Vector3 west(-400.0f, 0.0f, 239.0f);
    if (!PushBox(box, west, std::numeric_limits<float>::infinity(), 0, 800))
        return false;
    // Onto the box (top about 41), then over the wall onto the small ground.
    if (pilot_.JumpOnto(box.Position, BoxTopReach, box.Position.y + BoxClearance) < 0 ||
        pilot_.Game().Player->GroundY < 39.0f)
        return false;
    return JumpOnto(west, 45.0f);
}

bool FieldRoute::WalkUpToTheSummit()
{
    // Slope 1 north, its landing, slope 2 east, then south onto the summit.
    if (!WalkThrough({{-199.0f, 0.0f, 270.0f}, {-199.0f, 0.0f, 400.0f}, {-185.0f, 0.0f, 408.0f},
                      {-50.0f, 0.0f, 408.0f}}))
        return false;
    for (int frame = 0; frame < 200; ++frame) {
        if (pilot_.Game().Player->InBossArea) {
            pilot_.Stop();
            return true;
        }
        pilot_.StepToward({-50.0f, 0.0f, 340.0f});
    }
    pilot_.Stop();
    return false;
}

namespace {

// Whether a charge from `boar` along `facing` meets a rock before the player.
bool ChargeMeetsARockFirst(const Vector3& boar, const Vector3& facing, const std::vector<C_Rock*>& rocks,
                           const Vector3& player)
{
    auto meets = [&](const Vector3& point, float radius) {
        const Vector3 to = point - boar;
        const float along = to.Dot(facing);
        const float across = (to - facing * along).Length();
        return along > 0.0f && across < radius ? along - std::sqrt(radius * radius - across * across)
                                               : std::numeric_limits<float>::infinity();
    };
    const float playerAt = meets(player, PlayerReach);
    for (const C_Rock* rock : rocks) {
        if (meets(Flat(rock->World.Translation()), RockRadius) < playerAt)
            return true;
    }
    return false;
}

// Where the player can stand so that the boar's charge at it, from `boar`,
// meets `target` first: the nearest such point to `player`, or false.
bool LurePoint(const Vector3& boar, const C_Rock& target, const std::vector<C_Rock*>& rocks, const Vector3& player,
               Vector3* best)
{
    const Vector3 rock = Flat(target.World.Translation());
    float bestDistance = std::numeric_limits<float>::infinity();
    for (float radius = LureRadiusFirst; radius <= LureRadiusLast; radius += LureRadiusStep) {
        for (int step = 0; step < LureAngleSteps; ++step) {
            const float angle = DirectX::XM_2PI * static_cast<float>(step) / LureAngleSteps;
            const Vector3 at = rock + Vector3(std::sin(angle), 0.0f, std::cos(angle)) * radius;
            if (!OnTheSummit(at) || NearARock(at, rocks))
                continue;
            // The charge runs from the boar through the player's place: the rock
            // must lie across it, and be met before the player is.
            Vector3 way = at - boar;
            const float length = way.Length();
            way.Normalize();
            const Vector3 toRock = rock - boar;
            const float along = toRock.Dot(way);
            const float across = (toRock - way * along).Length();
            if (across > ChargeAcrossRock || along > length - MetBeforeThePlayer)
                continue;
            if (PassesAnotherRock(boar, boar + way * along, &target, rocks))
                continue;
            const float distance = (at - player).Length();
            if (distance < bestDistance) {
                bestDistance = distance;
                *best = at;
            }
        }
    }
    return bestDistance != std::numeric_limits<float>::infinity();
}

} // namespace

void FieldRoute::FightFrame()
{
    const C_GameScene& game = pilot_.Game();
    const C_Boss& boss = *game.Boss;
    const Vector3 boar = Flat(boss.World.Translation());
    const std::vector<C_Rock*>& rocks = game.GimmickManager->Rocks;
    const Vector3 player = Flat(game.Player->Position);

    const auto* attack = dynamic_cast<const C_BossAttackState*>(boss.State);
    if (attack && attack->Charging) {
        // It runs straight on: stand if a rock takes the charge, else step aside.
        Vector3 facing = Flat(boss.World.Backward());
        facing.Normalize();
        if (ChargeMeetsARockFirst(boar, facing, rocks, player)) {
            pilot_.StepToward(boar, false);
        } else {
            Vector3 aside(facing.z, 0.0f, -facing.x);
            if (aside.Dot(SummitMiddle - player) < 0.0f)
                aside = -aside;
            pilot_.StepToward(player + aside * 10.0f);
        }
        return;
    }
    // The nearest place to stand, over every rock the boar can be lured into:
    // once it breaks rocks, only those of the pocket.
    Vector3 stand;
    float nearest = std::numeric_limits<float>::infinity();
    for (const C_Rock* rock : rocks) {
        if (boss.HitPoints <= RockBreakingHitPoints && !IsPocketRock(*rock))
            continue;
        Vector3 at;
        if (LurePoint(boar, *rock, rocks, player, &at) && (at - player).Length() < nearest) {
            nearest = (at - player).Length();
            stand = at;
        }
    }
    if (nearest == std::numeric_limits<float>::infinity()) {
        // No line through a rock from where it stands: draw its charge across the
        // summit, to the corner farthest from it, to move it.
        const Vector3* far = &SummitCorners[0];
        for (const Vector3& corner : SummitCorners) {
            if ((corner - boar).Length() > (*far - boar).Length())
                far = &corner;
        }
        pilot_.StepToward(*far, pilot_.FlatDistance(*far) > WaypointReach);
        return;
    }
    if (attack || (stand - boar).Length() <= LureDistance || (player - boar).Length() <= LureDistance) {
        pilot_.StepToward(pilot_.FlatDistance(stand) > WaypointReach ? stand : boar,
                          pilot_.FlatDistance(stand) > WaypointReach);
    } else {
        pilot_.StepToward(boar); // near enough to start its wind-up
    }
}

bool FieldRoute::LureTheBoarIntoTheRocks()
{
    const C_GameScene& game = pilot_.Game();
    auto pocketStanding = [&] {
        for (const C_Rock* rock : game.GimmickManager->Rocks) {
            if (IsPocketRock(*rock))
                return true;
        }
        return false;
    };
    for (int frame = 0; frame < 9000; ++frame) {
        if (game.Boss->HitPoints <= RockBreakingHitPoints && !pocketStanding()) {
            pilot_.Stop();
            return true;
        }
        if (game.Player->HitPoints <= 0 || !game.Player->InBossArea)
            break;
        FightFrame();
    }
    pilot_.Stop();
    return false;
}

bool FieldRoute::CutTheRopeAndWalkOntoTheBridge()
{
    const C_GameScene& game = pilot_.Game();
    if (!game.Player->Attack->Rope)
        return false;
    const Vector3 cutPoint = game.Player->Attack->Rope->World.Translation() + C_Rope::CutPointOffset;
    // Between rocks 5 and 6, where 7 and 8 stood, onto the high ground.
    if (!WalkThrough({{-62.0f, 0.0f, 330.0f}, {-55.0f, 0.0f, 311.0f}, {cutPoint.x, 0.0f, cutPoint.z + 1.0f}}))
        return false;
    for (int tries = 0; tries < 20 && game.Player->Attack->Rope; ++tries) {
        pilot_.Face({cutPoint.x - 10.0f, 0.0f, cutPoint.z});
        pilot_.Click();
        play_.Run(40);
    }
    if (game.Player->Attack->Rope)
        return false;
    // The bridge comes down under the castle view; then back down to level 15
    // the way up, and east onto the bridge.
    if (play_.RunUntil([&] { return game.GimmickManager->Bridge->Lowering && !game.Camera->EventLock; }, 1500) < 0)
        return false;
    if (!WalkThrough({{-50.0f, 0.0f, 370.0f}, {-50.0f, 0.0f, 408.0f}, {-185.0f, 0.0f, 408.0f},
                      {-199.0f, 0.0f, 400.0f}, {-199.0f, 0.0f, 262.0f}, {-160.0f, 0.0f, 245.0f},
                      {-125.0f, 0.0f, 239.0f}, {-25.0f, 0.0f, 239.0f}, {40.0f, 0.0f, 300.0f}, {60.0f, 0.0f, 300.0f}}))
        return false;
    for (int frame = 0; frame < 200 && !game.Player->ClearWalk; ++frame)
        pilot_.StepToward({90.0f, 0.0f, 302.0f});
    pilot_.Stop();
    return game.Player->ClearWalk;
}

bool FieldRoute::FinishTheClearSequence()
{
    const C_GameScene* game = play_.Game();
    for (int frame = 0; frame < 3000; ++frame) {
        if (play_.Game() != game)
            return play_.Title() != nullptr;
        // Click now and then: the sequence waits for one once the clear screen is in.
        if (frame % 30 == 0 && !game->Player->EndConfirmed)
            pilot_.Click();
        else
            play_.Frame();
    }
    return false;
}

#include "tests/app/FieldRoute.h"

#include "enemy/boar/C_Boss.h"
#include "enemy/boar/C_BossAttackState.h"
#include "enemy/slime/C_Slime.h"
#include "enemy/slime/C_SlimeManager.h"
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
// Where a charge that meets no rock stops: the boss area's walls, as the boar's
// nose meets them.
constexpr float ChargeWest = -166.0f, ChargeEast = -37.0f, ChargeSouth = 280.5f, ChargeNorth = 374.0f;
// Places a charge is drawn to: on a grid this fine, this far from the boar at
// least; the boar moved this far makes a new plan.
constexpr float DrawGridStep = 5.0f;
constexpr float DrawDistance = 30.0f;
constexpr float ReplanDistance = 3.0f;
// How far a dodge steps aside from a charge that would meet the player.
constexpr float DodgeLength = 12.0f;
// The boss area the player keeps to: the summit but the high ground.
constexpr float SummitWest = -160.0f, SummitEast = -38.0f, SummitSouth = 282.0f, SummitNorth = 378.0f;
constexpr float HighGroundWest = -57.0f, HighGroundSouth = 276.0f, HighGroundNorth = 314.0f;
// The slimes take one hit point a lunge, one lunge in 110 frames each: 100
// hit points to two slimes take about 5,500 frames.
constexpr int SlimeDefeatFrames = 15000;
constexpr float LungeReach = 5.0f;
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

// How much room a dodge to `at` leaves: its distance to the nearest rock's
// circle and to the boss area's edges (below 0 outside the area or in a rock).
float DodgeRoom(const Vector3& at, const std::vector<C_Rock*>& rocks)
{
    float room = std::fmin(std::fmin(at.x - SummitWest, SummitEast - at.x),
                           std::fmin(at.z - SummitSouth, SummitNorth - at.z));
    if (at.x > HighGroundWest && at.z > HighGroundSouth && at.z < HighGroundNorth)
        room = std::fmin(room, -(at.x - HighGroundWest));
    for (const C_Rock* rock : rocks)
        room = std::fmin(room, (Flat(rock->World.Translation()) - at).Length() - RockRadius);
    return room;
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

// Where a charge from `boar` toward `toward` stops: at the first rock it meets,
// or else at the boss area's walls.
Vector3 ChargeEnd(const Vector3& boar, const Vector3& toward, const std::vector<C_Rock*>& rocks)
{
    Vector3 way = toward - boar;
    way.Normalize();
    float run = std::numeric_limits<float>::infinity();
    if (way.x != 0.0f)
        run = std::fmin(run, ((way.x > 0.0f ? ChargeEast : ChargeWest) - boar.x) / way.x);
    if (way.z != 0.0f)
        run = std::fmin(run, ((way.z > 0.0f ? ChargeNorth : ChargeSouth) - boar.z) / way.z);
    for (const C_Rock* rock : rocks) {
        const Vector3 to = Flat(rock->World.Translation()) - boar;
        const float along = to.Dot(way);
        const float across = (to - way * along).Length();
        if (along > 0.0f && across < RockRadius)
            run = std::fmin(run, along - std::sqrt(RockRadius * RockRadius - across * across));
    }
    return boar + way * std::fmax(run, 0.0f);
}

// A place to draw the boar's charge to, so that from where the charge stops a
// line runs through a rock that `lureable` accepts: the nearest to `player` of
// those with room to dodge, or else the summit's corner farthest from the boar.
template <typename Lureable>
Vector3 DrawPoint(const Vector3& boar, const std::vector<C_Rock*>& rocks, const Vector3& player,
                  const Lureable& lureable)
{
    Vector3 best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (float x = SummitWest + DrawGridStep; x < SummitEast; x += DrawGridStep) {
        for (float z = SummitSouth + DrawGridStep; z < SummitNorth; z += DrawGridStep) {
            const Vector3 at(x, 0.0f, z);
            const float distance = (at - player).Length();
            if (distance >= bestDistance || !OnTheSummit(at) || (at - boar).Length() < DrawDistance ||
                DodgeRoom(at, rocks) < DodgeLength / 2.0f)
                continue;
            const Vector3 end = ChargeEnd(boar, at, rocks);
            if ((end - boar).Length() < DrawDistance / 2.0f)
                continue;
            for (const C_Rock* rock : rocks) {
                Vector3 lure;
                if (lureable(*rock) && LurePoint(end, *rock, rocks, at, &lure)) {
                    bestDistance = distance;
                    best = at;
                    break;
                }
            }
        }
    }
    if (bestDistance != std::numeric_limits<float>::infinity())
        return best;
    const Vector3* far = &SummitCorners[0];
    for (const Vector3& corner : SummitCorners) {
        if ((corner - boar).Length() > (*far - boar).Length())
            far = &corner;
    }
    return *far;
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
    if (!attack || !attack->Charging)
        dodging_ = false;
    if (attack && attack->Charging) {
        // It runs straight on: stand if a rock takes the charge, else step aside.
        Vector3 facing = Flat(boss.World.Backward());
        facing.Normalize();
        if (ChargeMeetsARockFirst(boar, facing, rocks, player)) {
            pilot_.StepToward(boar, false);
            return;
        }
        // Out of its way, to one side for the whole charge: a side chosen
        // afresh each frame would swing to and fro when both are as good.
        if (!dodging_) {
            dodge_ = Vector3(facing.z, 0.0f, -facing.x);
            if (DodgeRoom(player - dodge_ * DodgeLength, rocks) > DodgeRoom(player + dodge_ * DodgeLength, rocks))
                dodge_ = -dodge_;
            dodging_ = true;
        }
        pilot_.StepToward(player + dodge_ * DodgeLength);
        return;
    }
    auto lureable = [&](const C_Rock& rock) {
        return boss.HitPoints > RockBreakingHitPoints || IsPocketRock(rock);
    };
    // The nearest place to stand, over every rock the boar can be lured into:
    // once it breaks rocks, only those of the pocket.
    Vector3 stand;
    float nearest = std::numeric_limits<float>::infinity();
    for (const C_Rock* rock : rocks) {
        if (!lureable(*rock))
            continue;
        Vector3 at;
        if (LurePoint(boar, *rock, rocks, player, &at) && (at - player).Length() < nearest) {
            nearest = (at - player).Length();
            stand = at;
        }
    }
    if (nearest == std::numeric_limits<float>::infinity()) {
        // No line through a rock from where it stands: draw a charge that leaves
        // it where there is one. The plan holds while the boar stays put.
        if (!planned_ || (boar - plannedFrom_).Length() > ReplanDistance || rocks.size() != plannedRocks_) {
            planned_ = true;
            plannedFrom_ = boar;
            plannedRocks_ = rocks.size();
            plannedStand_ = DrawPoint(boar, rocks, player, lureable);
        }
        const Vector3 goal = plannedStand_;
        pilot_.StepToward(goal, pilot_.FlatDistance(goal) > WaypointReach);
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

bool FieldRoute::LetTheSlimesWin()
{
    const C_GameScene& game = pilot_.Game();
    // Where slimes 2 and 3 start, side by side: two lunging slimes hit twice as often.
    if (!WalkThrough({{20.0f, 0.0f, 260.0f}, {0.0f, 0.0f, 290.0f}}))
        return false;
    for (int frame = 0; frame < SlimeDefeatFrames; ++frame) {
        if (game.Player->HitPoints <= 0) {
            pilot_.Stop();
            return true;
        }
        const C_Slime* nearest = nullptr;
        for (const C_Slime* slime : game.SlimeManager->Slimes) {
            if (slime && slime->HitPoints > 0 &&
                (!nearest || pilot_.FlatDistance(slime->World.Translation()) <
                                 pilot_.FlatDistance(nearest->World.Translation())))
                nearest = slime;
        }
        if (!nearest)
            break;
        // A lunge reaches a player within about 4 of the slime's front; each hit
        // knocks the player one back.
        const Vector3 at = nearest->World.Translation();
        pilot_.StepToward(at, pilot_.FlatDistance(at) > LungeReach);
    }
    pilot_.Stop();
    return false;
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

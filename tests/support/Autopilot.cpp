/*
 * Turns a goal position into mouse and key input, one frame at a time. StepToward reads the
 * player's position and the camera's yaw, sends the input and runs the frame; walking, facing and
 * jumping loop over it and judge the outcome from the game's state afterwards. The walking_ flag
 * mirrors the W key between calls, so Stop clears both together. Stepping needs a running game
 * scene, since Game dereferences it.
 */
#include "tests/support/Autopilot.h"

#include "game/MovementHelpers.h"
#include "game/camera/C_Camera.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"
#include "tests/support/ScriptedPlay.h"

#include <cmath>

using DirectX::SimpleMath::Vector3;

namespace {

constexpr float HalfTurnDegrees = 180.0f;
constexpr float FullTurnDegrees = 360.0f;
// Frames Space may be held before a jump must be under way.
constexpr int TakeOffFrames = 10;

// Brings an angle into -180 to 180, so the camera turns the shorter way: 270 becomes -90 and -350
// becomes 10. fmod keeps the sign of its input, hence the two checks.
float Wrapped(float degrees)
{
    degrees = std::fmod(degrees, FullTurnDegrees);
    if (degrees > HalfTurnDegrees)
        degrees -= FullTurnDegrees;
    if (degrees < -HalfTurnDegrees)
        degrees += FullTurnDegrees;
    return degrees;
}

} // namespace

const C_GameScene& Autopilot::Game() const
{
    return *play_.Game();
}

float Autopilot::FlatDistance(const Vector3& goal) const
{
    const Vector3 p = Game().Player->World.Translation();
    return Vector3(goal.x - p.x, 0.0f, goal.z - p.z).Length();
}

void Autopilot::StepToward(const Vector3& goal, bool walk, bool jump)
{
    const C_GameScene& game = Game();
    const Vector3 p = game.Player->World.Translation();
    const Vector3 toGoal(goal.x - p.x, 0.0f, goal.z - p.z);
    // A player exactly on the goal has no direction to face, so the camera keeps its yaw.
    if (toGoal.LengthSquared() > 0.0f) {
        // W walks the way the camera looks: turn the camera onto the goal.
        const float turn = Wrapped(std::atan2(toGoal.x, toGoal.z) / DegreesToRadians - game.Camera->Yaw);
        play_.MoveMouse(static_cast<int>(std::lround(turn * C_Camera::PixelsPerDegree)));
    }
    if (walk != walking_) {
        play_.Hold('W', walk);
        walking_ = walk;
    }
    play_.Hold(VK_SPACE, jump);
    play_.Frame();
    if (jump)
        play_.Let(VK_SPACE);
}

int Autopilot::WalkTo(const Vector3& goal, float reach, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame) {
        // The step before may have ended the game scene, and FlatDistance needs its player.
        if (!play_.Game())
            return -1;
        // Tested before stepping, so a player who starts within reach gets 0 and no frame runs.
        if (FlatDistance(goal) <= reach) {
            Stop();
            return frame;
        }
        StepToward(goal);
    }
    Stop();
    return -1;
}

void Autopilot::Face(const Vector3& goal, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
        StepToward(goal, false);
}

bool Autopilot::TakeOff(const Vector3& goal, bool walk)
{
    // Space counts only in a frame the player stands on a floor: held until the
    // jump is under way.
    for (int frame = 0; frame < TakeOffFrames; ++frame) {
        StepToward(goal, walk, true);
        if (Game().Player->FallSpeed > 0.0f)
            return true;
    }
    return false;
}

int Autopilot::JumpToward(const Vector3& goal, int maxFrames)
{
    if (!TakeOff(goal, true))
        return -1;
    // Counts from 1 because the frame that took off was already in the air. W stays down on
    // landing, unlike in JumpOnto.
    for (int frame = 1; frame < maxFrames; ++frame) {
        if (Game().Player->FallSpeed == 0.0f)
            return frame;
        StepToward(goal);
    }
    return -1;
}

int Autopilot::JumpOnto(const Vector3& goal, float reach, float walkAbove, int maxFrames)
{
    // Asked again for each airborne frame, but only once for the whole take-off.
    auto walk = [&] { return Game().Player->Position.y > walkAbove && FlatDistance(goal) > reach; };
    if (!TakeOff(goal, walk()))
        return -1;
    for (int frame = 1; frame < maxFrames; ++frame) {
        if (Game().Player->FallSpeed == 0.0f) {
            Stop();
            return frame;
        }
        StepToward(goal, walk());
    }
    Stop();
    return -1;
}

void Autopilot::Click()
{
    play_.Press(VK_LBUTTON);
    play_.Frame();
    play_.Let(VK_LBUTTON);
}

void Autopilot::Stop()
{
    play_.Let('W');
    play_.Let(VK_SPACE);
    walking_ = false;
}

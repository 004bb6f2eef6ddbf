// An autopilot for scripted play: it reads the game's objects (where the player
// stands, where the camera looks) to choose the next frame's input, and gives
// that input through the harness like a player would: mouse motion to turn the
// camera, W to walk the way the camera looks, Space to jump, the left button to
// swing. It never writes the game's state.
//
//   Autopilot pilot(play);
//   pilot.WalkTo({40, 0, 50}, 2.0f, 400);   // frames taken, or -1
//   pilot.Swing();
#pragma once

#include "platform/math/SimpleMath.h"

class ScriptedPlay;
class C_GameScene;

class Autopilot {
public:
    explicit Autopilot(ScriptedPlay& play) : play_(play) {}

    // One frame: turns the camera toward `goal` (on the ground plane) and walks
    // when `walk`; jumps too when `jump` (Space pressed this frame, let go the next).
    void StepToward(const DirectX::SimpleMath::Vector3& goal, bool walk = true, bool jump = false);
    // Walks until the player stands within `reach` of `goal` on the ground plane,
    // at most `maxFrames`; then lets go of W. The frames taken, or -1.
    int WalkTo(const DirectX::SimpleMath::Vector3& goal, float reach, int maxFrames);
    // Faces `goal` without walking, for `frames` frames.
    void Face(const DirectX::SimpleMath::Vector3& goal, int frames = 2);
    // A jump while walking toward `goal`, then walking on until the player lands
    // again (at most `maxFrames` in the air). The frames in the air, or -1.
    int JumpToward(const DirectX::SimpleMath::Vector3& goal, int maxFrames = 60);
    // A jump onto a floor centred at `goal`: the walk toward it waits until the
    // player has risen above `walkAbove` and stops within `reach` of it, so the
    // player comes down on it. The frames until landing, or -1.
    int JumpOnto(const DirectX::SimpleMath::Vector3& goal, float reach, float walkAbove, int maxFrames = 60);
    // A click of the left button: down for one frame, up for the next.
    void Click();
    // Lets go of every key the pilot holds.
    void Stop();

    // The player's distance from `goal` on the ground plane.
    float FlatDistance(const DirectX::SimpleMath::Vector3& goal) const;
    const C_GameScene& Game() const;

private:
    // Space held, walking toward `goal` or not, until the jump is under way;
    // false when it never was.
    bool TakeOff(const DirectX::SimpleMath::Vector3& goal, bool walk);

    ScriptedPlay& play_;
    bool walking_ = false;
};

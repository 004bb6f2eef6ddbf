// The way through the field, played by the autopilot leg by leg: each leg reads
// the game's objects to choose its input and never writes the game's state.
// A leg returns false when it did not get where it leads (within its frames);
// Where() then says where the player stands.
#pragma once

#include "platform/math/SimpleMath.h"
#include "tests/support/Autopilot.h"

#include <string>

class C_Box;
class ScriptedPlay;

class FieldRoute {
public:
    explicit FieldRoute(ScriptedPlay& play) : play_(play), pilot_(play) {}

    // From the start: box 1 pushed against the first step, the climb onto it and
    // the jump onto the upper ground (level 15).
    bool ClimbToTheUpperGround();
    // Box 2 pushed south to the foot of slope 0, then up it to the wall at its
    // top; the jump from the box onto the small ground (about 47).
    bool PushBoxTwoUpTheFirstSlope();
    // Slopes 1 and 2 from the small ground to the summit (the boss area).
    bool WalkUpToTheSummit();
    // The boar's charges lured into rocks until it is at 70 hit points or fewer
    // and rocks 7 and 8 of the pole's pocket have broken, which opens the way
    // onto the high ground.
    bool LureTheBoarIntoTheRocks();
    // The high ground, the rope cut, the bridge down, and the walk onto it to the
    // end trigger: the clear sequence starts.
    bool CutTheRopeAndWalkOntoTheBridge();
    // The clear sequence: the walk to the gate, the click, the walk into the
    // castle and the fade to a new title.
    bool FinishTheClearSequence();

    // From the upper ground: to the two slimes at its north end, then standing
    // in their lunges, stepping back in after each knockback and never swinging,
    // until the player has no hit points left.
    bool LetTheSlimesWin();

    std::string Where() const;
    Autopilot& Pilot() { return pilot_; }

private:
    // Walks toward `goal`, pushing `box`, until the box has not moved for a
    // while or `done` holds; false when neither within `maxFrames`.
    bool PushBox(const C_Box& box, const DirectX::SimpleMath::Vector3& goal, float stopAt, int axis, int maxFrames);
    // A jump toward `goal`; true when the player lands at `floorY` or higher.
    bool JumpOnto(const DirectX::SimpleMath::Vector3& goal, float floorY);
    // Walks through the waypoints in turn.
    bool WalkThrough(std::initializer_list<DirectX::SimpleMath::Vector3> waypoints, int maxFramesEach = 600);
    // One frame of the boar fight's footwork.
    void FightFrame();

    ScriptedPlay& play_;
    Autopilot pilot_;
    // The side a running charge is dodged to, kept until the charge ends.
    bool dodging_ = false;
    DirectX::SimpleMath::Vector3 dodge_;
    // Where the player draws the boar's charge to when no line from it runs
    // through a rock, planned for the boar at `plannedFrom_` and that many rocks.
    bool planned_ = false;
    DirectX::SimpleMath::Vector3 plannedFrom_;
    std::size_t plannedRocks_ = 0;
    DirectX::SimpleMath::Vector3 plannedStand_;
};

// The castle's drawbridge. It stands raised, a wall for the player, until the
// sword cuts the rope that holds it; from then on the sword attack calls Down
// once a frame and the bridge swings down about its hinge, faster and faster,
// until it lies flat (95 calls). On landing it thuds and raises two puffs of
// dust at its far end. From the first Down on, Lowering is set: the player
// stops testing CollisionModel as a wall and stands on it as a floor, and the
// camera shows the castle.
//
// The gimmick manager owns the one bridge, updates it once a frame after the
// frame's Down, draws it in the model pass and its dust in the effect pass.
#pragma once

#include "enemy/effect/C_Smoke.h"
#include "framework/ZuModel.h"
#include "framework/ZuSoundEffect.h"
#include "platform/math/SimpleMath.h"

#include <array>
#include <memory>
#include <vector>

class C_Bridge {
public:
    static constexpr const char* ModelPath = "Data/Bridge/bridge.gltf";
    static constexpr const char* CollisionModelPath = "Data/Bridge/bridgeCollision.gltf";
    static constexpr const char* DownSoundPath = "Data/Sound/down.wav";

    static constexpr float SpeedGrowth = 0.02f; // degrees per call, added by every Down
    static constexpr float TurnYawDegrees = 90.0f;
    // Where the hinge is, in world units; World keeps this translation at every angle.
    static inline const DirectX::SimpleMath::Vector3 HingePosition{55.0f, 15.0f, 302.0f};
    // The two landing puffs, in this order, rise from the lowered bridge's far
    // end: 50 along x from the hinge, 2 above it and 15 to either side (world units).
    static inline const std::array<DirectX::SimpleMath::Vector3, 2> SmokeOffsets{{{50.0f, 2.0f, -15.0f},
                                                                                 {50.0f, 2.0f, 15.0f}}};

    // Raised, with its models from the cache and its thud loaded but silent.
    C_Bridge();
    C_Bridge(const C_Bridge&) = delete;
    C_Bridge& operator=(const C_Bridge&) = delete;

    // One step of the swing. It never stops by itself: once down, every call
    // clamps the angle back to EndAngle and counts another landing call.
    void Down();
    // Places the bridge at this frame's angle, shows the landing once it has
    // happened, grows the dust and keeps the thud at the hinge.
    void Update();
    // Model pass: the bridge, and its collision model unseen.
    void Draw();
    // Effect pass: the dust, under whatever blend and depth states the pass holds.
    void DrawSmoke();
    // Drops the models, frees the dust, stops the thud and drops the sound.
    void Release();

    DirectX::SimpleMath::Matrix World;       // Turn x Hinge x Translation
    DirectX::SimpleMath::Matrix Translation; // T(hinge)
    DirectX::SimpleMath::Matrix Turn;        // RotY(TurnYawDegrees), before the hinge
    DirectX::SimpleMath::Matrix Hinge;       // RotZ(Angle)
    float Angle;                             // degrees: StartAngle when built; 90 raised, 0 lowered
    float StartAngle = 90.0f;                // degrees
    float EndAngle = 0.0f;                   // degrees
    float Speed = 0.0f;                      // degrees per call
    bool Lowering = false;                   // set by the first Down, never cleared
    ZuModel* Model = nullptr;                // owned by the model cache
    ZuModel* CollisionModel = nullptr;       // owned by the model cache; placed by World
    std::vector<C_Smoke*> Smokes;            // owned
    int LandCount = 0;                       // Down calls that found the bridge at or past EndAngle
    ZuSoundInstanceHandle DownSound;         // positional
    std::shared_ptr<ZuSoundEffect> DownSoundEffect;
    float CurveDistanceScaler = 30.0f;
    int SoundCounter = -1; // 0 on the landing call, then counting on
    // Whether an Update has shown the landing. Down keeps counting after it, and
    // a frame can pass without Down (the player's update stops calling it once
    // the player is dead), so the counters alone would show it again.
    bool LandingShown = false;
};

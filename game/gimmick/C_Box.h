// A wooden crate the player can push across the floors. It falls under its own
// gravity onto the field's grounds and slopes, moves only when the player's
// Push finds its way free of the invisible walls and the steps, and scrapes
// (a looping sound) in exactly the frames in which a push moved it.
//
// Within a frame the player pushes first; the gimmick manager's Update of the
// same frame then drops and settles the box, places World and starts or pauses
// the scraping.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/math/SimpleMath.h"

#include <memory>

class C_GameScene;
class ZuModel;

class C_Box {
public:
    static constexpr const char* ModelPath = "Data/Box/box.gltf";
    static constexpr const char* CollisionModelPath = "Data/Box/boxCollision.gltf";
    static constexpr const char* MoveSoundPath = "Data/Sound/boxMove.wav";

    static constexpr float Gravity = 0.1f; // units per frame, per frame; no terminal speed
    // The step rays start this far below the centre, 0.2 above the floor, so
    // they meet the low steps and the boxes beside them.
    static constexpr float LowRayDrop = 3.3f;

    // At `pos`, with its models from the cache and the scraping loop started
    // and paused at once.
    C_Box(C_GameScene* scene, const DirectX::SimpleMath::Vector3* pos);

    // Gravity, the floors, World, and the scraping for this frame.
    void Update();
    // Tries to move the box by minus `push` (the player's penetration of it),
    // testing the way along `direction`. The value behind the result is 0 when
    // the box moved and greater than 0 when something blocked it.
    const float* Push(const DirectX::SimpleMath::Vector3* direction, const DirectX::SimpleMath::Vector3* push);
    // The crate, and its hull unseen.
    void Draw();
    // Drops the models, stops the scraping and drops the sound.
    void Release();

    C_GameScene* Scene = nullptr;
    DirectX::SimpleMath::Matrix World; // translation only, from Position
    DirectX::SimpleMath::Vector3 Position{};
    DirectX::SimpleMath::Vector3 Down{0.0f, -1.0f, 0.0f};
    float PushResult = 0.0f;
    float GroundOffset = 3.5f; // centre above the floor; also the reach of every ray test
    float FallSpeed = 0.0f;    // units per frame, negative downward
    bool Moving = false;
    ZuModel* Model = nullptr;          // owned by the model cache
    ZuModel* CollisionModel = nullptr; // owned by the model cache; what the player and the slimes ray-test
    ZuSoundInstanceHandle MoveSound;   // positional, looping
    std::shared_ptr<ZuSoundEffect> MoveSoundEffect;
    float CurveDistanceScaler = 20.5f;
};

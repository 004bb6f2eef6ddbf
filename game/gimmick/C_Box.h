// A wooden crate the player can push across the floors; it falls and settles on
// whatever floor lies below it and scrapes while it moves.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/SimpleMath.h"

#include <memory>

class C_GameScene;
class ZuModel;

class C_Box {
public:
    C_Box(C_GameScene* scene, const DirectX::SimpleMath::Vector3* pos);

    void Update();
    // Tries to move the box; the value behind the result is 0 when it moved.
    const float* Push(const DirectX::SimpleMath::Vector3* direction, const DirectX::SimpleMath::Vector3* push);
    void Draw();
    void Release();

    C_GameScene* Scene = nullptr;
    DirectX::SimpleMath::Matrix World;
    DirectX::SimpleMath::Vector3 Position{};
    DirectX::SimpleMath::Vector3 Down{0.0f, -1.0f, 0.0f};
    float PushResult = 0.0f;
    float GroundOffset = 3.5f;
    float FallSpeed = 0.0f;
    bool Moving = false;
    ZuModel* Model = nullptr;          // owned by the model cache
    ZuModel* CollisionModel = nullptr; // owned by the model cache
    ZuSoundInstanceHandle MoveSound;
    std::shared_ptr<ZuSoundEffect> MoveSoundEffect;
    float CurveDistanceScaler = 20.5f;
};

// The eleven slimes of the field, made at their spawn points, updated in index
// order and then pushed apart where two stand closer than SeparationDistance.
#pragma once

#include "platform/math/SimpleMath.h"

#include <array>
#include <vector>

class C_GameScene;
class C_Slime;

class C_SlimeManager {
public:
    // In creation order: the first three guard the lower field, the rest the way up.
    static constexpr std::array<DirectX::SimpleMath::Vector3, 11> SpawnPositions = {{
        {0.0f, 20.0f, 200.0f},
        {-10.0f, 20.0f, 300.0f},
        {10.0f, 20.0f, 300.0f},
        {-150.0f, 38.0f, 250.0f},
        {-150.0f, 38.0f, 245.0f},
        {-190.0f, 55.0f, 300.0f},
        {-200.0f, 55.0f, 300.0f},
        {-200.0f, 57.0f, 310.0f},
        {-180.0f, 70.0f, 400.0f},
        {-190.0f, 70.0f, 400.0f},
        {-170.0f, 70.0f, 400.0f},
    }};

    // Every slime starts wandering.
    explicit C_SlimeManager(C_GameScene* scene);
    C_SlimeManager(const C_SlimeManager&) = delete;
    C_SlimeManager& operator=(const C_SlimeManager&) = delete;

    void Update();
    // Model pass.
    void Draw();
    // Model pass.
    void DrawShadows();
    // Sprite pass.
    void DrawGauges();
    void Release();

    std::vector<C_Slime*> Slimes; // owned, in creation order; null entries are skipped
    float SeparationDistance = 3.3f;

private:
    // Of each pair the lower index makes way for the whole overlap; the dead
    // take part like the living.
    void Separate();
};

// C_Aura: one shell of the stream of aura models that rises around the angry
// boar's body, growing and fading as it goes. The boar's effect manager holds
// the stream: it updates every aura each frame with the boar's world (also
// while they are not shown), appends a successor when an aura asks for one,
// deletes the auras that are done, and draws them in the model pass once the
// boar is down to half its hit points, under the blend and depth states it
// binds around them.
#pragma once

#include "framework/ZuModel.h"
#include "platform/math/SimpleMath.h"

class C_Aura {
public:
    // What Update tells the owner to do with the aura.
    static constexpr int Done = 0;         // release, delete and drop it
    static constexpr int Keep = 1;
    static constexpr int KeepAndSpawn = 2; // keep it and append one new aura

    C_Aura();
    C_Aura(const C_Aura&) = delete;
    C_Aura& operator=(const C_Aura&) = delete;

    // Grows, fades and lifts the shell and places it on the boar; one of the
    // three results above. An aura asks for its successor once, in its 21st
    // update, and is done in its 120th.
    int Update(const DirectX::SimpleMath::Matrix* bossWorld);
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;       // ScaleMatrix x Translation x boss world
    DirectX::SimpleMath::Matrix Translation; // T(OffsetX, OffsetY, OffsetZ)
    DirectX::SimpleMath::Matrix ScaleMatrix; // S(Scale, Scale, Scale)
    // Where the model's origin sits in the boar's own frame: below the middle
    // of its body, rising.
    float OffsetX = 0.0f;
    float OffsetY = -7.0f;
    float OffsetZ = -5.0f;
    float Scale = 3.0f;
    // Falls without a lower limit: the last twenty updates leave it below 0,
    // and the model shader's alpha test then discards every pixel.
    float Alpha = 1.0f;
    bool SpawnPending = true; // until the aura has asked for its successor
    ZuModel* Model = nullptr; // owned by the model cache
};

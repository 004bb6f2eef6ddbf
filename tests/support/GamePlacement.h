// A game started in a chosen place for the frame benchmarks and the read-back
// tests: the player set down and the camera turned before the first frame.
#pragma once

#include "game/camera/C_Camera.h"
#include "game/player/C_Player.h"
#include "platform/math/SimpleMath.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"

namespace placement {

// Where the player stands and where the camera looks, before the first frame.
struct Placement {
    DirectX::SimpleMath::Vector3 Player;
    float CameraYawDegrees;
};

// On the summit, 30 south of the boar's start, looking north at it.
inline const Placement Summit = {{-150.0f, 88.0f, 290.0f}, 0.0f};
// At the start's ground, 60 up the field, turned west of north so that the
// slimes from the lower field to the summit's foot all lie in the view.
inline const Placement AllSlimes = {{0.0f, 1.5f, 60.0f}, -19.0f};

// A new game scene handed to the scene manager: at the game's own start when
// `at` is null, otherwise placed there with the opening and the first-step
// view disarmed, so that the camera only follows the player.
inline C_GameScene* StartGame(const Placement* at)
{
    auto* game = new C_GameScene();
    game->Init();
    if (at) {
        game->Player->Position = at->Player;
        game->Camera->Yaw = at->CameraYawDegrees;
        game->Camera->OpeningLockArmed = false;
        game->Camera->OpeningViewArmed = false;
        game->Camera->FirstStepArmed = false;
    }
    C_SceneManager::GetInstance().ChangeScene(game);
    return game;
}

} // namespace placement

// Every asset file the game names, by the paths the code loads them from, with
// what the code needs of each image.
#pragma once

#include <array>

namespace assets {

inline constexpr std::array ModelPaths = {
    "Data/BackGround/BackGround.gltf",
    "Data/BackGround/castle.gltf",
    "Data/Boss/boar.gltf",
    "Data/Boss/boarLeg.gltf",
    "Data/Boss/boarShadow.gltf",
    "Data/Boss/deathBoar.gltf",
    "Data/Boss/stunBoar.gltf",
    "Data/Box/box.gltf",
    "Data/Box/boxCollision.gltf",
    "Data/Bridge/bridge.gltf",
    "Data/Bridge/bridgeCollision.gltf",
    "Data/EffectModel/aura.gltf",
    "Data/EffectModel/confusion.gltf",
    "Data/Map/Collision/bigCollision.gltf",
    "Data/Map/Collision/collision.gltf",
    "Data/Map/Collision/largeCollision.gltf",
    "Data/Map/Collision/miniCollision.gltf",
    "Data/Map/Collision/minimamCollision.gltf",
    "Data/Map/Collision/mountainCollision.gltf",
    "Data/Map/Collision/mountainRightCollision.gltf",
    "Data/Map/Collision/mountainSideCollision.gltf",
    "Data/Map/Collision/normalCollision.gltf",
    "Data/Map/Collision/smallCollision.gltf",
    "Data/Map/Fence/cornerFence.gltf",
    "Data/Map/Fence/oneFence.gltf",
    "Data/Map/Fence/sideOneFence.gltf",
    "Data/Map/Fence/twoFence.gltf",
    "Data/Map/Ground/ground.gltf",
    "Data/Map/Ground/groundCollision.gltf",
    "Data/Map/Ground/highGround.gltf",
    "Data/Map/Ground/smallGroundCollision.gltf",
    "Data/Map/Ground/smallground.gltf",
    "Data/Map/Mountain/Mountain.gltf",
    "Data/Map/Mountain/Summit.gltf",
    "Data/Map/Pole/pole.gltf",
    "Data/Map/Rope/Scrap.gltf",
    "Data/Map/Rope/rope.gltf",
    "Data/Map/Slope/slope.gltf",
    "Data/Map/Slope/slopeFence.gltf",
    "Data/Map/Step/step.gltf",
    "Data/Map/Wall/wall.gltf",
    "Data/Player/playerArm.gltf",
    "Data/Player/playerArmor.gltf",
    "Data/Player/playerBody.gltf",
    "Data/Player/playerLeg.gltf",
    "Data/Player/playerShadow.gltf",
    "Data/Rock/fragment.gltf",
    "Data/Rock/rock.gltf",
    "Data/Sky/Sky.gltf",
    "Data/Slime/dwonSlime.gltf",
    "Data/Slime/slime.gltf",
    "Data/Slime/slimeShadow.gltf",
    "Data/Title/Title.gltf",
    "Data/sword/sword.gltf",
};

// Open shapes (a terrain, a dome seen from inside, a castle standing in its moat)
// have no inside to face away from.
inline constexpr std::array OpenModelPaths = {
    "Data/BackGround/BackGround.gltf",
    "Data/BackGround/castle.gltf",
    "Data/Sky/Sky.gltf",
};

// Sizes the code draws with a fixed quad or source rectangle: exact where the
// quad shows the whole image, at least where it shows a part of it; 0 for any size.
struct ImageNeed {
    const char* Path;
    int Width, Height;
    bool Exact;
};
inline constexpr std::array ImageNeeds = {
    ImageNeed{"Data/Title/town.jpg", 800, 600, true},
    ImageNeed{"Data/Title/VOYARA.png", 503, 64, true},
    ImageNeed{"Data/Title/of.png", 87, 64, true},
    ImageNeed{"Data/Title/BRENNIK.png", 321, 64, true},
    ImageNeed{"Data/Title/Click.png", 469, 75, true},
    ImageNeed{"Data/Title/GameClear.png", 468, 64, true},
    ImageNeed{"Data/Texture/smoke.png", 256, 96, false},
    ImageNeed{"Data/Texture/star.png", 0, 0, false},
    ImageNeed{"Data/Texture/hit.jpg", 0, 0, false},
    ImageNeed{"Data/Texture/hitCircle.jpg", 0, 0, false},
    ImageNeed{"Data/Texture/attack.png", 0, 0, false},
    ImageNeed{"Data/Texture/slimeAttack.png", 0, 0, false},
    ImageNeed{"Data/Texture/sword.png", 0, 0, false},
    ImageNeed{"Data/Texture/angry.png", 0, 0, false},
    ImageNeed{"Data/Texture/hitPointGauge.png", 0, 0, false},
    ImageNeed{"Data/Texture/hitPoint.png", 280, 10, false},
    ImageNeed{"Data/Texture/playerHP.png", 390, 26, false},
};

inline constexpr std::array EffectSoundPaths = {
    "Data/Sound/pressEnter.wav",   "Data/Sound/playerWalk.wav",      "Data/Sound/playerJump.wav",
    "Data/Sound/playerLand.wav",   "Data/Sound/playerAttack.wav",    "Data/Sound/playerAttackHit.wav",
    "Data/Sound/ropeCut.wav",      "Data/Sound/slimeAttackHit.wav",  "Data/Sound/slime.wav",
    "Data/Sound/slimeDeath.wav",   "Data/Sound/boarWalk.wav",        "Data/Sound/boarRun.wav",
    "Data/Sound/boarHit.wav",      "Data/Sound/boarAttackHit.wav",   "Data/Sound/boarDeath.wav",
    "Data/Sound/boxMove.wav",      "Data/Sound/rockBreak.wav",       "Data/Sound/down.wav",
};

// The code restarts the title and field musics every 2,821 and 7,921 frames at
// 60 a second; the others play once and must last at least a minute.
struct MusicNeed {
    const char* Path;
    double MinSeconds, MaxSeconds;
};
inline constexpr double FramesPerSecond = 60.0;
inline constexpr std::array MusicNeeds = {
    MusicNeed{"Data/Sound/titleBGM.wav", 30.0, 2821 / FramesPerSecond},
    MusicNeed{"Data/Sound/fieldBGM.wav", 60.0, 7921 / FramesPerSecond},
    MusicNeed{"Data/Sound/bossBGM.wav", 60.0, 600.0},
    MusicNeed{"Data/Sound/gameOverBGM.wav", 60.0, 600.0},
    MusicNeed{"Data/Sound/gameClearBGM.wav", 60.0, 600.0},
};

} // namespace assets

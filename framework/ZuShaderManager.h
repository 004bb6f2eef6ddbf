// The owner of the three shaders and of the camera and light constants that all
// 3D drawing shares. The camera block sits in constant slot 7 and the light
// block in slot 8 of both stages for the whole run: Init binds them once and no
// other code binds anything there.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuEffectShader.h"
#include "framework/ZuModelShader.h"
#include "framework/ZuSpriteShader.h"
#include "platform/math/SimpleMath.h"

#include <cstddef>

// Camera constants, 160 bytes. Matrices are row-major, applied to row vectors
// and uploaded as they are.
struct cbCamera {
    DirectX::SimpleMath::Matrix g_mV; // view
    DirectX::SimpleMath::Matrix g_mP; // projection
    DirectX::SimpleMath::Vector3 g_CamPos{0.0f, 0.0f, 0.0f};
    int g_DistanceFogEnable = 0; // 0 off
    DirectX::SimpleMath::Vector3 g_DistanceFogColor{1.0f, 1.0f, 1.0f};
    float g_DistanceFogDensity = 0.001f; // per world unit
};
static_assert(sizeof(cbCamera) == 160);
static_assert(offsetof(cbCamera, g_mV) == 0);
static_assert(offsetof(cbCamera, g_mP) == 64);
static_assert(offsetof(cbCamera, g_CamPos) == 128);
static_assert(offsetof(cbCamera, g_DistanceFogEnable) == 140);
static_assert(offsetof(cbCamera, g_DistanceFogColor) == 144);
static_assert(offsetof(cbCamera, g_DistanceFogDensity) == 156);

// One point light, 32 bytes.
struct PointLight {
    DirectX::SimpleMath::Vector3 color{3.0f, 3.0f, 3.0f};
    float radius = 0.0f; // world units; lights only strictly inside
    DirectX::SimpleMath::Vector3 pos{0.0f, 0.0f, 0.0f};
    float tmp4 = 0.0f; // read by no shader
};
static_assert(sizeof(PointLight) == 32);
static_assert(offsetof(PointLight, radius) == 12);
static_assert(offsetof(PointLight, pos) == 16);
static_assert(offsetof(PointLight, tmp4) == 28);

inline constexpr int ZuMaxPointLights = 100;

// Light constants, 3264 bytes.
struct cbLight {
    DirectX::SimpleMath::Vector3 g_AmbientLight{0.0f, 0.0f, 0.0f};
    float padding0 = 0.0f;
    DirectX::SimpleMath::Vector3 g_DL_Dir{0.0f, -1.0f, 0.0f}; // the way the light travels
    float padding1 = 0.0f;
    DirectX::SimpleMath::Vector3 g_DL_Color{1.0f, 1.0f, 1.0f};
    float padding2 = 0.0f;
    PointLight g_PL[ZuMaxPointLights];
    int g_PL_Num = 0; // lights used, counted from the first
    int padding3[3] = {};
};
static_assert(sizeof(cbLight) == 3264);
static_assert(offsetof(cbLight, g_AmbientLight) == 0);
static_assert(offsetof(cbLight, g_DL_Dir) == 16);
static_assert(offsetof(cbLight, g_DL_Color) == 32);
static_assert(offsetof(cbLight, g_PL) == 48);
static_assert(offsetof(cbLight, g_PL_Num) == 3248);

// Constant slots of the shared blocks, the same in the vertex and the pixel stage.
inline constexpr UINT ZuCameraSlot = 7;
inline constexpr UINT ZuLightSlot = 8;

class ZuShaderManager {
public:
    static ZuShaderManager& GetInstance();

    // Creates the three shaders and the two shared blocks, binds the blocks to
    // slots 7 and 8 and writes the start-up camera into the camera copy (it goes
    // up with the first camera write). A shader that fails stays empty.
    void Init();
    void Release();

    ZuModelShader ModelShader;
    ZuEffectShader EffectShader;
    ZuSpriteShader SpriteShader;
    ZuConstantBuffer<cbCamera> CBCamera;
    ZuConstantBuffer<cbLight> CBLight;

private:
    ZuShaderManager() = default;
    ~ZuShaderManager();
    ZuShaderManager(const ZuShaderManager&) = delete;
    ZuShaderManager& operator=(const ZuShaderManager&) = delete;
};

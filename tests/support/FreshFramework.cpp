/*
 * Puts the process-wide framework objects back to their starting state in two layers: the full
 * reset runs the GPU one first, then clears the test seams, the audio manager and the random
 * generator. Objects are reset in place, so references to the singletons stay valid.
 */
#include "tests/support/FreshFramework.h"

#include "framework/ZuAudioManager.h"
#include "framework/ZuModelCache.h"
#include "framework/ZuShaderManager.h"
#include "framework/ZuTextureCache.h"
#include "platform/audio/Audio.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "platform/os/CRuntime.h"

namespace {

// A block back to what its owner's constructor gave it, to be uploaded again.
template <class Block>
void Restore(ZuConstantBuffer<Block>& block, const ZuConstantBuffer<Block>& fresh)
{
    block.Data = fresh.Data;
    // Data is only the CPU copy; without the flag a later upload could take the block as already
    // sent.
    block.Dirty = true;
}

// The generator's state before a program calls srand.
constexpr std::uint32_t kFirstRandSeed = 1;

} // namespace

void ResetGpuSingletons()
{
    ZuModelCache::GetInstance().Entries.clear();
    ZuTextureCache::GetInstance().Entries.clear();

    ZuShaderManager& shaders = ZuShaderManager::GetInstance();
    shaders.Release();
    Restore(shaders.CBCamera, ZuConstantBuffer<cbCamera>());
    Restore(shaders.CBLight, ZuConstantBuffer<cbLight>());

    // A newly constructed shader supplies the defaults, so changed values follow by themselves,
    // but a new block or setting needs its own line here.
    const ZuModelShader model;
    shaders.ModelShader.Transform = model.Transform;
    shaders.ModelShader.UsePixelShaderVariants = model.UsePixelShaderVariants;
    Restore(shaders.ModelShader.CBObject, model.CBObject);
    Restore(shaders.ModelShader.CBMaterial, model.CBMaterial);

    const ZuSpriteShader sprite;
    shaders.SpriteShader.Proj = sprite.Proj;
    Restore(shaders.SpriteShader.CBSprite, sprite.CBSprite);
    Restore(shaders.SpriteShader.CBProjection, sprite.CBProjection);

    const ZuEffectShader effect;
    Restore(shaders.EffectShader.CBPerObject, effect.CBPerObject);
}

void ResetFramework()
{
    ResetGpuSingletons();
    d3d11_test::ClearFailures();

    ZuAudioManager& audio = ZuAudioManager::GetInstance();
    audio.Release();
    audio.Listener = DirectX::AudioListener();
    DirectX::AudioTest::SetManualRendering(false);
    DirectX::AudioTest::SetEngineCreationFails(false);
    DirectX::AudioTest::SetDeviceMissing(false);

    // Reseeding keeps a test's random numbers independent of how many earlier tests drew.
    crt::srand(kFirstRandSeed);
}

/*
 * Fades and topples a dead slime by writing straight into the caller's alpha and world.
 */
#include "enemy/slime/C_DeathState.h"

#include "game/MovementHelpers.h"

using DirectX::SimpleMath::Matrix;

C_State* C_DeathState::Update(Matrix& world, bool&, float&, bool&, int&, float& alpha, bool&, int&,
                              ZuSoundInstanceHandle&, ZuSoundInstanceHandle& deathSound)
{
    alpha -= FadePerFrame;
    // The rotation stands left of world and so turns about the slime's own origin; the translation
    // stands right and sinks it along the scene's y axis, however far it has tipped.
    if (alpha <= TipAlpha)
        world = Matrix::CreateRotationX(TipDegreesPerFrame * DegreesToRadians) * world *
                Matrix::CreateTranslation(0.0f, -SinkPerFrame, 0.0f);
    if (SoundPending) {
        deathSound->Play3D(world.Translation(), SoundLoops, SoundKeepAlive);
        SoundPending = false;
    }
    return nullptr;
}

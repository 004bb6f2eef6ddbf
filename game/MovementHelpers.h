// Blending poses and aiming: the free functions that the camera, the player,
// the sword attack and the enemies share to turn and to face things.
//
// Angles are degrees. Yaw 0 faces +z and a positive yaw turns +z toward +x (a
// rotation about y in our left-handed, y-up space), so yaw 90 faces +x. Matrices
// are row-vector poses: world = scale x rotation x translation x parent.
#pragma once

#include "platform/math/SimpleMath.h"

// The game's own single-precision factors; every turn and aim goes through them.
inline constexpr float DegreesToRadians = 0.017453292f;
inline constexpr float RadiansToDegrees = 57.29578f;

// Half the opening of the sword's view cone, in degrees.
inline constexpr float ViewConeHalfAngleDegrees = 40.0f;

// out = the pose between `from` (t = 0) and `to` (t = 1): rotation by slerp along
// the shorter arc, translation linearly. t is not clamped, so values outside
// [0, 1] extrapolate. Scale in the inputs is dropped.
void LerpMatrix(DirectX::SimpleMath::Matrix* out, const DirectX::SimpleMath::Matrix* from,
                const DirectX::SimpleMath::Matrix* to, const float* t);

// True when `target` is closer than `range` to `from` (3D distance) and less than
// 40 degrees off the horizontal facing `yaw` (degrees) as seen from `from`.
bool IsInViewCone(const float* yaw, const DirectX::SimpleMath::Vector3* target,
                  const DirectX::SimpleMath::Vector3* from, const float* range);

// Yaw in degrees, in (-180, 180], of a direction on the ground plane (y ignored).
// A direction without x and z gives 90.
float DirectionToYaw(DirectX::SimpleMath::Vector3 direction);

// Turns `m` about its own y axis, in place and keeping its position, toward the
// yaw `targetYaw` the short way round, by at most `maxStep` degrees. Returns the
// turn still missing afterwards in degrees: exactly 0 once the target is reached.
float TurnTowardYaw(DirectX::SimpleMath::Matrix* m, float targetYaw, float maxStep);

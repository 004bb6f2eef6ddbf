#include "game/MovementHelpers.h"

#include <algorithm>
#include <cmath>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Quaternion;
using DirectX::SimpleMath::Vector3;

namespace {

// The rotation of a pose as a unit quaternion: a pose's rows are unit length only
// up to rounding, and the slerp wants unit input.
Quaternion UnitRotationOf(const Matrix& pose)
{
    Quaternion q = DirectX::XMQuaternionRotationMatrix(pose);
    q.Normalize();
    return q;
}

// Arc cosine in degrees of a single-precision cosine, taken in double as the C
// runtime's acos does.
double ArcCosineDegrees(float cosine)
{
    return std::acos(static_cast<double>(cosine)) * RadiansToDegrees;
}

} // namespace

void LerpMatrix(Matrix* out, const Matrix* from, const Matrix* to, const float* t)
{
    const Quaternion q = DirectX::XMQuaternionSlerp(UnitRotationOf(*from), UnitRotationOf(*to), *t);
    const Vector3 a = from->Translation();
    const Vector3 b = to->Translation();
    *out = DirectX::XMMatrixRotationQuaternion(q);
    out->Translation(a + (b - a) * *t);
    out->_44 = 1.0f;
}

bool IsInViewCone(const float* yaw, const Vector3* target, const Vector3* from, const float* range)
{
    const Vector3 forward = Matrix::CreateRotationY(*yaw * DegreesToRadians).Backward();
    const Vector3 toTarget = *target - *from;
    const float distance = toTarget.Length();
    Vector3 direction;
    toTarget.Normalize(direction);
    // Straight ahead the rounded cosine can come out a hair above 1, where acos has
    // no value; clamped, such a target is at angle 0 as it should be.
    const float cosine = std::clamp(direction.Dot(forward), -1.0f, 1.0f);
    const double angle = std::fabs(ArcCosineDegrees(cosine));
    return distance < *range && angle < ViewConeHalfAngleDegrees;
}

float DirectionToYaw(Vector3 direction)
{
    Vector3 flat(direction.x, 0.0f, direction.z);
    flat.Normalize();
    const float yaw = static_cast<float>(ArcCosineDegrees(flat.z));
    return flat.x < 0.0f ? -yaw : yaw;
}

float TurnTowardYaw(Matrix* m, float targetYaw, float maxStep)
{
    const float current = DirectionToYaw(m->Backward());
    float diff = targetYaw - current;
    while (diff > 180.0f)
        diff -= 360.0f;
    while (diff < -180.0f)
        diff += 360.0f;

    float turn = diff;
    float remaining = 0.0f;
    if (diff > maxStep) {
        turn = maxStep;
        remaining = diff - maxStep;
    } else if (diff < -maxStep) {
        turn = -maxStep;
        remaining = diff + maxStep;
    }
    // The turn comes first in row-vector order: about the object's own y axis,
    // through its own origin, so the position stays.
    *m = Matrix::CreateRotationY(turn * DegreesToRadians) * *m;
    return remaining;
}

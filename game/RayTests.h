// Ray tests against placed models: every collision of the game (floors, walls,
// boxes, bodies) is a ray cast against the triangles of a model at a world matrix.
//
// The out-parameters are written only as each function says, so callers set
// them first. Distances are counted in lengths of the ray direction: world units
// for a unit direction.
#pragma once

#include "platform/math/SimpleMath.h"

#include <cmath>

class ZuModel;

// Every component a finite number. A push or a position that is not would carry
// whatever it moved off the field for good, so movers drop such a step.
inline bool IsFinite(const DirectX::SimpleMath::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Nearest hit of the ray on any triangle (either side) of every meshed node of
// `model` placed at `owner`. On a hit writes `distance` and `normal`, the hit
// triangle's unit normal in world space, and returns true; on a miss writes
// nothing.
bool RayToModel(const ZuModel* model, const DirectX::SimpleMath::Matrix* owner,
                const DirectX::SimpleMath::Vector3* origin, const DirectX::SimpleMath::Vector3* direction,
                float* distance, DirectX::SimpleMath::Vector3* normal);

// RayToModel, then the push that would put the ray origin `limit` away from the
// hit triangle's plane. True, with `distance` and `push` written, when the origin
// lies within `limit` of that plane; a hit beyond reach writes only `distance`,
// a miss nothing.
bool RayMeshPushOut(const ZuModel* model, DirectX::SimpleMath::Matrix owner,
                    const DirectX::SimpleMath::Vector3* origin, const DirectX::SimpleMath::Vector3* direction,
                    float* distance, DirectX::SimpleMath::Vector3* push, const float* limit);

// RayMeshPushOut, done only when the ray origin is closer than `range` to the
// owner's translation; otherwise false with nothing written and no ray test.
bool HitTestModel(const ZuModel* model, const DirectX::SimpleMath::Matrix* owner,
                  const DirectX::SimpleMath::Vector3* origin, const DirectX::SimpleMath::Vector3* direction,
                  float* distance, DirectX::SimpleMath::Vector3* push, const float* range, const float* limit);

#include "game/RayTests.h"

#include "framework/ZuMesh.h"
#include "framework/ZuModel.h"

#include <cmath>
#include <cstddef>
#include <limits>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// A point through a full matrix, w = 1 and no division by the resulting w, with
// the lanes summed x·r0 + (y·r1 + (z·r2 + r3)).
Vector3 TransformPoint(const Vector3& v, const Matrix& m)
{
    return {v.x * m._11 + (v.y * m._21 + (v.z * m._31 + m._41)),
            v.x * m._12 + (v.y * m._22 + (v.z * m._32 + m._42)),
            v.x * m._13 + (v.y * m._23 + (v.z * m._33 + m._43))};
}

} // namespace

bool RayToModel(const ZuModel* model, const Matrix* owner, const Vector3* origin, const Vector3* direction,
                float* distance, Vector3* normal)
{
    float best = std::numeric_limits<float>::max();
    const ZuModelNode* bestNode = nullptr;
    const ZuMeshFace* bestFace = nullptr;

    for (const ZuModelNode& node : model->Nodes) {
        if (!node.Mesh)
            continue;
        const std::vector<Vector3>& positions = node.Mesh->Positions;
        const std::vector<ZuMeshFace>& faces = node.Mesh->Faces;
        if (faces.empty())
            continue;

        // Bring the ray into the mesh's own space once per node, so that the loop
        // over the triangles does no matrix work.
        const Matrix world = node.Transform * *owner;
        const Matrix worldInverse = DirectX::XMMatrixInverse(nullptr, world);
        const Vector3 localOrigin = TransformPoint(*origin, worldInverse);
        const Vector3 localDirection = Vector3::TransformNormal(*direction, worldInverse);
        const float localLength = localDirection.Length();
        Vector3 unitDirection;
        localDirection.Normalize(unitDirection);

        const std::size_t count = positions.size();
        const Vector3* corner = positions.data();
        for (const ZuMeshFace& face : faces) {
            // Indices come from model files; a face pointing past the vertices has
            // no triangle to hit.
            if (face.Idx[0] >= count || face.Idx[1] >= count || face.Idx[2] >= count)
                continue;
            float local;
            if (!DirectX::TriangleTests::Intersects(localOrigin, unitDirection, corner[face.Idx[0]],
                                                    corner[face.Idx[1]], corner[face.Idx[2]], local))
                continue;
            // Back to lengths of the caller's direction; the first of equal
            // distances stays.
            const float hit = local / localLength;
            if (hit < best) {
                best = hit;
                bestNode = &node;
                bestFace = &face;
            }
        }
    }
    if (!bestFace)
        return false;

    const Vector3* corner = bestNode->Mesh->Positions.data();
    const Vector3& v0 = corner[bestFace->Idx[0]];
    const Vector3 faceNormal = (corner[bestFace->Idx[1]] - v0).Cross(corner[bestFace->Idx[2]] - v0);
    // Turned by the node's world matrix itself (not its inverse transpose), which
    // keeps the side the triangle was authored to face.
    Vector3 worldNormal = Vector3::TransformNormal(faceNormal, bestNode->Transform * *owner);
    worldNormal.Normalize();
    *distance = best;
    *normal = worldNormal;
    return true;
}

bool RayMeshPushOut(const ZuModel* model, Matrix owner, const Vector3* origin, const Vector3* direction,
                    float* distance, Vector3* push, const float* limit)
{
    Vector3 normal(0.0f, 0.0f, 0.0f);
    if (!RayToModel(model, &owner, origin, direction, distance, &normal))
        return false;

    // Cosine between the reversed ray and the surface normal: distance × cosine is
    // how far the origin lies from the hit plane.
    const float cosine = (-*direction).Dot(normal);
    // A cosine of 0 (a normal bent perpendicular to the ray by non-uniform scale)
    // would ask for an infinite push; such a hit is out of reach.
    if (cosine == 0.0f)
        return false;
    const float reach = *limit / cosine;
    // Written as "within reach", so that a NaN is out of reach.
    if (!(reach >= *distance))
        return false;
    const Vector3 correction = (reach - *distance) * cosine * normal;
    if (!IsFinite(correction))
        return false;
    *push = correction;
    return true;
}

bool HitTestModel(const ZuModel* model, const Matrix* owner, const Vector3* origin, const Vector3* direction,
                  float* distance, Vector3* push, const float* range, const float* limit)
{
    // Distance to the model's placement, not to its surface: a cheap reject
    // before the walk over every triangle.
    const float toModel = (owner->Translation() - *origin).Length();
    if (*range > toModel)
        return RayMeshPushOut(model, *owner, origin, direction, distance, push, limit);
    return false;
}

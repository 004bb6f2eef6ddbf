#include "platform/math/SimpleMath.h"

namespace DirectX {

using SimpleMath::Matrix;
using SimpleMath::Quaternion;
using SimpleMath::Vector3;

namespace SimpleMath {

Matrix Matrix::CreateRotationX(float radians)
{
    const float s = std::sin(radians), c = std::cos(radians);
    return {1.0f, 0.0f, 0.0f, 0.0f,
            0.0f, c, s, 0.0f,
            0.0f, -s, c, 0.0f,
            0.0f, 0.0f, 0.0f, 1.0f};
}

Matrix Matrix::CreateRotationY(float radians)
{
    const float s = std::sin(radians), c = std::cos(radians);
    return {c, 0.0f, -s, 0.0f,
            0.0f, 1.0f, 0.0f, 0.0f,
            s, 0.0f, c, 0.0f,
            0.0f, 0.0f, 0.0f, 1.0f};
}

Matrix Matrix::CreateRotationZ(float radians)
{
    const float s = std::sin(radians), c = std::cos(radians);
    return {c, s, 0.0f, 0.0f,
            -s, c, 0.0f, 0.0f,
            0.0f, 0.0f, 1.0f, 0.0f,
            0.0f, 0.0f, 0.0f, 1.0f};
}

} // namespace SimpleMath

// Cofactor expansion through the 2 × 2 minors of the upper and the lower two
// rows, then the adjugate times 1 / determinant. No threshold: a matrix with a
// tiny determinant (a model scaled down a thousandfold) still inverts exactly
// as far as single precision allows.
XMMATRIX XMMatrixInverse(XMVECTOR* determinant, const XMMATRIX& a)
{
    const float(&m)[4][4] = a.m;
    const float s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    const float s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    const float s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    const float s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    const float s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    const float s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    const float c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    const float c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const float c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    const float c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const float c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    const float c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];

    const float det = (s0 * c5 - s1 * c4) + (s2 * c3 + s3 * c2) + (s5 * c0 - s4 * c1);
    if (determinant != nullptr)
        *determinant = {det, det, det, det};
    const float k = 1.0f / det;

    XMMATRIX r;
    r.m[0][0] = (m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3) * k;
    r.m[0][1] = (-m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3) * k;
    r.m[0][2] = (m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3) * k;
    r.m[0][3] = (-m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3) * k;
    r.m[1][0] = (-m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1) * k;
    r.m[1][1] = (m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1) * k;
    r.m[1][2] = (-m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1) * k;
    r.m[1][3] = (m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1) * k;
    r.m[2][0] = (m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0) * k;
    r.m[2][1] = (-m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0) * k;
    r.m[2][2] = (m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0) * k;
    r.m[2][3] = (-m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0) * k;
    r.m[3][0] = (-m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0) * k;
    r.m[3][1] = (m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0) * k;
    r.m[3][2] = (-m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0) * k;
    r.m[3][3] = (m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0) * k;
    return r;
}

// With doubled products taken as x·(2y), exactly as 2·(x·y): diagonal
// (1 − 2y²) − 2z², off-diagonal 2xy ± 2wz and so on.
XMMATRIX XMMatrixRotationQuaternion(const XMVECTOR& q)
{
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - yy) - zz, xy + wz, xz - wy, 0.0f,
            xy - wz, (1.0f - xx) - zz, yz + wx, 0.0f,
            xz + wy, yz - wx, (1.0f - xx) - yy, 0.0f,
            0.0f, 0.0f, 0.0f, 1.0f};
}

// Picks the largest of the four components from the diagonal (branching on
// r22 first, then on the other two diagonal elements) and derives the other
// three from sums and differences of the off-diagonal pairs, so the square
// root is always of a value of at least 1.
XMVECTOR XMQuaternionRotationMatrix(const XMMATRIX& a)
{
    const float(&m)[4][4] = a.m;
    const float r22 = m[2][2];
    if (r22 <= 0.0f) {
        const float dif10 = m[1][1] - m[0][0];
        const float omr22 = 1.0f - r22;
        if (dif10 <= 0.0f) {
            const float fourXSqr = omr22 - dif10;
            const float inv4x = 0.5f / std::sqrt(fourXSqr);
            return {fourXSqr * inv4x, (m[0][1] + m[1][0]) * inv4x,
                    (m[0][2] + m[2][0]) * inv4x, (m[1][2] - m[2][1]) * inv4x};
        }
        const float fourYSqr = omr22 + dif10;
        const float inv4y = 0.5f / std::sqrt(fourYSqr);
        return {(m[0][1] + m[1][0]) * inv4y, fourYSqr * inv4y,
                (m[1][2] + m[2][1]) * inv4y, (m[2][0] - m[0][2]) * inv4y};
    }
    const float sum10 = m[1][1] + m[0][0];
    const float opr22 = 1.0f + r22;
    if (sum10 <= 0.0f) {
        const float fourZSqr = opr22 - sum10;
        const float inv4z = 0.5f / std::sqrt(fourZSqr);
        return {(m[0][2] + m[2][0]) * inv4z, (m[1][2] + m[2][1]) * inv4z,
                fourZSqr * inv4z, (m[0][1] - m[1][0]) * inv4z};
    }
    const float fourWSqr = opr22 + sum10;
    const float inv4w = 0.5f / std::sqrt(fourWSqr);
    return {(m[1][2] - m[2][1]) * inv4w, (m[2][0] - m[0][2]) * inv4w,
            (m[0][1] - m[1][0]) * inv4w, fourWSqr * inv4w};
}

XMVECTOR XMQuaternionSlerp(const XMVECTOR& q0, const XMVECTOR& q1, float t)
{
    // From this cosine on, the arc is too short for sin(omega) to divide by.
    constexpr float kOneMinusEpsilon = 1.0f - 0.00001f;

    const Quaternion a(q0), b(q1);
    float cosOmega = a.Dot(b);
    const float sign = cosOmega < 0.0f ? -1.0f : 1.0f;
    cosOmega *= sign;

    float s0 = 1.0f - t;
    float s1 = t;
    if (cosOmega < kOneMinusEpsilon) {
        const float sinOmega = std::sqrt(1.0f - cosOmega * cosOmega);
        const float omega = std::atan2(sinOmega, cosOmega);
        const float invSinOmega = 1.0f / sinOmega;
        s0 = std::sin(s0 * omega) * invSinOmega;
        s1 = std::sin(s1 * omega) * invSinOmega;
    }
    s1 *= sign;
    return {a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1};
}

// The rows of the view's rotation are the eye's right, up and look directions
// as columns; the translation row is the negated eye in those axes. A zero
// look direction (eye on the focus) gives zero axes rather than NaNs.
XMMATRIX XMMatrixLookAtLH(const XMVECTOR& eye, const XMVECTOR& focus, const XMVECTOR& up)
{
    const Vector3 position(eye);
    Vector3 look = Vector3(focus) - position;
    look.Normalize();
    Vector3 right = Vector3(up).Cross(look);
    right.Normalize();
    const Vector3 upward = look.Cross(right);
    const Vector3 negEye = -position;
    return {right.x, upward.x, look.x, 0.0f,
            right.y, upward.y, look.y, 0.0f,
            right.z, upward.z, look.z, 0.0f,
            right.Dot(negEye), upward.Dot(negEye), look.Dot(negEye), 1.0f};
}

XMMATRIX XMMatrixPerspectiveFovLH(float fovAngleY, float aspectRatio, float nearZ, float farZ)
{
    const float halfAngle = 0.5f * fovAngleY;
    const float height = std::cos(halfAngle) / std::sin(halfAngle);
    const float width = height / aspectRatio;
    const float range = farZ / (farZ - nearZ);
    return {width, 0.0f, 0.0f, 0.0f,
            0.0f, height, 0.0f, 0.0f,
            0.0f, 0.0f, range, 1.0f,
            0.0f, 0.0f, -range * nearZ, 0.0f};
}

XMMATRIX XMMatrixOrthographicLH(float viewWidth, float viewHeight, float nearZ, float farZ)
{
    const float range = 1.0f / (farZ - nearZ);
    return {2.0f / viewWidth, 0.0f, 0.0f, 0.0f,
            0.0f, 2.0f / viewHeight, 0.0f, 0.0f,
            0.0f, 0.0f, range, 0.0f,
            0.0f, 0.0f, -range * nearZ, 1.0f};
}

XMVECTOR XMVector3Project(const XMVECTOR& v, float viewportX, float viewportY,
                          float viewportWidth, float viewportHeight,
                          float viewportMinZ, float viewportMaxZ,
                          const XMMATRIX& projection, const XMMATRIX& view, const XMMATRIX& world)
{
    const float halfWidth = viewportWidth * 0.5f;
    const float halfHeight = viewportHeight * 0.5f;
    const Vector3 scale(halfWidth, -halfHeight, viewportMaxZ - viewportMinZ);
    const Vector3 offset(viewportX + halfWidth, viewportY + halfHeight, viewportMinZ);
    const Vector3 p = Vector3::Transform(Vector3(v), world * view * projection);
    return {p.x * scale.x + offset.x, p.y * scale.y + offset.y, p.z * scale.z + offset.z, 0.0f};
}

namespace PackedVector {

void XMStoreUByteN4(XMUBYTEN4* destination, const XMVECTOR& v)
{
    const auto pack = [](float c) -> std::uint32_t {
        // Written so that NaN fails the first test and packs to 0.
        const float clamped = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
        return static_cast<std::uint32_t>(clamped * 255.0f);
    };
    destination->v = pack(v.x) | pack(v.y) << 8 | pack(v.z) << 16 | pack(v.w) << 24;
}

} // namespace PackedVector
} // namespace DirectX

// Vector and matrix math for the whole game: the SimpleMath value types
// (Vector2/3/4, Quaternion, Color, Matrix) and the DirectXMath functions whose
// exact results the game relies on.
//
// Conventions: row vectors (a point p is transformed as p × M), so M1 × M2
// applies M1 first and a world matrix is scale × rotation × translation ×
// parent; left-handed coordinates with y up; matrices stored row by row with
// the translation in the fourth row, element _rc in row r and column c.
//
// Every type is a plain struct of floats with standard layout, so it can be
// copied byte for byte into a GPU constant block. Where the order of the
// floating-point operations decides the last bit of a result, the functions
// below keep the order of the reference library's SSE code, and say so.
#pragma once

#include "platform/math/SimpleMathVectors.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace DirectX {
namespace SimpleMath {

// A 4 × 4 matrix for row vectors, stored row by row.
struct Matrix {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };

    // Identity.
    constexpr Matrix()
        : _11(1.0f), _12(0.0f), _13(0.0f), _14(0.0f),
          _21(0.0f), _22(1.0f), _23(0.0f), _24(0.0f),
          _31(0.0f), _32(0.0f), _33(1.0f), _34(0.0f),
          _41(0.0f), _42(0.0f), _43(0.0f), _44(1.0f)
    {
    }
    constexpr Matrix(float m11, float m12, float m13, float m14,
                     float m21, float m22, float m23, float m24,
                     float m31, float m32, float m33, float m34,
                     float m41, float m42, float m43, float m44)
        : _11(m11), _12(m12), _13(m13), _14(m14),
          _21(m21), _22(m22), _23(m23), _24(m24),
          _31(m31), _32(m32), _33(m33), _34(m34),
          _41(m41), _42(m42), _43(m43), _44(m44)
    {
    }
    // Three rotation rows, a zero fourth column and no translation.
    constexpr Matrix(const Vector3& r0, const Vector3& r1, const Vector3& r2)
        : Matrix(r0.x, r0.y, r0.z, 0.0f, r1.x, r1.y, r1.z, 0.0f, r2.x, r2.y, r2.z, 0.0f,
                 0.0f, 0.0f, 0.0f, 1.0f)
    {
    }
    constexpr Matrix(const Vector4& r0, const Vector4& r1, const Vector4& r2, const Vector4& r3)
        : Matrix(r0.x, r0.y, r0.z, r0.w, r1.x, r1.y, r1.z, r1.w, r2.x, r2.y, r2.z, r2.w,
                 r3.x, r3.y, r3.z, r3.w)
    {
    }
    bool operator==(const Matrix& o) const
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (m[r][c] != o.m[r][c])
                    return false;
        return true;
    }

    Matrix& operator*=(const Matrix& o);
    Matrix& operator+=(const Matrix& o);
    Matrix& operator-=(const Matrix& o);
    Matrix& operator*=(float s);
    Matrix operator-() const;

    // The rows as directions. The toolkit names them right-handed: Forward()
    // is the negated third row and Backward() the third row itself, which is
    // the facing (+z) of an object in the game's left-handed world.
    Vector3 Right() const { return {_11, _12, _13}; }
    Vector3 Left() const { return {-_11, -_12, -_13}; }
    Vector3 Up() const { return {_21, _22, _23}; }
    Vector3 Down() const { return {-_21, -_22, -_23}; }
    Vector3 Forward() const { return {-_31, -_32, -_33}; }
    Vector3 Backward() const { return {_31, _32, _33}; }

    // The fourth row.
    Vector3 Translation() const { return {_41, _42, _43}; }
    void Translation(const Vector3& v) { _41 = v.x; _42 = v.y; _43 = v.z; }

    // The inverse (XMMatrixInverse). A singular matrix has none: its
    // determinant is 0 and the result holds infinities or NaNs.
    Matrix Invert() const;
    void Invert(Matrix& result) const { result = Invert(); }
    Matrix Transpose() const;
    void Transpose(Matrix& result) const { result = Transpose(); }
    float Determinant() const;

    static Matrix CreateTranslation(const Vector3& position) { return CreateTranslation(position.x, position.y, position.z); }
    static Matrix CreateTranslation(float x, float y, float z);
    static Matrix CreateScale(const Vector3& scales) { return CreateScale(scales.x, scales.y, scales.z); }
    static Matrix CreateScale(float xs, float ys, float zs);
    static Matrix CreateScale(float scale) { return CreateScale(scale, scale, scale); }
    // Rotations by `radians` about one axis; a positive angle about y turns +z toward +x.
    static Matrix CreateRotationX(float radians);
    static Matrix CreateRotationY(float radians);
    static Matrix CreateRotationZ(float radians);
    // The rotation of a quaternion, used as given (XMMatrixRotationQuaternion).
    static Matrix CreateFromQuaternion(const Quaternion& q);

    static const Matrix Identity;
};

inline constexpr Matrix Matrix::Identity{};

// a × b: a applied first. Row i of the result is x·r0 + y·r1 + z·r2 + w·r3
// over the rows of b, summed in pairs, (x·r0 + z·r2) + (y·r1 + w·r3), as the
// reference library does. The rows are handled as four-float vectors (GCC and
// Clang vector extensions), which keeps that order and is a third faster than
// what the compiler makes of the element loop on this hot path.
inline Matrix operator*(const Matrix& a, const Matrix& b)
{
    using Row = float __attribute__((vector_size(16)));
    Row r0, r1, r2, r3;
    std::memcpy(&r0, b.m[0], sizeof r0);
    std::memcpy(&r1, b.m[1], sizeof r1);
    std::memcpy(&r2, b.m[2], sizeof r2);
    std::memcpy(&r3, b.m[3], sizeof r3);
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        const Row row = (a.m[i][0] * r0 + a.m[i][2] * r2) + (a.m[i][1] * r1 + a.m[i][3] * r3);
        std::memcpy(r.m[i], &row, sizeof row);
    }
    return r;
}

inline Matrix operator+(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] + b.m[i][j];
    return r;
}

inline Matrix operator-(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] - b.m[i][j];
    return r;
}

inline Matrix operator*(const Matrix& a, float s)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] * s;
    return r;
}

inline Matrix operator*(float s, const Matrix& a) { return a * s; }

inline Matrix& Matrix::operator*=(const Matrix& o) { return *this = *this * o; }
inline Matrix& Matrix::operator+=(const Matrix& o) { return *this = *this + o; }
inline Matrix& Matrix::operator-=(const Matrix& o) { return *this = *this - o; }
inline Matrix& Matrix::operator*=(float s) { return *this = *this * s; }
inline Matrix Matrix::operator-() const { return *this * -1.0f; }

inline Matrix Matrix::Transpose() const
{
    return {_11, _21, _31, _41, _12, _22, _32, _42, _13, _23, _33, _43, _14, _24, _34, _44};
}

inline Matrix Matrix::CreateTranslation(float x, float y, float z)
{
    return {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, x, y, z, 1.0f};
}

inline Matrix Matrix::CreateScale(float xs, float ys, float zs)
{
    return {xs, 0.0f, 0.0f, 0.0f, 0.0f, ys, 0.0f, 0.0f, 0.0f, 0.0f, zs, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

// x·r0 + (y·r1 + (z·r2 + r3)), then divided by w.
inline Vector3 Vector3::Transform(const Vector3& v, const Matrix& m)
{
    float out[4];
    for (int j = 0; j < 4; ++j)
        out[j] = v.x * m.m[0][j] + (v.y * m.m[1][j] + (v.z * m.m[2][j] + m.m[3][j]));
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

// x·r0 + (y·r1 + z·r2).
inline Vector3 Vector3::TransformNormal(const Vector3& v, const Matrix& m)
{
    float out[3];
    for (int j = 0; j < 3; ++j)
        out[j] = v.x * m.m[0][j] + (v.y * m.m[1][j] + v.z * m.m[2][j]);
    return {out[0], out[1], out[2]};
}

} // namespace SimpleMath

using XMMATRIX = SimpleMath::Matrix;
using XMFLOAT2 = SimpleMath::Vector2;
using XMFLOAT3 = SimpleMath::Vector3;
using XMFLOAT4 = SimpleMath::Vector4;
using XMFLOAT4X4 = SimpleMath::Matrix;

// The inverse of m; *determinant (when given) receives the determinant in
// every lane. A singular matrix yields infinities or NaNs and determinant 0.
XMMATRIX XMMatrixInverse(XMVECTOR* determinant, const XMMATRIX& m);

// The rotation matrix of quaternion q as stored, without normalising it.
XMMATRIX XMMatrixRotationQuaternion(const XMVECTOR& q);

// The quaternion of the rotation in the upper 3 × 3 part of m.
XMVECTOR XMQuaternionRotationMatrix(const XMMATRIX& m);

// Spherical interpolation from q0 (t = 0) to q1 (t = 1) along the shorter arc:
// q1 is negated when the dot product is negative, and linear weights are used
// when the cosine of the angle is 0.99999 or more. t is not clamped.
XMVECTOR XMQuaternionSlerp(const XMVECTOR& q0, const XMVECTOR& q1, float t);

// The view of an eye at `eye` looking at `focus` with `up` roughly up.
XMMATRIX XMMatrixLookAtLH(const XMVECTOR& eye, const XMVECTOR& focus, const XMVECTOR& up);

// Perspective projection to depth 0 (near) to 1 (far); fovAngleY in radians,
// aspect = width / height.
XMMATRIX XMMatrixPerspectiveFovLH(float fovAngleY, float aspectRatio, float nearZ, float farZ);

// Orthographic projection of a width × height view centred on the origin.
XMMATRIX XMMatrixOrthographicLH(float viewWidth, float viewHeight, float nearZ, float farZ);

// The point v under world × view × projection, in viewport pixels (y down)
// and depth; the result's w is 0.
XMVECTOR XMVector3Project(const XMVECTOR& v, float viewportX, float viewportY,
                          float viewportWidth, float viewportHeight,
                          float viewportMinZ, float viewportMaxZ,
                          const XMMATRIX& projection, const XMMATRIX& view, const XMMATRIX& world);

namespace PackedVector {

// Each lane clamped to [0, 1] (NaN to 0), × 255 and truncated toward zero.
void XMStoreUByteN4(XMUBYTEN4* destination, const XMVECTOR& v);

} // namespace PackedVector

namespace TriangleTests {

// Ray against triangle (v0, v1, v2), both sides (Möller–Trumbore). On a hit
// `distance` is the distance along the ray in lengths of `direction`; on a
// miss it is 0. A ray parallel to the triangle's plane (|det| < 1e-20) misses;
// one that starts on the triangle hits at distance 0.
inline bool Intersects(const XMVECTOR& origin, const XMVECTOR& direction,
                       const XMVECTOR& v0, const XMVECTOR& v1, const XMVECTOR& v2, float& distance)
{
    using SimpleMath::Vector3;
    // Below this |det| the ray counts as parallel to the triangle's plane.
    constexpr float kRayEpsilon = 1e-20f;

    const Vector3 dir(direction);
    const Vector3 corner(v0);
    const Vector3 e1 = Vector3(v1) - corner;
    const Vector3 e2 = Vector3(v2) - corner;
    const Vector3 p = dir.Cross(e2);
    const float det = e1.Dot(p);

    distance = 0.0f;
    // Front side (det >= epsilon) or back side (det <= -epsilon): the back
    // side's bounds are the front side's mirrored, so both are tested on the
    // quantities times the sign of det, which is exact. Each condition says
    // "inside", so that a NaN anywhere is a miss.
    float side;
    if (det >= kRayEpsilon)
        side = 1.0f;
    else if (det <= -kRayEpsilon)
        side = -1.0f;
    else
        return false;
    const float reach = det * side;

    const Vector3 s = Vector3(origin) - corner;
    const float u = s.Dot(p) * side;
    if (!(u >= 0.0f && u <= reach))
        return false;
    const Vector3 q = s.Cross(e1);
    const float v = dir.Dot(q) * side;
    if (!(v >= 0.0f && u + v <= reach))
        return false;
    const float t = e2.Dot(q) * side;
    if (!(t >= 0.0f))
        return false;
    distance = t / reach;
    return true;
}

} // namespace TriangleTests

namespace SimpleMath {

inline Matrix Matrix::Invert() const { return XMMatrixInverse(nullptr, *this); }

inline float Matrix::Determinant() const
{
    XMVECTOR det;
    XMMatrixInverse(&det, *this);
    return det.x;
}

inline Matrix Matrix::CreateFromQuaternion(const Quaternion& q) { return XMMatrixRotationQuaternion(q); }

inline Quaternion Quaternion::CreateFromRotationMatrix(const Matrix& m) { return XMQuaternionRotationMatrix(m); }

inline Quaternion Quaternion::Slerp(const Quaternion& q0, const Quaternion& q1, float t)
{
    return XMQuaternionSlerp(q0, q1, t);
}

inline PackedVector::XMUBYTEN4 Color::RGBA() const
{
    PackedVector::XMUBYTEN4 packed;
    PackedVector::XMStoreUByteN4(&packed, *this);
    return packed;
}

} // namespace SimpleMath
} // namespace DirectX

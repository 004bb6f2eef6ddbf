// The vector value types of the game's math: XMVECTOR, Vector2/3/4, Quaternion
// and Color, with the packed byte colour. SimpleMath.h adds the matrix and the
// functions, and is the header to include.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace DirectX {

inline constexpr float XM_PI = 3.141592654f;
inline constexpr float XM_2PI = 6.283185307f;
inline constexpr float XM_PIDIV2 = 1.570796327f;
inline constexpr float XM_PIDIV4 = 0.785398163f;

// Four floats passed to and returned from the DirectXMath-style functions.
// Every SimpleMath vector type converts to it and back implicitly; a Vector3
// or Vector2 becomes one with the missing lanes 0.
struct XMVECTOR {
    float x, y, z, w;
};

namespace SimpleMath {

struct Matrix;
struct Quaternion;

struct Vector2 {
    float x, y;

    constexpr Vector2() : x(0.0f), y(0.0f) {}
    constexpr explicit Vector2(float s) : x(s), y(s) {}
    constexpr Vector2(float ix, float iy) : x(ix), y(iy) {}
    constexpr Vector2(const XMVECTOR& v) : x(v.x), y(v.y) {}
    constexpr operator XMVECTOR() const { return {x, y, 0.0f, 0.0f}; }

    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }

    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
    constexpr Vector2 operator-() const { return {-x, -y}; }

    float Length() const { return std::sqrt(LengthSquared()); }
    constexpr float LengthSquared() const { return x * x + y * y; }
    constexpr float Dot(const Vector2& o) const { return x * o.x + y * o.y; }

    static const Vector2 Zero;
    static const Vector2 One;
    static const Vector2 UnitX;
    static const Vector2 UnitY;
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }

inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::One{1.0f, 1.0f};
inline constexpr Vector2 Vector2::UnitX{1.0f, 0.0f};
inline constexpr Vector2 Vector2::UnitY{0.0f, 1.0f};

struct Vector3 {
    float x, y, z;

    constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr explicit Vector3(float s) : x(s), y(s), z(s) {}
    constexpr Vector3(float ix, float iy, float iz) : x(ix), y(iy), z(iz) {}
    constexpr Vector3(const XMVECTOR& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr operator XMVECTOR() const { return {x, y, z, 0.0f}; }

    constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }

    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(const Vector3& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }

    // Sums run (x + y) + z, as the reference library adds the lanes.
    constexpr float Dot(const Vector3& o) const { return (x * o.x + y * o.y) + z * o.z; }
    constexpr float LengthSquared() const { return Dot(*this); }
    float Length() const { return std::sqrt(LengthSquared()); }

    constexpr Vector3 Cross(const Vector3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }

    // Divides by the length; a zero vector stays zero.
    void Normalize() { Normalize(*this); }
    void Normalize(Vector3& result) const
    {
        const float length = Length();
        result = length == 0.0f ? Vector3() : Vector3(x / length, y / length, z / length);
    }

    // As a point (w = 1), divided by the resulting w.
    static Vector3 Transform(const Vector3& v, const Matrix& m);
    // As a direction (w = 0): the upper 3 × 3 part only.
    static Vector3 TransformNormal(const Vector3& v, const Matrix& m);

    static const Vector3 Zero;
    static const Vector3 One;
    static const Vector3 UnitX;
    static const Vector3 UnitY;
    static const Vector3 UnitZ;
    static const Vector3 Up;
    static const Vector3 Down;
    static const Vector3 Right;
    static const Vector3 Left;
    // The toolkit names directions right-handed: Forward is -z, Backward +z.
    // In the game's left-handed world the facing of an object is its +z.
    static const Vector3 Forward;
    static const Vector3 Backward;
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator*(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::UnitX{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::UnitY{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::UnitZ{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Forward{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::Backward{0.0f, 0.0f, 1.0f};

struct Vector4 {
    float x, y, z, w;

    constexpr Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr explicit Vector4(float s) : x(s), y(s), z(s), w(s) {}
    constexpr Vector4(float ix, float iy, float iz, float iw) : x(ix), y(iy), z(iz), w(iw) {}
    constexpr Vector4(const XMVECTOR& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
    constexpr operator XMVECTOR() const { return {x, y, z, w}; }

    constexpr bool operator==(const Vector4& o) const
    {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }

    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }

    // Sums run (x + z) + (y + w), as the reference library adds four lanes.
    constexpr float Dot(const Vector4& o) const { return (x * o.x + z * o.z) + (y * o.y + w * o.w); }
    constexpr float LengthSquared() const { return Dot(*this); }
    float Length() const { return std::sqrt(LengthSquared()); }

    static const Vector4 Zero;
    static const Vector4 One;
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator*(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }

inline constexpr Vector4 Vector4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::One{1.0f, 1.0f, 1.0f, 1.0f};

// A rotation as (x, y, z, w) = (axis × sin(angle / 2), cos(angle / 2)).
struct Quaternion {
    float x, y, z, w;

    constexpr Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternion(float ix, float iy, float iz, float iw) : x(ix), y(iy), z(iz), w(iw) {}
    constexpr Quaternion(const XMVECTOR& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
    constexpr operator XMVECTOR() const { return {x, y, z, w}; }

    constexpr bool operator==(const Quaternion& o) const
    {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    constexpr Quaternion operator-() const { return {-x, -y, -z, -w}; }

    constexpr float Dot(const Quaternion& o) const { return (x * o.x + z * o.z) + (y * o.y + w * o.w); }
    constexpr float LengthSquared() const { return Dot(*this); }
    float Length() const { return std::sqrt(LengthSquared()); }

    // Divides by the four-component length; a zero quaternion stays zero.
    void Normalize() { Normalize(*this); }
    void Normalize(Quaternion& result) const
    {
        const float length = Length();
        result = length == 0.0f ? Quaternion(0.0f, 0.0f, 0.0f, 0.0f)
                                : Quaternion(x / length, y / length, z / length, w / length);
    }

    // The rotation of the upper 3 × 3 part of m (XMQuaternionRotationMatrix).
    static Quaternion CreateFromRotationMatrix(const Matrix& m);
    // Spherical interpolation along the shorter arc (XMQuaternionSlerp).
    static Quaternion Slerp(const Quaternion& q0, const Quaternion& q1, float t);

    static const Quaternion Identity;
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

struct Color;

} // namespace SimpleMath

namespace PackedVector {

// Four unsigned normalised bytes, r in the low byte of `v`.
struct XMUBYTEN4 {
    union {
        struct {
            std::uint8_t x, y, z, w;
        };
        std::uint32_t v;
    };
};

} // namespace PackedVector

namespace SimpleMath {

// A colour as (r, g, b, a) in x, y, z, w.
struct Color {
    float x, y, z, w;

    constexpr Color() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Color(float r, float g, float b) : x(r), y(g), z(b), w(1.0f) {}
    constexpr Color(float r, float g, float b, float a) : x(r), y(g), z(b), w(a) {}
    constexpr Color(const XMVECTOR& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
    constexpr operator XMVECTOR() const { return {x, y, z, w}; }

    constexpr bool operator==(const Color& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    constexpr float R() const { return x; }
    constexpr float G() const { return y; }
    constexpr float B() const { return z; }
    constexpr float A() const { return w; }
    constexpr void R(float r) { x = r; }
    constexpr void G(float g) { y = g; }
    constexpr void B(float b) { z = b; }
    constexpr void A(float a) { w = a; }

    // Each channel clamped to [0, 1], × 255 and truncated (XMStoreUByteN4).
    PackedVector::XMUBYTEN4 RGBA() const;
};

} // namespace SimpleMath
} // namespace DirectX

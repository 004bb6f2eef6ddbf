/*
 * Pins down the conventions of the vector, matrix, quaternion and colour types: memory layout,
 * row-vector multiplication order, rotation directions, axis names and byte packing. Layout is
 * checked at compile time, so a changed size or offset stops the build before a test runs. The
 * tests share no mutable state and can run in any order. Results that pass through rotations are
 * compared within a tolerance by the ExpectNear helpers, while most others use small integers and
 * simple fractions and are compared for equality.
 */
#include "platform/math/SimpleMath.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

using namespace DirectX;
using namespace DirectX::SimpleMath;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares element by element without stopping at the first mismatch, so one failure lists every
// wrong element with its row and column.
void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-6f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "row " << r << " column " << c;
}

} // namespace

// The types are copied byte for byte into GPU constant blocks.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16);
static_assert(sizeof(Quaternion) == 16 && sizeof(Color) == 16 && sizeof(Matrix) == 64);
// Trivial copyability is what makes a memcpy of the object valid, and standard layout is what
// offsetof relies on below.
static_assert(std::is_standard_layout_v<Matrix> && std::is_trivially_copyable_v<Matrix>);
static_assert(std::is_standard_layout_v<Vector3> && std::is_trivially_copyable_v<Vector3>);
static_assert(std::is_trivially_copyable_v<Quaternion> && std::is_trivially_copyable_v<Color>);
// The fourth row starts after 12 floats, 12 × 4 = 48 bytes, and its last element is 3 floats
// further on, at 60.
static_assert(offsetof(Matrix, _41) == 48 && offsetof(Matrix, _44) == 60);

TEST(SimpleMathMatrix, StorageIsRowByRowWithElementsAlsoReachableAsAnArray)
{
    Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.m[0][1], 2.0f);
    EXPECT_EQ(m.m[2][3], 12.0f);
    EXPECT_EQ(m._43, 15.0f);
    m.m[3][0] = -1.0f;
    EXPECT_EQ(m._41, -1.0f);

    float raw[16];
    std::memcpy(raw, &m, sizeof raw);
    // Index 4 is the start of the second row; column-by-column storage would give 2 here.
    EXPECT_EQ(raw[4], 5.0f);
    EXPECT_EQ(raw[12], -1.0f);

    // A default-constructed matrix or quaternion is the identity, not all zeros.
    EXPECT_EQ(Matrix(), Matrix::Identity);
    EXPECT_EQ(Quaternion(), Quaternion::Identity);
}

TEST(SimpleMathMatrix, ProductAppliesTheLeftFactorFirst)
{
    // Scale, then rotate a quarter turn about y, then move: (1, 0, 0) scaled by
    // 2 is (2, 0, 0), the rotation turns +x to -z, the translation adds (10, 0, 0).
    const Matrix world = Matrix::CreateScale(2.0f) * Matrix::CreateRotationY(XM_PIDIV2) *
                         Matrix::CreateTranslation(10.0f, 0.0f, 0.0f);
    ExpectNear(Vector3::Transform(Vector3(1, 0, 0), world), Vector3(10, 0, -2));

    // A positive yaw turns +z toward +x; RotX turns +z toward -y, RotZ +x toward +y.
    ExpectNear(Vector3::TransformNormal(Vector3::UnitZ, Matrix::CreateRotationY(XM_PIDIV2)), Vector3::UnitX);
    ExpectNear(Vector3::TransformNormal(Vector3::UnitZ, Matrix::CreateRotationX(XM_PIDIV2)), -Vector3::UnitY);
    ExpectNear(Vector3::TransformNormal(Vector3::UnitX, Matrix::CreateRotationZ(XM_PIDIV2)), Vector3::UnitY);

    // Products of general matrices: row i of a × b is row i of a times b.
    const Matrix a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Matrix b(2, 0, 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1);
    // Row 0 is 1 × (2, 0, 0, 1) + 2 × (0, 3, 0, 0) + 3 × (1, 0, 1, 0) + 4 × (0, 0, 0, 1) = (5, 6,
    // 3, 5).
    const Matrix expected(5, 6, 3, 5, 17, 18, 7, 13, 29, 30, 11, 21, 41, 42, 15, 29);
    EXPECT_EQ(a * b, expected);
    Matrix c = a;
    c *= b;
    EXPECT_EQ(c, expected);
}

TEST(SimpleMathMatrix, PointsAreDividedByWAndDirectionsIgnoreTheTranslation)
{
    Matrix m = Matrix::CreateTranslation(1, 2, 3);
    m._44 = 2.0f;
    // The translated point is (2, 3, 4) with w = 2, and dividing by w gives (1, 1.5, 2).
    EXPECT_EQ(Vector3::Transform(Vector3(1, 1, 1), m), Vector3(1, 1.5f, 2));
    EXPECT_EQ(Vector3::TransformNormal(Vector3(1, 1, 1), m), Vector3(1, 1, 1));
}

TEST(SimpleMathMatrix, RowsTranslationAndTranspose)
{
    Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.Right(), Vector3(1, 2, 3));
    EXPECT_EQ(m.Up(), Vector3(5, 6, 7));
    EXPECT_EQ(m.Backward(), Vector3(9, 10, 11));
    // Forward is the third row negated, matching the constant (0, 0, -1).
    EXPECT_EQ(m.Forward(), Vector3(-9, -10, -11));
    EXPECT_EQ(m.Translation(), Vector3(13, 14, 15));
    m.Translation(Vector3(-1, -2, -3));
    EXPECT_EQ(m._41, -1.0f);
    EXPECT_EQ(m._43, -3.0f);
    // Setting the translation writes three elements only; the fourth column keeps its value.
    EXPECT_EQ(m._44, 16.0f);

    const Matrix t = m.Transpose();
    EXPECT_EQ(t._12, 5.0f);
    EXPECT_EQ(t._14, -1.0f);
    EXPECT_EQ(t.Transpose(), m);

    // The three-row constructor fills the fourth column and fourth row from the identity.
    EXPECT_EQ(Matrix(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)),
              Matrix(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1));
}

TEST(SimpleMathMatrix, InverseUndoesAPose)
{
    const Matrix pose = Matrix::CreateScale(30.0f) * Matrix::CreateRotationX(0.3f) *
                        Matrix::CreateRotationY(-1.2f) * Matrix::CreateTranslation(100, -5, 300);
    ExpectNear(pose * pose.Invert(), Matrix::Identity, 1e-4f);
    ExpectNear(pose.Invert() * pose, Matrix::Identity, 1e-4f);
    // The determinant is the scale cubed, 30 × 30 × 30, since rotations and translations
    // contribute a factor of 1. Floats near 27000 are about 0.002 apart, hence the wide tolerance.
    EXPECT_NEAR(pose.Determinant(), 27000.0f, 0.02f);

    // A camera at (0, 0, -5): its view is the inverse, a translation by (0, 0, 5).
    EXPECT_EQ(Matrix::CreateTranslation(0, 0, -5).Invert(), Matrix::CreateTranslation(0, 0, 5));
}

TEST(SimpleMathVector, ArithmeticDotCrossAndLength)
{
    const Vector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a * b, Vector3(4, -10, 18));
    EXPECT_EQ(b / 2.0f, Vector3(2, -2.5f, 3));
    EXPECT_EQ(a.Dot(b), 12.0f);
    // x = 2 × 6 - 3 × (-5) = 27, y = 3 × 4 - 1 × 6 = 6, z = 1 × (-5) - 2 × 4 = -13.
    EXPECT_EQ(a.Cross(b), Vector3(27, 6, -13));
    EXPECT_EQ(Vector3::UnitX.Cross(Vector3::UnitY), Vector3::UnitZ);
    EXPECT_EQ(Vector3(3, 0, 4).Length(), 5.0f);
    EXPECT_EQ(Vector3(3, 0, 4).LengthSquared(), 25.0f);

    Vector3 c = a;
    c += b;
    c -= a;
    EXPECT_EQ(c, b);
    c *= 0.5f;
    EXPECT_EQ(c, Vector3(2, -2.5f, 3));

    EXPECT_EQ(Vector2(1, 2) + Vector2(3, 4), Vector2(4, 6));
    EXPECT_EQ(Vector4(1, 2, 3, 4).Dot(Vector4(1, 1, 1, 1)), 10.0f);
}

TEST(SimpleMathVector, NormaliseKeepsZeroAtZero)
{
    Vector3 v(0, 3, 4);
    v.Normalize();
    EXPECT_EQ(v, Vector3(0, 0.6f, 0.8f));

    Vector3 zero;
    zero.Normalize();
    // A plain division by the zero length would give NaN, which compares unequal to everything and
    // would fail here.
    EXPECT_EQ(zero, Vector3::Zero);

    Quaternion q(0, 0, 0, 0);
    q.Normalize();
    EXPECT_EQ(q, Quaternion(0, 0, 0, 0));
    Quaternion r(0, 2, 0, 0);
    r.Normalize();
    EXPECT_EQ(r, Quaternion(0, 1, 0, 0));
}

TEST(SimpleMathVector, ConstantsFollowTheToolkitNames)
{
    EXPECT_EQ(Vector3::Up, Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::Forward, Vector3(0, 0, -1));
    EXPECT_EQ(Vector3::Backward, Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::One, Vector3(1.0f));
}

TEST(SimpleMathQuaternion, RoundTripThroughAMatrix)
{
    const Matrix rotation = Matrix::CreateRotationX(0.4f) * Matrix::CreateRotationY(2.5f) *
                            Matrix::CreateRotationZ(-0.7f);
    const Quaternion q = Quaternion::CreateFromRotationMatrix(rotation);
    EXPECT_NEAR(q.Length(), 1.0f, 1e-6f);
    // Comparing matrices rather than quaternions avoids the sign question, as q and -q give the
    // same rotation.
    ExpectNear(Matrix::CreateFromQuaternion(q), rotation);
}

TEST(SimpleMathColor, ChannelsAndPacking)
{
    Color c(0.5f, 1.2f, -1.0f);
    // The three-argument constructor leaves alpha opaque.
    EXPECT_EQ(c.A(), 1.0f);
    c.A(0.25f);
    EXPECT_EQ(c.w, 0.25f);
    EXPECT_EQ(c.R(), 0.5f);
    const PackedVector::XMUBYTEN4 packed = c.RGBA();
    // Channels are clamped to 0..1, scaled by 255 and truncated: 0.5 gives 127.5 and so 127, 1.2
    // gives 255, -1 gives 0, and 0.25 gives 63.75 and so 63. Red sits in the lowest byte, alpha in
    // the highest.
    EXPECT_EQ(packed.v, 127u | 255u << 8 | 0u << 16 | 63u << 24);
    EXPECT_EQ(packed.x, 127);
    EXPECT_EQ(packed.w, 63);
}

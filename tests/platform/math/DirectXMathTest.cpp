// The functions whose exact results the game relies on: camera and projection
// matrices, quaternion conversion and interpolation, the inverse, colour
// packing, projection to the screen and the ray-triangle test, checked on the
// game's own worked values.
#include "platform/math/SimpleMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace DirectX;
using namespace DirectX::SimpleMath;

namespace {

// The game's angle factor.
constexpr float kRadiansPerDegree = 0.017453292f;

Matrix RotY(float degrees) { return Matrix::CreateRotationY(degrees * kRadiansPerDegree); }

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "row " << r << " column " << c;
}

void ExpectSameBits(float actual, float expected)
{
    std::uint32_t a, e;
    std::memcpy(&a, &actual, 4);
    std::memcpy(&e, &expected, 4);
    EXPECT_EQ(a, e) << actual << " vs " << expected;
}

bool AllFinite(const Matrix& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m.m[r][c]))
                return false;
    return true;
}

// The game camera's projection: 60 degrees vertical, near 0.01, far 1000.
Matrix GameProjection(float aspect)
{
    return XMMatrixPerspectiveFovLH(60.0f * kRadiansPerDegree, aspect, 0.01f, 1000.0f);
}

} // namespace

TEST(PerspectiveFovLH, StartUpProjectionForA1280By720BackBuffer)
{
    const float aspect = static_cast<float>(1280u) / static_cast<float>(720u);
    const Matrix p = GameProjection(aspect);
    // y scale √3, x scale √3 / aspect: row 0 starts with 0.9742786.
    ExpectSameBits(p._22, 1.7320508f);
    ExpectSameBits(p._11, 1.7320508f / aspect);
    EXPECT_NEAR(p._11, 0.9742786f, 1e-7f);
    // Depth 0 at the near plane and 1 at the far one; w takes the view z.
    ExpectSameBits(p._33, 1000.0f / (1000.0f - 0.01f));
    ExpectSameBits(p._43, -0.01f * 1000.0f / (1000.0f - 0.01f));
    EXPECT_NEAR(p._33, 1.00001f, 1e-7f);
    EXPECT_NEAR(p._43, -0.0100001f, 1e-9f);
    EXPECT_EQ(p._34, 1.0f);
    EXPECT_EQ(p._44, 0.0f);
    for (float element : {p._12, p._13, p._14, p._21, p._23, p._24, p._31, p._32, p._41, p._42})
        EXPECT_EQ(element, 0.0f);

    // The game camera's aspect is the constant 1.7777778, the same float.
    EXPECT_EQ(GameProjection(1.7777778f), p);
}

TEST(OrthographicLH, OnePixelPerUnitAroundTheViewportCentre)
{
    const Matrix p = XMMatrixOrthographicLH(1280.0f, 720.0f, 0.0f, 1.0f);
    EXPECT_EQ(p, Matrix(2.0f / 1280.0f, 0, 0, 0, 0, 2.0f / 720.0f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

TEST(LookAtLH, TitleViewIsATranslationAndItsInverseIsTheEye)
{
    const Matrix view = XMMatrixLookAtLH(Vector3(0, 0, -10), Vector3(0, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(view, Matrix::CreateTranslation(0, 0, 10));
    EXPECT_EQ(view.Invert().Translation(), Vector3(0, 0, -10));
}

TEST(LookAtLH, PutsTheEyeAtTheOriginAndTheTargetOnPlusZ)
{
    const Vector3 eye(3, 12, -7), target(1, 6, 5);
    const Matrix view = XMMatrixLookAtLH(eye, target, Vector3::Up);
    ExpectNear(Vector3::Transform(eye, view), Vector3::Zero, 1e-5f);
    ExpectNear(Vector3::Transform(target, view), Vector3(0, 0, (target - eye).Length()), 1e-5f);
    // Up stays up: a point above the target lies above the view axis.
    EXPECT_GT(Vector3::Transform(target + Vector3::Up, view).y, 0.5f);
    // The camera position the game reads back from the inverse view.
    ExpectNear(view.Invert().Translation(), eye, 1e-5f);
}

TEST(LookAtLH, DegenerateViewsStayFinite)
{
    // Eye on the target (the camera before its first update), and a look
    // straight along the up vector: no axis can be found, but no NaN appears.
    EXPECT_TRUE(AllFinite(XMMatrixLookAtLH(Vector3::Zero, Vector3::Zero, Vector3::Zero)));
    EXPECT_TRUE(AllFinite(XMMatrixLookAtLH(Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3::Up)));
    EXPECT_TRUE(AllFinite(XMMatrixLookAtLH(Vector3(0, 0, 0), Vector3(0, 5, 0), Vector3::Up)));
}

TEST(RotationQuaternion, QuarterTurnAboutYAndNoNormalisation)
{
    // glTF's rotation (0, 0.7071068, 0, 0.7071068): 90 degrees about y.
    const Matrix r = XMMatrixRotationQuaternion(Quaternion(0, 0.7071068f, 0, 0.7071068f));
    ExpectNear(r, Matrix(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1), 1e-6f);
    ExpectNear(r, RotY(90), 1e-6f);

    // Used as stored: a quaternion of length 2 is not scaled back.
    const Matrix doubled = XMMatrixRotationQuaternion(Quaternion(0, 1.4142136f, 0, 1.4142136f));
    EXPECT_NEAR(doubled._11, -3.0f, 1e-5f);
    EXPECT_NEAR(doubled._31, 4.0f, 1e-5f);
}

TEST(QuaternionRotationMatrix, KnownRotations)
{
    struct Case {
        const char* name;
        Matrix rotation;
        Quaternion expected;
    };
    const float h = 0.70710678f;
    const Case cases[] = {
        {"identity", Matrix::Identity, {0, 0, 0, 1}},
        {"90 about y", RotY(90), {0, h, 0, h}},
        {"180 about x", Matrix::CreateRotationX(XM_PI), {1, 0, 0, 0}},
        {"-120 about z", Matrix::CreateRotationZ(-120.0f * kRadiansPerDegree), {0, 0, -0.8660254f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion q = XMQuaternionRotationMatrix(c.rotation);
        if (q.Dot(c.expected) < 0.0f)
            q = -q; // q and -q are the same rotation
        EXPECT_NEAR(q.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(q.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(q.z, c.expected.z, 1e-6f);
        EXPECT_NEAR(q.w, c.expected.w, 1e-6f);
    }

    // Only the upper 3 × 3 part counts: a translation changes nothing.
    const Matrix moved = RotY(90) * Matrix::CreateTranslation(10, 0, 0);
    EXPECT_EQ(Quaternion(XMQuaternionRotationMatrix(moved)), Quaternion(XMQuaternionRotationMatrix(RotY(90))));
}

TEST(QuaternionRotationMatrix, EveryLargestComponentRoundTrips)
{
    // Each rotation has a different largest component, so each takes its own
    // branch; tilted axes make every element of the result count.
    const auto rotation = [](float xDegrees, float yDegrees, float zDegrees) {
        return Matrix::CreateRotationX(xDegrees * kRadiansPerDegree) * RotY(yDegrees) *
               Matrix::CreateRotationZ(zDegrees * kRadiansPerDegree);
    };
    struct Case {
        Matrix rotation;
        int largest; // 0 x, 1 y, 2 z, 3 w
    };
    const Case cases[] = {
        {rotation(20, 30, 40), 3},
        {rotation(160, 15, 10), 0},
        {rotation(15, 160, 10), 1},
        {Matrix::CreateRotationZ(160.0f * kRadiansPerDegree) * rotation(15, 10, 0), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        const Quaternion q = XMQuaternionRotationMatrix(c.rotation);
        const float components[] = {q.x, q.y, q.z, q.w};
        for (int i = 0; i < 4; ++i) {
            if (i != c.largest) {
                EXPECT_GT(std::fabs(components[c.largest]), std::fabs(components[i]));
            }
        }
        EXPECT_NEAR(q.Length(), 1.0f, 1e-6f);
        ExpectNear(XMMatrixRotationQuaternion(q), c.rotation, 1e-6f);
    }
}

namespace {

Quaternion PoseQuaternion(const Matrix& pose)
{
    Quaternion q = Quaternion::CreateFromRotationMatrix(pose);
    q.Normalize();
    return q;
}

} // namespace

TEST(QuaternionSlerp, BlendsAndExtrapolatesAQuarterTurn)
{
    const Quaternion from = PoseQuaternion(Matrix::Identity);
    const Quaternion to = PoseQuaternion(RotY(90) * Matrix::CreateTranslation(10, 0, 0));
    ExpectNear(Matrix::CreateFromQuaternion(Quaternion::Slerp(from, to, 0.5f)), RotY(45), 1e-6f);
    ExpectNear(Matrix::CreateFromQuaternion(Quaternion::Slerp(from, to, 1.5f)), RotY(135), 1e-6f);
    ExpectNear(Matrix::CreateFromQuaternion(Quaternion::Slerp(from, to, 0.0f)), Matrix::Identity, 1e-6f);
    ExpectNear(Matrix::CreateFromQuaternion(Quaternion::Slerp(from, to, 1.0f)), RotY(90), 1e-6f);
}

TEST(QuaternionSlerp, NegativeDotTakesTheShorterArc)
{
    // Quaternions read from matrices can land on opposite hemispheres: these
    // two poses give a negative dot product.
    const Quaternion a = PoseQuaternion(Matrix::CreateRotationX(120.0f * kRadiansPerDegree));
    const Quaternion b = PoseQuaternion(RotY(-120));
    ASSERT_LT(a.Dot(b), 0.0f);
    // Halfway along the shorter arc is the normalised sum of a and -b; the
    // longer arc would pass through the normalised a + b instead.
    Quaternion shorter(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    shorter.Normalize();
    ExpectNear(Matrix::CreateFromQuaternion(Quaternion::Slerp(a, b, 0.5f)),
               Matrix::CreateFromQuaternion(shorter), 1e-6f);

    // Negating the second quaternion changes nothing, to the last bit.
    const Quaternion q = Quaternion::Slerp(a, b, 0.3f);
    EXPECT_EQ(Quaternion::Slerp(a, -b, 0.3f), q);
}

TEST(QuaternionSlerp, FallsBackToLinearWeightsFromCosine0_99999)
{
    // Quaternions at a cosine of exactly 1 - 0.00001 (single precision) and
    // just below it, from the identity.
    const float threshold = 1.0f - 0.00001f;
    struct Case {
        float cosine;
        bool linear;
    };
    const Case cases[] = {{threshold, true}, {std::nextafter(threshold, 0.0f), false}, {1.0f, true}};
    const Quaternion from = Quaternion::Identity;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cosine);
        for (const float sign : {1.0f, -1.0f}) {
            const Quaternion to(sign * std::sqrt(1.0f - c.cosine * c.cosine), 0, 0, sign * c.cosine);
            const Quaternion mid = Quaternion::Slerp(from, to, 0.5f);
            if (c.linear) {
                // Weights 1 - t and t, the second negated for a negative dot.
                const float s1 = 0.5f * sign;
                EXPECT_EQ(mid, Quaternion(to.x * s1, 0, 0, 0.5f + to.w * s1));
            } else {
                // Spherical weights keep the length 1; linear ones would
                // lose 2.5e-6 at this angle.
                EXPECT_NEAR(mid.Length(), 1.0f, 1e-6f);
                EXPECT_GT(mid.x, 0.0f);
            }
        }
    }
}

TEST(YawMath, ViewConeAnglesAndYawsFromRowsAndNormalisedDirections)
{
    // The facing of a yaw is the third row of its rotation, (sin, 0, cos); the
    // angle to a target is acos(normalised direction · facing), widened to
    // double, in degrees by 57.29578. A target straight ahead gives a cosine of
    // exactly 1, and one on the eye normalises to zero, at 90 degrees.
    struct Case {
        float yaw;
        Vector3 target;
        float distance, degrees;
    };
    const Case cases[] = {
        {0, {0, 0, 5}, 5, 0},      {0, {0, 0, 8}, 8, 0},         {0, {5, 0, 5}, 7.0710678f, 45},
        {0, {3, 0, 5}, 5.8309519f, 30.963757f}, {0, {0, 5, 5}, 7.0710678f, 45}, {0, {0, 0, 0}, 0, 90},
        {90, {5, 0, 0}, 5, 0},     {-90, {-2, 0, 0}, 2, 0},      {180, {0, 0, -1}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        const Vector3 facing = RotY(c.yaw).Backward();
        ExpectNear(facing, Vector3(std::sin(c.yaw * kRadiansPerDegree), 0, std::cos(c.yaw * kRadiansPerDegree)), 0);
        Vector3 direction = c.target;
        EXPECT_NEAR(direction.Length(), c.distance, 1e-6f);
        direction.Normalize();
        const float cosine = direction.Dot(facing);
        EXPECT_LE(cosine, 1.0f);
        EXPECT_NEAR(std::fabs(std::acos(static_cast<double>(cosine))) * 57.29578f, c.degrees, 1e-3);
    }

    // Yaw of a ground direction: acos of the normalised z, negated for x < 0.
    struct Heading {
        Vector3 direction;
        float degrees;
    };
    const Heading headings[] = {{{0, 3, 0}, 90}, {{1, 0, 1}, 45}, {{-1, 0, -1}, -135}, {{0, 0, -1}, 180}};
    for (const Heading& h : headings) {
        Vector3 n(h.direction.x, 0, h.direction.z);
        n.Normalize();
        const double yaw = std::acos(static_cast<double>(n.z)) * 57.29578f;
        EXPECT_NEAR(n.x < 0 ? -yaw : yaw, h.degrees, 1e-3);
    }

    // Turning a placed matrix about its own y axis keeps its fourth row.
    const Matrix placed = RotY(170) * Matrix::CreateTranslation(4, 5, 6);
    const Matrix turned = RotY(2) * placed;
    EXPECT_EQ(turned.Translation(), placed.Translation());
    EXPECT_EQ(turned._44, 1.0f);
    ExpectNear(turned, RotY(172) * Matrix::CreateTranslation(4, 5, 6), 1e-6f);
}

TEST(MatrixInverse, SingularMatricesReportDeterminantZero)
{
    const Matrix cases[] = {
        Matrix::CreateScale(1, 0, 1) * Matrix::CreateTranslation(5, 6, 7), // flattened placement
        Matrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        Matrix(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 3, 0, 2, 1), // two proportional rows
    };
    for (const Matrix& m : cases) {
        XMVECTOR det{1, 1, 1, 1};
        const Matrix inverse = XMMatrixInverse(&det, m);
        EXPECT_EQ(det.x, 0.0f);
        EXPECT_EQ(det.w, 0.0f);
        // No inverse exists: the result is not finite, so no point or ray
        // transformed by it can look valid.
        EXPECT_FALSE(AllFinite(inverse));
    }
}

TEST(MatrixInverse, NearSingularMatricesStillInvert)
{
    // A model scaled down a thousandfold: determinant 1e-9.
    XMVECTOR det;
    const Matrix small = Matrix::CreateScale(0.001f) * RotY(30) * Matrix::CreateTranslation(2, 3, 4);
    const Matrix inverse = XMMatrixInverse(&det, small);
    EXPECT_NEAR(det.x, 1e-9f, 1e-14f);
    const Matrix expected = Matrix::CreateTranslation(-2, -3, -4) * RotY(-30) * Matrix::CreateScale(1000.0f);
    ExpectNear(inverse, expected, 0.01f); // elements up to 5000: six figures
    ExpectNear(Vector3::Transform(Vector3(2, 3, 4), inverse), Vector3::Zero, 1e-3f);

    // Two nearly parallel rows: determinant 0.001, inverse entries near 1000.
    const Matrix sheared(1, 1, 0, 0, 1, 1.001f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    ExpectNear(sheared * sheared.Invert(), Matrix::Identity, 1e-3f);
    EXPECT_NEAR(sheared.Invert()._11, 1001.0f, 0.1f);
    EXPECT_NEAR(sheared.Invert()._12, -1000.0f, 0.1f);

    // A dense projective matrix exercises every cofactor.
    const Matrix dense(2, -1, 0.5f, 0.25f, 1, 3, -2, 0.5f, 0.75f, 1, 4, -1, 3, 2, 1, 2);
    ExpectNear(dense * dense.Invert(), Matrix::Identity, 1e-5f);
    ExpectNear(dense.Invert() * dense, Matrix::Identity, 1e-5f);
}

TEST(StoreUByteN4, ClampsScalesAndTruncates)
{
    struct Case {
        Vector4 colour;
        std::uint8_t r, g, b, a;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {{0.5f, 1.2f, -1.0f, 1.0f}, 127, 255, 0, 255},
        {{1.0f, 0.0f, 0.0f, 1.0f}, 255, 0, 0, 255},
        {{0.999f, 0.004f, 0.0039f, 0.75f}, 254, 1, 0, 191},
        {{nan, inf, -inf, -0.0f}, 0, 255, 0, 0},
    };
    for (const Case& c : cases) {
        PackedVector::XMUBYTEN4 packed;
        PackedVector::XMStoreUByteN4(&packed, c.colour);
        EXPECT_EQ(packed.v, std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 |
                                std::uint32_t{c.a} << 24);
    }
}

TEST(Vector3Project, GameCameraToWindowPixels)
{
    const Matrix view = XMMatrixLookAtLH(Vector3(0, 0, -10), Vector3::Zero, Vector3::Up);
    const Matrix projection = GameProjection(1.7777778f);
    const auto project = [&](const Vector3& p) {
        return Vector3(XMVector3Project(p, 0, 0, 1280, 720, 0, 1, projection, view, Matrix::Identity));
    };

    // On the view axis: the window centre, at the depth of z = 10.
    const Vector3 centre = project(Vector3::Zero);
    EXPECT_EQ(centre.x, 640.0f);
    EXPECT_EQ(centre.y, 360.0f);
    EXPECT_NEAR(centre.z, 1000.0f / 999.99f * (1.0f - 0.01f / 10.0f), 1e-6f);

    // Right and up in the world is right and up on the screen, y counted down.
    ExpectNear(project(Vector3(1, 1, 0)), Vector3(640 + 640 * 0.09742786f, 360 - 360 * 0.17320508f, centre.z), 1e-3f);

    // Depth 0 on the near plane, 1 on the far plane, beyond 1 behind the eye.
    EXPECT_NEAR(project(Vector3(0, 0, -9.99f)).z, 0.0f, 1e-4f);
    EXPECT_NEAR(project(Vector3(0, 0, 990)).z, 1.0f, 1e-6f);
    EXPECT_GT(project(Vector3(0, 0, -15)).z, 1.0f);

    // A world matrix and a viewport offset are applied too.
    const Vector3 shifted(XMVector3Project(Vector3::Zero, 10, 20, 1280, 720, 0, 1, projection, view,
                                           Matrix::CreateTranslation(1, 1, 0)));
    ExpectNear(shifted, project(Vector3(1, 1, 0)) + Vector3(10, 20, 0), 1e-3f);
}

namespace {

struct Triangle {
    Vector3 v0, v1, v2;
};

struct RayHit {
    bool hit;
    float distance;
};

RayHit Cast(const Vector3& origin, const Vector3& direction, const Triangle& t)
{
    float distance = -1.0f;
    const bool hit = TriangleTests::Intersects(origin, direction, t.v0, t.v1, t.v2, distance);
    return {hit, distance};
}

// A floor piece on the plane y = 0.8 covering the origin.
const Triangle kFloor{{-1, 0.8f, -1}, {-1, 0.8f, 2}, {2, 0.8f, -1}};

} // namespace

TEST(TriangleIntersects, HitsFromBothSidesAndMissesOutside)
{
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"from above", {0, 2, 0}, {0, -1, 0}, true, 1.2f},
        {"from below (back side)", {0, 0, 0}, {0, 1, 0}, true, 0.8f},
        {"slanted", {-0.5f, 1.8f, 0}, Vector3(0.6f, -0.8f, 0), true, 1.25f},
        {"direction of length 2", {0, 2, 0}, {0, -2, 0}, true, 0.6f},
        {"pointing away", {0, 2, 0}, {0, 1, 0}, false, 0},
        {"beyond the long edge", {1.5f, 2, 1.5f}, {0, -1, 0}, false, 0},
        {"beside a short edge", {-1.5f, 2, 0}, {0, -1, 0}, false, 0},
        {"starts on it, going down", {0, 0.8f, 0}, {0, -1, 0}, true, 0},
        {"starts on it, going up", {0, 0.8f, 0}, {0, 1, 0}, true, 0},
        {"starts on an edge", {-1, 0.8f, 0}, {0, -1, 0}, true, 0},
        {"parallel above", {0, 2, 0}, {1, 0, 0}, false, 0},
        {"parallel within the plane", {-3, 0.8f, 0}, {1, 0, 0}, false, 0},
        {"NaN origin", {nan, 2, 0}, {0, -1, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RayHit result = Cast(c.origin, c.direction, kFloor);
        EXPECT_EQ(result.hit, c.hit);
        // Written on a miss too, as 0.
        EXPECT_NEAR(result.distance, c.distance, 1e-6f);
    }
}

TEST(TriangleIntersects, ParallelThresholdIs1e20OnEitherSide)
{
    // A sliver whose det is a chosen tiny value: e1 = (a, 0, 0), e2 = (0, -1, 0)
    // and the direction +z give det = a exactly. The ray hits it at distance 2.
    struct Case {
        float det;
        bool hit;
    };
    const Case cases[] = {{1e-20f, true}, {-1e-20f, true}, {std::nextafter(1e-20f, 0.0f), false},
                          {-std::nextafter(1e-20f, 0.0f), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.det);
        const Triangle sliver{{0, 0, 0}, {c.det, 0, 0}, {0, -1, 0}};
        const RayHit result = Cast(Vector3(0, -0.5f, -2), Vector3::UnitZ, sliver);
        EXPECT_EQ(result.hit, c.hit);
        EXPECT_EQ(result.distance, c.hit ? 2.0f : 0.0f);
    }
}

TEST(TriangleIntersects, PlacedModelDistancesAndPushOut)
{
    // The ray is brought into the model's space by the inverse of its world
    // matrix, normalised there, and the local distance divided by the local
    // direction's length: a model scaled 30 times reports world distances.
    const Matrix world = Matrix::CreateScale(30.0f) * RotY(90) * Matrix::CreateTranslation(100, 0, 0);
    const Matrix inverse = world.Invert();
    const Vector3 origin(100, 60, 0), direction(0, -1, 0);
    const Vector3 localOrigin = Vector3::Transform(origin, inverse);
    Vector3 localDirection = Vector3::TransformNormal(direction, inverse);
    const float length = localDirection.Length();
    localDirection.Normalize();
    const RayHit local = Cast(localOrigin, localDirection, kFloor);
    ASSERT_TRUE(local.hit);
    EXPECT_NEAR(local.distance / length, 60.0f - 30.0f * 0.8f, 1e-4f);

    // The slanted wall: normal (-0.6, 0, -0.8), met from (0, 1, 0) along +z at
    // distance 1. The push that keeps the origin at `limit` from its plane is
    // ((limit / c) - distance) × c × n with c = -direction · n.
    const Vector3 corner(-0.8f, 0, 1.6f);
    const Triangle wall{corner, corner + Vector3(0, 4, 0), corner + Vector3(3.2f, 0, -2.4f)};
    const Vector3 wallOrigin(0, 1, 0), wallDirection(0, 0, 1);
    const RayHit hit = Cast(wallOrigin, wallDirection, wall);
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.distance, 1.0f, 1e-6f);
    Vector3 normal = (wall.v1 - wall.v0).Cross(wall.v2 - wall.v0);
    normal.Normalize();
    ExpectNear(normal, Vector3(-0.6f, 0, -0.8f), 1e-6f);
    const float c = (-wallDirection).Dot(normal);
    EXPECT_NEAR(c, 0.8f, 1e-6f);
    ExpectNear(((1.2f / c) - hit.distance) * c * normal, Vector3(-0.24f, 0, -0.32f), 1e-6f);
    EXPECT_LT(0.7f / c, hit.distance); // the short reach pushes nothing
}

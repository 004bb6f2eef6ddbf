/*
 * Feeds a series of views into the shared camera constants and checks the matrix
 * BillboardRotation() then returns against axes worked out separately from the same camera.
 */
#include "enemy/effect/BillboardRotation.h"

#include "framework/ZuShaderManager.h"

#include <gtest/gtest.h>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct Camera {
    Vector3 eye, focus, up;
};

// Whatever the camera's place, the rotation carries a quad's x, y and z onto
// the camera's right, up and forward, and moves nothing.
TEST(BillboardRotation, TurnsLocalAxesOntoTheCameraAxes)
{
    // The second camera looks along +z like the first, so only its position differs. The last
    // looks straight down and needs +z as up, because an up vector parallel to the view direction
    // gives no right axis.
    const Camera cameras[] = {
        {{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{40.0f, 100.0f, 7.0f}, {40.0f, 100.0f, 20.0f}, {0.0f, 1.0f, 0.0f}},
        {{-30.0f, 120.0f, -60.0f}, {10.0f, 92.0f, 5.0f}, {0.0f, 1.0f, 0.0f}},
        {{3.0f, 50.0f, 4.0f}, {3.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Camera& c : cameras) {
        const Matrix view = DirectX::XMMatrixLookAtLH(c.eye, c.focus, c.up);
        ZuShaderManager::GetInstance().CBCamera.GetData().g_mV = view;
        const Matrix camera = view.Invert();
        // SimpleMath's Forward() is the negated z row, which points backwards for this left-handed
        // view, so forward comes from eye and focus.
        Vector3 forward = c.focus - c.eye;
        forward.Normalize();

        const Matrix billboard = BillboardRotation();
        SCOPED_TRACE(testing::Message() << "eye " << c.eye.x << ", " << c.eye.y << ", " << c.eye.z);
        ExpectNear(Vector3::TransformNormal({1.0f, 0.0f, 0.0f}, billboard), camera.Right());
        ExpectNear(Vector3::TransformNormal({0.0f, 1.0f, 0.0f}, billboard), camera.Up());
        ExpectNear(Vector3::TransformNormal({0.0f, 0.0f, 1.0f}, billboard), forward);
        // TransformNormal ignores translation, so the checks above would miss an offset.
        ExpectNear(billboard.Translation(), {0.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(billboard._44, 1.0f);
    }
}

} // namespace

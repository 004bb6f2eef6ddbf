/*
 * The tests pin down the data the CPU shares with the shaders and the way the shader manager
 * starts, binds and fails. Block layouts and default values are checked without a device. The
 * remaining tests run on a fixture that starts a device and the manager, draws, and reads pixels
 * back to see what reached the screen. The manager is a singleton, so the base fixture resets its
 * blocks before each test, and on destruction it releases everything and expects no GPU object to
 * be alive. Whatever a test creates or takes a reference to must therefore be released by its end.
 */
#include "framework/ZuShaderManager.h"
#include "framework/ZuEffectObject.h"
#include "framework/ZuModel.h"

#include "tests/framework/ZuShaderTestSupport.h"

#include <cstddef>

namespace {

using DirectX::SimpleMath::Matrix;

// Every GPU block and vertex format, byte for byte. The shaders declare the
// same blocks in std140, so a field moved here would read garbage there.
TEST(ZuShaderBlocks, SizesAndOffsetsAreTheGpuFormats)
{
    // One row compares one number; sizes and offsets share the offset column, since both are plain
    // byte counts.
    struct Field {
        const char* name;
        std::size_t offset;
        std::size_t expected;
    };
    // Blocks are rounded up to 16 bytes. In cbLight the lights start at 48 and 100 of them at 32
    // bytes end at 3248, where the count stands; its 4 bytes end at 3252, which rounds up to 3264.
    // A three-float vector followed by a single value fills one 16-byte row, as g_CamPos at 128
    // and g_DistanceFogEnable at 140 do. The vertex formats are packed without such rounding: 12 +
    // 8 + 16 gives 36 bytes.
    const Field fields[] = {
        {"cbCamera", sizeof(cbCamera), 160},
        {"cbCamera.g_mV", offsetof(cbCamera, g_mV), 0},
        {"cbCamera.g_mP", offsetof(cbCamera, g_mP), 64},
        {"cbCamera.g_CamPos", offsetof(cbCamera, g_CamPos), 128},
        {"cbCamera.g_DistanceFogEnable", offsetof(cbCamera, g_DistanceFogEnable), 140},
        {"cbCamera.g_DistanceFogColor", offsetof(cbCamera, g_DistanceFogColor), 144},
        {"cbCamera.g_DistanceFogDensity", offsetof(cbCamera, g_DistanceFogDensity), 156},
        {"cbLight", sizeof(cbLight), 3264},
        {"cbLight.g_AmbientLight", offsetof(cbLight, g_AmbientLight), 0},
        {"cbLight.g_DL_Dir", offsetof(cbLight, g_DL_Dir), 16},
        {"cbLight.g_DL_Color", offsetof(cbLight, g_DL_Color), 32},
        {"cbLight.g_PL", offsetof(cbLight, g_PL), 48},
        {"cbLight.g_PL_Num", offsetof(cbLight, g_PL_Num), 3248},
        {"PointLight", sizeof(PointLight), 32},
        {"PointLight.color", offsetof(PointLight, color), 0},
        {"PointLight.radius", offsetof(PointLight, radius), 12},
        {"PointLight.pos", offsetof(PointLight, pos), 16},
        {"PointLight.tmp4", offsetof(PointLight, tmp4), 28},
        {"cbObject", sizeof(cbObject), 96},
        {"cbObject.g_mW", offsetof(cbObject, g_mW), 0},
        {"cbObject.g_UVOffset", offsetof(cbObject, g_UVOffset), 64},
        {"cbObject.g_UVTiling", offsetof(cbObject, g_UVTiling), 72},
        {"cbObject.g_LightEnable", offsetof(cbObject, g_LightEnable), 80},
        {"cbObject.g_AlphaTestThreshold", offsetof(cbObject, g_AlphaTestThreshold), 84},
        {"cbMaterial", sizeof(cbMaterial), 48},
        {"Material.BaseColor", offsetof(Material, BaseColor), 0},
        {"Material.Emissive", offsetof(Material, Emissive), 16},
        {"Material.Metallic", offsetof(Material, Metallic), 28},
        {"Material.Roughness", offsetof(Material, Roughness), 32},
        {"cbPerObject", sizeof(cbPerObject), 96},
        {"cbPerObject.g_mW", offsetof(cbPerObject, g_mW), 0},
        {"cbPerObject.g_UVOffset", offsetof(cbPerObject, g_UVOffset), 64},
        {"cbPerObject.g_UVTiling", offsetof(cbPerObject, g_UVTiling), 72},
        {"cbPerObject.g_AlphaTestThreshold", offsetof(cbPerObject, g_AlphaTestThreshold), 80},
        {"cbSprite", sizeof(cbSprite), 80},
        {"cbSprite.g_mTransform", offsetof(cbSprite, g_mTransform), 0},
        {"cbSprite.g_color", offsetof(cbSprite, g_color), 64},
        {"cbProjection", sizeof(cbProjection), 64},
        {"cbProjection.g_mProj", offsetof(cbProjection, g_mProj), 0},
        {"ZuEffectVertex", sizeof(ZuEffectVertex), 36},
        {"ZuEffectVertex.UV", offsetof(ZuEffectVertex, UV), 12},
        {"ZuEffectVertex.Color", offsetof(ZuEffectVertex, Color), 20},
        {"ZuSpriteVertex", sizeof(ZuSpriteVertex), 20},
        {"ZuSpriteVertex.UV", offsetof(ZuSpriteVertex, UV), 12},
    };
    for (const Field& f : fields) {
        // The name is printed because two differing numbers alone would not tell which row failed.
        EXPECT_EQ(f.offset, f.expected) << f.name;
    }
}

TEST(ZuShaderBlocks, DefaultsAreTheStartValues)
{
    const cbCamera camera{};
    // The block's own default view is the identity; the start-up camera is put in later, when the
    // manager is initialised.
    EXPECT_EQ(camera.g_mV, Matrix());
    EXPECT_EQ(camera.g_DistanceFogEnable, 0);
    EXPECT_EQ(camera.g_DistanceFogColor, DirectX::SimpleMath::Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera.g_DistanceFogDensity, 0.001f);
    const cbLight light{};
    EXPECT_EQ(light.g_DL_Dir, DirectX::SimpleMath::Vector3(0.0f, -1.0f, 0.0f));
    // Index 99 is the last light, so a default that reached only the first elements would be
    // caught here.
    EXPECT_EQ(light.g_PL[99].color, DirectX::SimpleMath::Vector3(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(light.g_PL_Num, 0);
    const cbObject object{};
    EXPECT_EQ(object.g_UVTiling, DirectX::SimpleMath::Vector2(1.0f, 1.0f));
    EXPECT_EQ(object.g_LightEnable, 1);
    EXPECT_EQ(cbSprite{}.g_color, DirectX::SimpleMath::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
}

// The back buffer is 1280 by 720, on which the expected projection, the centre pixel (640, 360)
// and the size of the sprite below all depend.
class ZuShaderManagerTest : public shadertest::ShaderTest {
protected:
    // Start reports trouble with a fatal assertion, which by itself only leaves Start. The wrapper
    // passes the failure on, so the test body does not run on a half-started device.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(1280, 720)); }
};

// The start-up camera stands at (0, 0, -5) with a 60-degree lens on the back
// buffer's aspect, and waits in the CPU copy for the first camera write.
TEST_F(ZuShaderManagerTest, StartUpCameraIsWrittenButNotYetUploaded)
{
    ZuConstantBuffer<cbCamera>& block = Shaders().CBCamera;
    // Dirty marks a CPU copy that is newer than the GPU buffer; the first draw below depends on
    // nothing having uploaded it yet.
    EXPECT_TRUE(block.Dirty);
    const cbCamera& camera = block.Data;
    // The view is the inverse of the camera's placement, so standing at z = -5 moves the world by
    // +5.
    EXPECT_EQ(camera.g_mV, Matrix::CreateTranslation(0.0f, 0.0f, 5.0f));
    // The height scale is 1 / tan(30 degrees) = 1.7320508, and the width scale is that divided by
    // 1280 / 720, which gives 0.9742786.
    EXPECT_NEAR(camera.g_mP._11, 0.9742786f, 1e-6f);
    EXPECT_NEAR(camera.g_mP._22, 1.7320508f, 1e-6f);
    // Near plane 0.01 and far plane 1000 in a projection whose depth runs from 0 to 1.
    EXPECT_NEAR(camera.g_mP._33, 1000.0f / (1000.0f - 0.01f), 1e-6f);
    // A 1 here copies view-space z into w, which is what makes distant things smaller.
    EXPECT_EQ(camera.g_mP._34, 1.0f);
    EXPECT_NEAR(camera.g_mP._43, -0.01f * 1000.0f / (1000.0f - 0.01f), 1e-7f);
    EXPECT_EQ(camera.g_mP._44, 0.0f);
    EXPECT_EQ(camera.g_CamPos, DirectX::SimpleMath::Vector3(0.0f, 0.0f, 0.0f));

    // A full-screen quad under the GPU's identity camera fills the screen; once
    // the start-up camera goes up it shrinks to the middle.
    SetBlend(ZuBlendMode::NoBlend);
    Shaders().EffectShader.SetToDevice();
    ZuBuffer* vertexBuffer = ZuCreateEffectVertexBuffer(shadertest::FullScreenQuad().data(), 4);
    ZuTexture* white = ZuDirect3D::GetInstance().WhiteTexture.get();
    ZuDrawEffectObject(vertexBuffer, white, Matrix());
    EXPECT_EQ(At(ReadBack(), 0, 0)[0], 255);

    block.Write();
    // The first draw covered the whole screen, so without clearing the corner would still be
    // white.
    Clear();
    ZuDrawEffectObject(vertexBuffer, white, Matrix());
    // The quad lies at z = 0.5, which is 5.5 from the camera. Its half width is 0.974 / 5.5, about
    // 0.177 of 640 pixels, and its half height 1.732 / 5.5, about 0.315 of 360 pixels. Both come
    // to about 113 pixels, so the corner is black and the centre white.
    const Image pixels = ReadBack();
    EXPECT_EQ(At(pixels, 0, 0)[0], 0);
    EXPECT_EQ(At(pixels, 640, 360)[0], 255);
    // The buffer is a raw pointer that nothing else frees, and the fixture's count of live objects
    // would report it.
    ZuReleaseEffectVertexBuffer(vertexBuffer);
}

// Slots 7 and 8 are bound once at start-up and no shader's own binding
// touches them.
TEST_F(ZuShaderManagerTest, SharedBlocksStayBoundInSlotsSevenAndEight)
{
    ZuShaderManager& shaders = Shaders();
    // Goes through the bindings of all three shaders first, so that any of them using slot 7 or 8
    // would have replaced a shared block by now.
    shaders.ModelShader.SetToDevice();
    shaders.EffectShader.SetToDevice();
    shaders.SpriteShader.Begin(true, true);
    shaders.SpriteShader.End();

    for (UINT slot : {ZuCameraSlot, ZuLightSlot}) {
        ID3D11Buffer* expected = slot == ZuCameraSlot ? shaders.CBCamera.Buffer.Buffer : shaders.CBLight.Buffer.Buffer;
        ASSERT_NE(expected, nullptr);
        ID3D11Buffer* vs = nullptr;
        ID3D11Buffer* ps = nullptr;
        Context()->VSGetConstantBuffers(slot, 1, &vs);
        Context()->PSGetConstantBuffers(slot, 1, &ps);
        EXPECT_EQ(vs, expected) << "slot " << slot;
        EXPECT_EQ(ps, expected) << "slot " << slot;
        // The Get calls add a reference to each buffer they return, and without these releases the
        // buffers would outlive the manager.
        vs->Release();
        ps->Release();
    }
}

// A shader the device refuses to build leaves all its objects empty and draws
// nothing; the manager goes on and builds the others. Each shader makes one
// vertex shader, one layout and one pixel shader, model first, then effect,
// then sprite, so the failing one is chosen by how many calls pass first.
TEST_F(ZuShaderManagerTest, AShaderThatFailsToBuildStaysEmptyAndDrawsNothing)
{
    using d3d11_test::Step;
    SetBlend(ZuBlendMode::NoBlend);
    ZuShaderManager& shaders = Shaders();
    ZuTexture* white = ZuDirect3D::GetInstance().WhiteTexture.get();

    ZuModel model;
    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    shadertest::AppendQuad(vertices, faces, -1.0f, -1.0f, 1.0f, 1.0f);
    model.Materials.resize(1);
    model.Nodes.resize(1);
    // One subset covers both triangles. The model and the effect quad are built once and serve all
    // the rounds, since only the shaders are rebuilt in between.
    model.Nodes[0].Mesh = shadertest::MakeMesh(vertices, faces, {{0, 0, 2}});
    ZuBuffer* effectQuad = ZuCreateEffectVertexBuffer(shadertest::FullScreenQuad().data(), 4);
    const DirectX::SimpleMath::Color opaque{1.0f, 1.0f, 1.0f, 1.0f};

    // Whether each shader's draw reached the centre of the screen.
    const auto drawn = [&](int shader) {
        // Wipes the picture of the shader drawn before, which would otherwise pass for this one's.
        Clear();
        switch (shader) {
        case 0:
            shaders.ModelShader.SetToDevice();
            shaders.ModelShader.DrawModel(&model);
            break;
        case 1:
            shaders.EffectShader.SetToDevice();
            ZuDrawEffectObject(effectQuad, white, Matrix());
            break;
        default:
            shaders.SpriteShader.DrawTex(white, 0, 0, 1280, 720, nullptr, &opaque, {0.5f, 0.5f});
        }
        // Clearing leaves alpha at 0 and everything drawn here is opaque, so an alpha of 255 at
        // the centre can only come from the draw.
        return Centre()[3] == 255;
    };

    for (Step step : {Step::CreateVertexShader, Step::CreateInputLayout, Step::CreatePixelShader}) {
        for (unsigned failing = 0; failing < 3; ++failing) {
            SCOPED_TRACE(testing::Message() << "step " << int(step) << " of shader " << failing);
            // The order matters: the release makes Init build every shader again, and the failure
            // has to be set before Init and lifted before anything is drawn.
            shaders.Release();
            // With CreateInputLayout and failing = 1, the model's layout passes and the effect's
            // is refused. The effect's vertex shader exists by then, so it has to be dropped again
            // for the check below to hold.
            d3d11_test::FailStep(step, failing);
            shaders.Init();
            d3d11_test::ClearFailures();
            // Init puts the start-up camera back into the block, so the screen camera has to be
            // written again in every round.
            SetScreenCamera();

            // An entry is true only if all three objects are null. For the other shaders false
            // means no more than that something was built, and the draw check shows that they
            // work.
            const bool empty[3] = {
                !shaders.ModelShader.VS && !shaders.ModelShader.InputLayout && !shaders.ModelShader.PS,
                !shaders.EffectShader.VS && !shaders.EffectShader.InputLayout && !shaders.EffectShader.PS,
                !shaders.SpriteShader.VS && !shaders.SpriteShader.InputLayout && !shaders.SpriteShader.PS,
            };
            for (int shader = 0; shader < 3; ++shader) {
                // Exactly one shader may be empty in each round, and exactly that one must leave
                // the screen untouched.
                EXPECT_EQ(empty[shader], shader == int(failing)) << "shader " << shader;
                EXPECT_EQ(drawn(shader), shader != int(failing)) << "shader " << shader;
            }
        }
    }
    ZuReleaseEffectVertexBuffer(effectQuad);
}

} // namespace

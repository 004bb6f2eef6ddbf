/*
 * Checks how a ZuGLTFAccessorView finds and converts the components of one glTF accessor. The
 * tests build a small in-memory tinygltf model, spoil or adjust a field where needed, and then put
 * a view over accessor 0. Reads take a flat component index that runs on across elements, not an
 * element number. The view points into the model it was given, so the model has to outlive it.
 */
#include "framework/ZuGLTFAccessorView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A tinygltf model with one buffer of `bytes`, one view over all of it and one
// accessor of the given kind over the view.
tinygltf::Model OneAccessor(const std::vector<std::uint8_t>& bytes, int componentType, int type,
                            std::size_t count, std::size_t byteStride = 0)
{
    tinygltf::Model model;
    model.buffers.resize(1);
    model.buffers[0].data = bytes;
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteLength = bytes.size();
    view.byteStride = byteStride;
    model.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = 0;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return model;
}

// Copies the raw bytes of an array, so `size` counts bytes, not elements: two shorts need 4.
std::vector<std::uint8_t> Bytes(const void* data, std::size_t size)
{
    const auto* first = static_cast<const std::uint8_t*>(data);
    return {first, first + size};
}

} // namespace

TEST(ZuGLTFAccessorView, ReadsEveryComponentType)
{
    // The bit pattern 0xC8 stands in both byte arrays to show the sign handling: it reads as -56
    // here and as 200 in the unsigned array.
    const std::int8_t sbytes[] = {-128, 127, static_cast<std::int8_t>(0xC8), 0};
    const std::uint8_t ubytes[] = {255, 0, 0xC8, 1};
    const std::int16_t shorts[] = {-32768, 32767};
    const std::uint16_t ushorts[] = {65535, 0};
    const std::int32_t ints[] = {-7, 70000};
    const std::uint32_t uints[] = {0xFFFFFFFFu, 3};
    const float floats[] = {0.25f, -2.5f};
    struct Case {
        const char* name;
        int componentType;
        std::vector<std::uint8_t> bytes;
        std::vector<int> index;
        std::vector<float> value;
    };
    // Integer values of 8 and 16 bits normalise by their largest positive value, and signed
    // results stop at -1: -128 / 127 would be about -1.008. The 32-bit integers read as 0.0f
    // through ReadFloat, and floats read as 0 through ReadIndex. An unsigned 0xFFFFFFFF comes back
    // from ReadIndex as -1.
    const Case cases[] = {
        {"BYTE", TINYGLTF_COMPONENT_TYPE_BYTE, Bytes(sbytes, 4), {-128, 127, -56, 0}, {-1.0f, 1.0f, -56.0f / 127.0f, 0.0f}},
        {"UNSIGNED_BYTE", TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, Bytes(ubytes, 4), {255, 0, 200, 1}, {1.0f, 0.0f, 200.0f / 255.0f, 1.0f / 255.0f}},
        {"SHORT", TINYGLTF_COMPONENT_TYPE_SHORT, Bytes(shorts, 4), {-32768, 32767}, {-1.0f, 1.0f}},
        {"UNSIGNED_SHORT", TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, Bytes(ushorts, 4), {65535, 0}, {1.0f, 0.0f}},
        {"INT", TINYGLTF_COMPONENT_TYPE_INT, Bytes(ints, 8), {-7, 70000}, {0.0f, 0.0f}},
        {"UNSIGNED_INT", TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, Bytes(uints, 8), {-1, 3}, {0.0f, 0.0f}},
        {"FLOAT", TINYGLTF_COMPONENT_TYPE_FLOAT, Bytes(floats, 8), {0, 0}, {0.25f, -2.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tinygltf::Model model = OneAccessor(c.bytes, c.componentType, TINYGLTF_TYPE_SCALAR, c.index.size());
        const ZuGLTFAccessorView view(model, 0);
        ASSERT_TRUE(view.Valid());
        for (std::size_t i = 0; i < c.index.size(); ++i) {
            EXPECT_EQ(view.ReadIndex(static_cast<int>(i)), c.index[i]) << i;
            EXPECT_EQ(view.ReadFloat(static_cast<int>(i)), c.value[i]) << i;
        }
    }
}

TEST(ZuGLTFAccessorView, PointsAtTheFirstComponentOfItsAccessor)
{
    tinygltf::Model model = OneAccessor(std::vector<std::uint8_t>(32), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                        TINYGLTF_TYPE_VEC2, 2);
    // The two offsets add up: 8 for the view and 4 for the accessor give byte 12. Two 8-byte
    // elements then end at byte 20 of the 24 in the view.
    model.bufferViews[0].byteOffset = 8;
    model.bufferViews[0].byteLength = 24;
    model.accessors[0].byteOffset = 4;
    const ZuGLTFAccessorView view(model, 0);
    EXPECT_EQ(view.Data, model.buffers[0].data.data() + 12);
    EXPECT_EQ(view.Accessor, &model.accessors[0]);
    EXPECT_EQ(view.BufferView, &model.bufferViews[0]);
    EXPECT_EQ(view.Buffer, &model.buffers[0]);
    EXPECT_EQ(view.Model, &model);
}

TEST(ZuGLTFAccessorView, HonoursAByteStrideLargerThanTheElement)
{
    // Two VEC2 float elements 16 bytes apart, junk between them.
    const float data[] = {1.0f, 2.0f, 99.0f, 99.0f, 3.0f, 4.0f};
    // The 24 bytes end with the last element itself (16 + 8), so a view need not hold a full
    // stride after its last element.
    const tinygltf::Model model = OneAccessor(Bytes(data, sizeof data), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                              TINYGLTF_TYPE_VEC2, 2, 16);
    const ZuGLTFAccessorView view(model, 0);
    ASSERT_TRUE(view.Valid());
    EXPECT_EQ(view.ReadFloat(0), 1.0f);
    EXPECT_EQ(view.ReadFloat(1), 2.0f);
    // Flat index 2 is component 0 of element 1, found at byte 16.
    EXPECT_EQ(view.ReadFloat(2), 3.0f);
    EXPECT_EQ(view.ReadFloat(3), 4.0f);
    EXPECT_EQ(view.ReadFloat(4), 0.0f);  // past the last element

    // A stride equal to the element size is packed data.
    const tinygltf::Model packed = OneAccessor(Bytes(data, 16), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                               TINYGLTF_TYPE_VEC2, 2, 8);
    EXPECT_EQ(ZuGLTFAccessorView(packed, 0).ReadFloat(2), 99.0f);
}

TEST(ZuGLTFAccessorView, IsInvalidWhenAnythingLiesOutsideItsTablesOrBuffer)
{
    const std::vector<std::uint8_t> twelve(12);
    // Builds a fresh model per call, so edits do not add up. It returns true only if the view is
    // invalid and also reports no elements and reads zeros.
    auto broken = [&](auto edit) {
        tinygltf::Model model = OneAccessor(twelve, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 1);
        int accessor = 0;
        edit(model, accessor);
        const ZuGLTFAccessorView view(model, accessor);
        return !view.Valid() && view.Count() == 0 && view.ReadFloat(0) == 0.0f && view.ReadIndex(0) == 0;
    };
    EXPECT_FALSE(broken([](tinygltf::Model&, int&) {}));  // the fixture itself is fine
    EXPECT_TRUE(broken([](tinygltf::Model&, int& a) { a = 1; }));
    EXPECT_TRUE(broken([](tinygltf::Model&, int& a) { a = -1; }));
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.accessors[0].bufferView = -1; }));
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.accessors[0].bufferView = 3; }));
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.bufferViews[0].buffer = 1; }));
    // Two elements need 24 bytes, but the view holds 12.
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.accessors[0].count = 2; }));
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.accessors[0].byteOffset = 4; }));
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.bufferViews[0].byteOffset = 4; }));
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.bufferViews[0].byteLength = 13; }));
    // A stride of 8 is shorter than the 12-byte element, which is refused even with a single
    // element.
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.bufferViews[0].byteStride = 8; }));
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.accessors[0].componentType = 5130; }));
    // From here on the sizes exceed what size_t can hold, so a plain sum or product would wrap.
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.accessors[0].count = SIZE_MAX / 4; }));
    // Wrapping makes this one look harmless: SIZE_MAX - 2 plus 12 bytes comes out as 9, which is
    // within the 12-byte view.
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) { m.accessors[0].byteOffset = SIZE_MAX - 2; }));
    EXPECT_TRUE(broken([](tinygltf::Model& m, int&) {
        m.bufferViews[0].byteStride = 252;
        m.accessors[0].count = SIZE_MAX / 100;
    }));
}

#include "framework/ZuModelCache.h"

#include "tests/support/GltfTestFiles.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

// Every test runs in a process of its own, so each starts with an empty cache.

namespace {

std::string WriteTriangleModel(const std::string& name)
{
    gltftest::GltfBuilder b;
    b.AddScene({b.AddNode({{"mesh", b.AddTriangleMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2})}})});
    const std::string path = gltftest::TestPath("modelcache/" + name);
    b.WriteGltf(path);
    return path;
}

} // namespace

TEST(ZuModelCache, LoadsEachPathOnceAndKeepsTheModel)
{
    GpuSession gpu;
    ASSERT_TRUE(gpu.Started());
    ZuModelCache& cache = ZuModelCache::GetInstance();
    EXPECT_EQ(&cache, &ZuModelCache::GetInstance());
    const std::string path = WriteTriangleModel("once.gltf");
    ZuModel* first = cache.Get(path);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Nodes.size(), 1u);

    // The second request does not read the file again: it is gone, the model stays.
    std::filesystem::remove(path);
    EXPECT_EQ(cache.Get(path), first);
    EXPECT_EQ(first->Nodes.size(), 1u);
    EXPECT_EQ(cache.Entries.size(), 1u);
}

TEST(ZuModelCache, AFailedLoadStaysTheSameEmptyModel)
{
    GpuSession gpu;
    ASSERT_TRUE(gpu.Started());
    ZuModelCache& cache = ZuModelCache::GetInstance();
    const std::string path = gltftest::TestPath("modelcache/late.gltf");
    std::filesystem::remove(path);
    ZuModel* missing = cache.Get(path);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->Nodes.empty());
    EXPECT_TRUE(missing->Materials.empty());

    // A file that appears later is not tried: the path already has its entry.
    WriteTriangleModel("late.gltf");
    EXPECT_EQ(cache.Get(path), missing);
    EXPECT_TRUE(missing->Nodes.empty());
}

TEST(ZuModelCache, PathsCompareByteForByte)
{
    GpuSession gpu;
    ASSERT_TRUE(gpu.Started());
    ZuModelCache& cache = ZuModelCache::GetInstance();
    const std::string slashed = WriteTriangleModel("spelling/box.gltf");
    std::string backslashed = slashed;
    backslashed[backslashed.rfind('/')] = '\\';
    ZuModel* one = cache.Get(slashed);
    ZuModel* other = cache.Get(backslashed);
    EXPECT_NE(one, other);
    EXPECT_EQ(cache.Entries.size(), 2u);
    EXPECT_EQ(cache.Get(backslashed), other);
    EXPECT_EQ(cache.Entries.size(), 2u);
}

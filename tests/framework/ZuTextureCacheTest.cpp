/*
 * Checks that the cache loads a path on the first Get and returns the same ZuTexture pointer for
 * that exact string afterwards, whether the load worked or not. Two tests change the disk between
 * two Gets, so a second load would show. GpuSession has to start first, because a successful load
 * creates a shader view.
 */
#include "framework/ZuTextureCache.h"

#include "tests/support/GltfTestFiles.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

// Every test runs in a process of its own, so each starts with an empty cache.

namespace {

std::string WriteImage(const std::string& name)
{
    const std::string path = gltftest::TestPath("texturecache/" + name);
    // 16 bytes are 2 by 2 texels of four bytes.
    gltftest::WritePng(path, 2, 2, std::vector<std::uint8_t>(16, 128));
    return path;
}

} // namespace

TEST(ZuTextureCache, LoadsEachPathOnceAndKeepsTheTexture)
{
    GpuSession gpu;
    ASSERT_TRUE(gpu.Started());
    ZuTextureCache& cache = ZuTextureCache::GetInstance();
    EXPECT_EQ(&cache, &ZuTextureCache::GetInstance());
    const std::string path = WriteImage("smoke.png");
    ZuTexture* first = cache.Get(path);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->SRV, nullptr);
    EXPECT_EQ(first->FilePath, path);

    std::filesystem::remove(path);  // a second load would fail now
    EXPECT_EQ(cache.Get(path), first);
    EXPECT_NE(first->SRV, nullptr);
    EXPECT_EQ(cache.Entries.size(), 1u);
}

TEST(ZuTextureCache, AFailedLoadStaysTheSameEmptyTexture)
{
    GpuSession gpu;
    ASSERT_TRUE(gpu.Started());
    ZuTextureCache& cache = ZuTextureCache::GetInstance();
    const std::string path = gltftest::TestPath("texturecache/late.png");
    // Clears a file left by an earlier run; removing one that is not there is no error.
    std::filesystem::remove(path);
    ZuTexture* missing = cache.Get(path);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->SRV, nullptr);
    EXPECT_EQ(missing->FilePath, "");

    // The file exists now, but the failure is remembered and not retried.
    WriteImage("late.png");
    EXPECT_EQ(cache.Get(path), missing);
    EXPECT_EQ(missing->SRV, nullptr);
}

TEST(ZuTextureCache, PathsCompareByteForByte)
{
    GpuSession gpu;
    ASSERT_TRUE(gpu.Started());
    ZuTextureCache& cache = ZuTextureCache::GetInstance();
    const std::string slashed = WriteImage("Data/Texture/smoke.png");
    std::string backslashed = slashed;
    // Only the part from "Data/" on changes, giving "Data\Texture\smoke.png" behind an unchanged
    // directory.
    for (std::size_t at = slashed.find("Data/"); at < backslashed.size(); ++at)
        if (backslashed[at] == '/') backslashed[at] = '\\';
    ZuTexture* one = cache.Get(slashed);
    ZuTexture* other = cache.Get(backslashed);
    EXPECT_NE(one, other);
    EXPECT_EQ(cache.Get(slashed), one);
    EXPECT_EQ(cache.Get(backslashed), other);
    EXPECT_EQ(cache.Entries.size(), 2u);
}

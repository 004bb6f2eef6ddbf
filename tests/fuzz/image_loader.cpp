// Arbitrary bytes through every image reader, and a successful decode on through
// mip generation, which walks every texel the reader produced.
#include "platform/image/DirectXTex.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kMipBudgetBytes = 1u << 20; // keeps each run fast

void MipsOf(const DirectX::ScratchImage& image)
{
    if (image.GetPixelsSize() > kMipBudgetBytes)
        return;
    DirectX::ScratchImage chain;
    DirectX::GenerateMipMaps(image.GetImages(), image.GetImageCount(), image.GetMetadata(),
                             DirectX::TEX_FILTER_DEFAULT, 0, chain);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DirectX::TexMetadata metadata;
    DirectX::ScratchImage image;
    if (SUCCEEDED(DirectX::LoadFromWICMemory(data, size, DirectX::WIC_FLAGS_ALL_FRAMES, &metadata, image)))
        MipsOf(image);
    if (SUCCEEDED(DirectX::LoadFromDDSMemory(data, size, DirectX::DDS_FLAGS_NONE, &metadata, image)))
        MipsOf(image);
    if (SUCCEEDED(DirectX::LoadFromTGAMemory(data, size, &metadata, image)))
        MipsOf(image);
    if (SUCCEEDED(DirectX::LoadFromHDRMemory(data, size, &metadata, image)))
        MipsOf(image);
    return 0;
}

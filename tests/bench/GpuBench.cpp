// The per-call cost of the two things the sprite pass does for every sprite: a
// pooled DrawVertices of a 4-vertex quad and a ZuConstantBuffer::Write. Neither
// may allocate: the "allocations" counter (C++ allocations per call, made by our
// code; the GL driver's own are not counted) must stay 0.
#include "framework/ZuBuffer.h"
#include "framework/ZuDirect3D.h"
#include "tests/support/GpuTestSupport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
} // namespace

// Counting allocator for this benchmark program. GCC cannot see that the deletes
// below pair with this new, hence the silenced warning.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int kWidth = 1280; // pixels, the game's client area
constexpr int kHeight = 720;

void ReportAllocations(benchmark::State& state, std::uint64_t before)
{
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(g_allocations - before),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_PooledSpriteQuadDraw(benchmark::State& state)
{
    GpuSession gpu(kWidth, kHeight);
    TexturePipeline pipeline;
    if (!gpu.Started() || !pipeline.Valid()) {
        state.SkipWithError("no GPU session");
        return;
    }
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    pipeline.Bind();
    d3d.DeviceContext->PSSetShaderResources(0, 1, &d3d.WhiteTexture->SRV);
    // A 32 by 32 pixel sprite in clip space, 20-byte vertices as the sprite shader's.
    const float w = 32.0f / kWidth;
    const float h = 32.0f / kHeight;
    const TexturedVertex quad[4] = {{-w, -h, 0, 0, 1}, {-w, h, 0, 0, 0}, {w, -h, 0, 1, 1}, {w, h, 0, 1, 0}};
    static_assert(sizeof quad == 80);
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, sizeof(TexturedVertex)); // first-use linking
    const std::uint64_t before = g_allocations;
    for (auto _ : state)
        d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, sizeof(TexturedVertex));
    ReportAllocations(state, before);
    ReadBackBuffer(); // waits for the queued draws
}
BENCHMARK(BM_PooledSpriteQuadDraw);

// The sprite block: a transform and a colour, 80 bytes.
struct SpriteBlock {
    float Transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float Color[4] = {1, 1, 1, 1};
};

void BM_ConstantBufferWrite(benchmark::State& state)
{
    GpuSession gpu(kWidth, kHeight);
    if (!gpu.Started()) {
        state.SkipWithError("no GPU session");
        return;
    }
    ZuConstantBuffer<SpriteBlock> block;
    block.Create();
    float alpha = 0.0f;
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        block.GetData().Color[3] = alpha; // every sprite with a new colour uploads
        block.Write();
        alpha += 1.0f / 256.0f;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ConstantBufferWrite);

} // namespace

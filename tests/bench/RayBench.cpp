// The game's hottest loop: every ray test walks every triangle of every meshed
// node. Reports the cost per triangle tested.
#include "game/RayTests.h"

#include "framework/ZuMesh.h"
#include "framework/ZuModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

constexpr int kCellsX = 50;
constexpr int kCellsZ = 100;
constexpr int kTriangles = kCellsX * kCellsZ * 2; // 10,000
constexpr float kCellSize = 2.0f;                  // world units

// A rolling ground of 10,000 triangles in one node, placed the way the field's
// pieces are: a node transform under an owner world matrix.
ZuModel MakeGround()
{
    auto mesh = std::make_shared<ZuMesh>();
    for (int z = 0; z <= kCellsZ; ++z)
        for (int x = 0; x <= kCellsX; ++x)
            mesh->Positions.emplace_back(x * kCellSize, std::sin(x * 0.3f) + std::cos(z * 0.2f), z * kCellSize);
    const auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kCellsX + 1) + x); };
    for (int z = 0; z < kCellsZ; ++z)
        for (int x = 0; x < kCellsX; ++x) {
            mesh->Faces.push_back({{at(x, z), at(x, z + 1), at(x + 1, z + 1)}});
            mesh->Faces.push_back({{at(x, z), at(x + 1, z + 1), at(x + 1, z)}});
        }
    ZuModelNode node;
    node.Transform = Matrix::CreateTranslation(-50.0f, 0.0f, -100.0f);
    node.Mesh = mesh;
    ZuModel model;
    model.Nodes.push_back(node);
    return model;
}

// Time per triangle, from the triangles walked in each iteration.
benchmark::Counter PerTriangle()
{
    return benchmark::Counter(kTriangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Downward floor rays from points spread over the ground: each hits one triangle
// and walks all of them.
void BM_RayToModelFloor(benchmark::State& state)
{
    const ZuModel ground = MakeGround();
    const Matrix owner = Matrix::CreateTranslation(3.0f, -1.0f, 7.0f);
    const Vector3 down(0.0f, -1.0f, 0.0f);
    std::vector<Vector3> origins;
    for (int i = 0; i < 64; ++i)
        origins.emplace_back(-40.0f + (i % 8) * 11.0f, 5.0f, -90.0f + (i / 8) * 23.0f);
    std::size_t next = 0;
    for (auto _ : state) {
        float distance = 0.0f;
        Vector3 normal;
        const bool hit = RayToModel(&ground, &owner, &origins[next], &down, &distance, &normal);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(distance);
        next = (next + 1) % origins.size();
    }
    state.counters["per_triangle"] = PerTriangle();
}
BENCHMARK(BM_RayToModelFloor);

// Wall rays along the ground through RayMeshPushOut, the way the walkers test
// ahead of them.
void BM_RayMeshPushOutWall(benchmark::State& state)
{
    const ZuModel ground = MakeGround();
    const Matrix owner = Matrix::CreateTranslation(3.0f, -1.0f, 7.0f);
    const Vector3 origin(0.0f, 0.5f, 0.0f);
    std::vector<Vector3> directions;
    for (int i = 0; i < 64; ++i)
        directions.emplace_back(std::sin(i * 0.1f), 0.0f, std::cos(i * 0.1f));
    const float limit = 1.8f;
    std::size_t next = 0;
    for (auto _ : state) {
        float distance = 0.0f;
        Vector3 push;
        const bool hit = RayMeshPushOut(&ground, owner, &origin, &directions[next], &distance, &push, &limit);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(push);
        next = (next + 1) % directions.size();
    }
    state.counters["per_triangle"] = PerTriangle();
}
BENCHMARK(BM_RayMeshPushOutWall);

} // namespace

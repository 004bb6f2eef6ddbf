// Cost of the math on the game's hot path: every ray test walks every triangle
// of a model through the ray-triangle test, after one inverse per node, and
// every placed object multiplies matrices each frame.
#include "platform/math/SimpleMath.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace DirectX;
using namespace DirectX::SimpleMath;

namespace {

struct Triangle {
    Vector3 v0, v1, v2;
};

// A bumpy n × n grid of quads (2 n² triangles), like a ground model.
std::vector<Triangle> GroundGrid(int n)
{
    std::vector<Triangle> triangles;
    triangles.reserve(static_cast<std::size_t>(2 * n * n));
    const auto height = [](int x, int z) { return 0.1f * static_cast<float>((x * 7 + z * 13) % 5); };
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const Vector3 a(float(x), height(x, z), float(z));
            const Vector3 b(float(x + 1), height(x + 1, z), float(z));
            const Vector3 c(float(x), height(x, z + 1), float(z + 1));
            const Vector3 d(float(x + 1), height(x + 1, z + 1), float(z + 1));
            triangles.push_back({a, c, b});
            triangles.push_back({b, c, d});
        }
    }
    return triangles;
}

// One ray against every triangle of the model, keeping the nearest hit.
void BM_TriangleIntersectsWholeModel(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<Triangle> triangles = GroundGrid(n);
    const Vector3 origin(n * 0.5f + 0.3f, 5.0f, n * 0.5f + 0.2f);
    const Vector3 down(0, -1, 0);
    for (auto _ : state) {
        float best = 3.4028235e38f;
        for (const Triangle& t : triangles) {
            float distance;
            if (TriangleTests::Intersects(origin, down, t.v0, t.v1, t.v2, distance) && distance < best)
                best = distance;
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(triangles.size()));
}
BENCHMARK(BM_TriangleIntersectsWholeModel)->Arg(16)->Arg(64);

// A ray that passes every early test: the full cost of one hit.
void BM_TriangleIntersectsHit(benchmark::State& state)
{
    Vector3 origin(0.25f, 2.0f, 0.25f);
    const Vector3 down(0, -1, 0), v0(0, 0, 0), v1(0, 0, 1), v2(1, 0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(origin);
        float distance;
        benchmark::DoNotOptimize(TriangleTests::Intersects(origin, down, v0, v1, v2, distance));
        benchmark::DoNotOptimize(distance);
    }
}
BENCHMARK(BM_TriangleIntersectsHit);

void BM_MatrixProduct(benchmark::State& state)
{
    Matrix a = Matrix::CreateScale(1.5f) * Matrix::CreateRotationY(0.7f) * Matrix::CreateTranslation(3, 4, 5);
    Matrix b = Matrix::CreateRotationX(-0.2f) * Matrix::CreateTranslation(-1, 2, 0.5f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Matrix product = a * b;
        benchmark::DoNotOptimize(product);
    }
}
BENCHMARK(BM_MatrixProduct);

void BM_MatrixInverse(benchmark::State& state)
{
    Matrix pose = Matrix::CreateScale(30.0f) * Matrix::CreateRotationY(0.7f) * Matrix::CreateTranslation(3, 4, 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pose);
        Matrix inverse = pose.Invert();
        benchmark::DoNotOptimize(inverse);
    }
}
BENCHMARK(BM_MatrixInverse);

} // namespace

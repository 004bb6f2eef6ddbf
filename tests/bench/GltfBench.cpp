// Loading a large glTF model: ZuLoadGLTFModel (parse plus conversion into the
// framework's records) against tinygltf's parse of the same file alone, for the
// three ways a file can carry its buffer. The model is a 225 x 225 quad grid
// (101,250 triangles, 51,076 vertices with normals and texture coordinates),
// written at start into a scratch folder.
#include "framework/ZuGLTFModel.h"

#include "tests/support/GltfTestFiles.h"

#include <benchmark/benchmark.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kQuadsPerSide = 225;

struct BenchFiles {
    std::filesystem::path Folder;
    std::string Embedded;  // .gltf, buffer as a data URI
    std::string Separate;  // .gltf beside a .bin
    std::string Binary;    // .glb

    BenchFiles()
    {
        Folder = std::filesystem::temp_directory_path() / ("voyara_gltf_bench." + std::to_string(getpid()));
        std::filesystem::create_directories(Folder);
        Embedded = (Folder / "grid.gltf").string();
        Separate = (Folder / "grid-separate.gltf").string();
        Binary = (Folder / "grid.glb").string();

        const int side = kQuadsPerSide + 1;
        std::vector<float> positions, normals, uvs;
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                positions.insert(positions.end(), {float(x), 0.1f * float((x * z) % 7), float(z)});
                normals.insert(normals.end(), {0.0f, 1.0f, 0.0f});
                uvs.insert(uvs.end(), {float(x) / kQuadsPerSide, float(z) / kQuadsPerSide});
            }
        }
        std::vector<std::uint32_t> indices;
        for (int z = 0; z < kQuadsPerSide; ++z) {
            for (int x = 0; x < kQuadsPerSide; ++x) {
                const std::uint32_t a = z * side + x, b = a + 1, c = a + side, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
        gltftest::GltfBuilder builder;
        nlohmann::json primitive = {{"attributes",
                                     {{"POSITION", builder.AddFloats(positions, "VEC3")},
                                      {"NORMAL", builder.AddFloats(normals, "VEC3")},
                                      {"TEXCOORD_0", builder.AddFloats(uvs, "VEC2")}}},
                                    {"indices", builder.AddIndices(indices)}};
        builder.AddMaterial({{"name", "ground"}});
        builder.AddScene({builder.AddNode({{"mesh", builder.AddMesh({primitive})}})});
        builder.WriteGltf(Embedded);
        builder.WriteGltfWithBin(Separate, "grid-separate.bin");
        builder.WriteGlb(Binary);
    }

    ~BenchFiles() { std::filesystem::remove_all(Folder); }
};

const BenchFiles& Files()
{
    static const BenchFiles files;
    return files;
}

const std::string& PathOf(int form)
{
    const BenchFiles& files = Files();
    return form == 0 ? files.Embedded : form == 1 ? files.Separate : files.Binary;
}

// The loader's progress lines would flood the report: standard output goes to
// /dev/null while a benchmark runs.
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        Saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(Saved, 1);
        close(Saved);
    }

private:
    int Saved;
};

bool Parse(const std::string& path, bool binary)
{
    tinygltf::TinyGLTF parser;
    tinygltf::Model model;
    std::string err, warn;
    return binary ? parser.LoadBinaryFromFile(&model, &err, &warn, path)
                  : parser.LoadASCIIFromFile(&model, &err, &warn, path);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Each iteration parses the file alone and then loads it, so that both see the
// same state of the machine; the reported time is the load's. Counters: the
// median parse and load in milliseconds, and what the conversion adds to the
// parse (load / parse - 1).
void BM_ZuLoadGLTFModelAgainstParse(benchmark::State& state)
{
    static const char* const forms[] = {"data URI", ".gltf + .bin", ".glb"};
    const std::string& path = PathOf(static_cast<int>(state.range(0)));
    const bool binary = state.range(0) == 2;
    std::vector<double> parses, loads;
    std::size_t triangles = 0;
    {
        QuietStdout quiet;
        for (auto _ : state) {
            using Clock = std::chrono::steady_clock;
            const Clock::time_point start = Clock::now();
            const bool parsed = Parse(path, binary);
            const Clock::time_point parsedAt = Clock::now();
            const std::shared_ptr<ZuGLTFModel> model = ZuLoadGLTFModel(path);
            const Clock::time_point loadedAt = Clock::now();
            if (!parsed || !model) {
                state.SkipWithError("the file does not load");
                break;
            }
            triangles = model->Nodes[0]->Faces.size();
            parses.push_back(std::chrono::duration<double>(parsedAt - start).count());
            loads.push_back(std::chrono::duration<double>(loadedAt - parsedAt).count());
            state.SetIterationTime(loads.back());
        }
    }
    const double parse = Median(parses), load = Median(loads);
    state.counters["parse_ms"] = parse * 1e3;
    state.counters["load_ms"] = load * 1e3;
    state.counters["added"] = parse > 0.0 ? load / parse - 1.0 : 0.0;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetLabel(forms[state.range(0)]);
}

BENCHMARK(BM_ZuLoadGLTFModelAgainstParse)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

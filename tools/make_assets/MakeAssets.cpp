// make_assets DATA_DIR FONT_FILE: writes the game's whole asset tree into
// DATA_DIR (the models, images and sounds the game loads by fixed paths), the
// same bytes on every run, and prints each model's triangle count, the file
// count, the tree's size and the time taken.
#include "tools/make_assets/GltfWriter.h"
#include "tools/make_assets/MakeAssets.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <map>

namespace {

std::map<std::string, std::size_t>& Triangles()
{
    static std::map<std::string, std::size_t> triangles;
    return triangles;
}

} // namespace

void SaveModel(const std::string& path, const AssetMesh& mesh)
{
    WriteGltf(path, mesh);
    Triangles()[path] = mesh.TriangleCount();
}

std::size_t SavedTriangles(const std::string& pathPart)
{
    std::size_t sum = 0;
    for (const auto& [path, count] : Triangles())
        if (path.find(pathPart) != std::string::npos)
            sum += count;
    return sum;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_assets DATA_DIR FONT_FILE\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string root = argv[1];
    try {
        // The musics take longest; they are written beside everything else.
        std::future<void> sounds = std::async(std::launch::async, [&] { WriteSounds(root); });
        WriteTitleImages(root, argv[2]);
        WriteEffectImages(root);
        WriteFieldModels(root);
        WritePropModels(root);
        WriteSceneryModels(root);
        WriteCharacterModels(root);
        sounds.get();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_assets: %s\n", e.what());
        return 1;
    }
    std::size_t files = 0, bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            ++files;
            bytes += entry.file_size();
        }
    }
    for (const auto& [path, count] : Triangles())
        std::printf("%7zu triangles  %s\n", count, path.c_str() + root.size() + 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu files, %.1f MB, in %.2f s\n", files, bytes / 1e6, seconds);
    return 0;
}

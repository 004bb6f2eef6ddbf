// Arbitrary bytes through the glTF loader, once as a text file and once as a
// binary one. The loader only takes paths, so each input is written to a
// private scratch folder first; images and buffers the input names resolve there.
// The folder goes when the process ends.
#include "framework/ZuGLTFModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string g_folder;

void Load(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    ZuLoadGLTFModel(path);
}

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/fuzz_gltf_loader.XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    g_folder = folder;
    // libFuzzer ends a bounded run, and each job of a forked one, with exit().
    if (std::atexit(RemoveFolder) != 0) std::abort();
    // The loader reports on standard output; libFuzzer's own lines go to stderr.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Load(g_folder + "/input.gltf", data, size);
    Load(g_folder + "/input.glb", data, size);
    return 0;
}

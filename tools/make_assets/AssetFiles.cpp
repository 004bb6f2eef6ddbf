/*
 * Puts finished bytes on disk through a temporary file beside the target, and cuts file names out
 * of paths by string search alone.
 */
#include "tools/make_assets/AssetFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path());
    // The process id keeps builds running side by side from sharing a temporary file.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        // The inner scope closes the stream, flushing it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, target);
}

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

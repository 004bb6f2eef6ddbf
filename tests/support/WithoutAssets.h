// For tests of what the game does when its asset files are missing: while one
// of these lives, the working directory is an empty scratch folder, so that no
// "Data/..." path finds the generated tree at the repository root.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class WithoutAssets {
public:
    WithoutAssets() : previous_(std::filesystem::current_path())
    {
        const char* scratch = std::getenv("VOYARA_TEST_TMP");
        const std::filesystem::path empty = std::filesystem::path(scratch ? scratch : "/tmp") /
                                            ("without-assets-" + std::to_string(getpid()));
        std::filesystem::create_directories(empty);
        std::filesystem::current_path(empty);
    }
    ~WithoutAssets() { std::filesystem::current_path(previous_); }
    WithoutAssets(const WithoutAssets&) = delete;
    WithoutAssets& operator=(const WithoutAssets&) = delete;

private:
    std::filesystem::path previous_;
};

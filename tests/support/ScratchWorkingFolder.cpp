/*
 * Moves the whole process into an emptied folder named after the running test, and back on
 * destruction; the files written there stay on disk.
 */
#include "tests/support/ScratchWorkingFolder.h"

#include "tests/support/GltfTestFiles.h"

#include <gtest/gtest.h>

ScratchWorkingFolder::ScratchWorkingFolder()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "/" + test->name() : "outside-a-test";
    folder_ = gltftest::TestPath("working/" + name + "/");
    // Files from an earlier run would otherwise still be found.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
}

ScratchWorkingFolder::~ScratchWorkingFolder()
{
    std::filesystem::current_path(previous_);
}

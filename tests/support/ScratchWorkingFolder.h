// Runs a test from a fresh, empty folder of its own, for tests that write the
// asset files the game then finds (a Data/ of their own): no other test's files
// are there, and the test's are not left for others. The working folder is
// restored when the object goes. A test that only needs no assets at all takes
// WithoutAssets.
//
//   ScratchWorkingFolder folder;   // first, before anything loads a file
//   ... the test writes its files under Data/ ...
//   ScriptedPlay play;
#pragma once

#include <filesystem>

class ScratchWorkingFolder {
public:
    // working/<suite>/<test>/ under the tests' scratch folder, named after the running test.
    ScratchWorkingFolder();
    ~ScratchWorkingFolder();
    ScratchWorkingFolder(const ScratchWorkingFolder&) = delete;
    ScratchWorkingFolder& operator=(const ScratchWorkingFolder&) = delete;

    const std::filesystem::path& Path() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

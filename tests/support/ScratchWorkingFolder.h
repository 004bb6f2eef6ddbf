// Runs a test from a fresh, empty folder of its own, so the game finds only the
// files the test writes there: no Data/ at all unless the test makes it. Its
// models are then empty and draw nothing, which keeps frames quick and the
// test's pictures free of the generated assets. The working folder is restored
// when the object goes.
//
//   ScratchWorkingFolder folder;   // first, before anything loads a file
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

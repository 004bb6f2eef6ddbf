// Test helpers over the platform's seams.
#pragma once

#include "platform/os/Win32.h"

// Held by a test (or its fixture) that uses the seams: when it goes, input comes
// from the devices again, the clock runs, boxes show, windows can be made, and the
// window frame is the system's, so the next test in the same program starts clean.
struct PlatformSeamsGuard {
    PlatformSeamsGuard() = default;
    PlatformSeamsGuard(const PlatformSeamsGuard&) = delete;
    PlatformSeamsGuard& operator=(const PlatformSeamsGuard&) = delete;
    ~PlatformSeamsGuard()
    {
        EndInputScriptForTest();
        ResumeTimeForTest();
        CaptureMessageBoxesForTest(false);
        FailWindowCreationForTest(false);
        UseSystemWindowFrameForTest();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        } // a quit message or input left over from the test
    }
};

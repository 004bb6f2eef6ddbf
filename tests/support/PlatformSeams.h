// Test helpers over the platform's seams.
#pragma once

#include "platform/os/Win32.h"

// Drops what is left in the message queue: a quit message (a destroyed game
// window posts one) or input left over from an earlier test.
inline void DrainMessagesForTest()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Held by a test (or its fixture) that uses the seams: it starts with an empty
// message queue, and when it goes, input comes from the devices again, the clock
// runs, boxes show, windows can be made, and the window frame is the system's, so
// the next test in the same program starts clean.
struct PlatformSeamsGuard {
    PlatformSeamsGuard() { DrainMessagesForTest(); }
    PlatformSeamsGuard(const PlatformSeamsGuard&) = delete;
    PlatformSeamsGuard& operator=(const PlatformSeamsGuard&) = delete;
    ~PlatformSeamsGuard()
    {
        EndInputScriptForTest();
        ResumeTimeForTest();
        CaptureMessageBoxesForTest(false);
        FailWindowCreationForTest(false);
        UseSystemWindowFrameForTest();
        DrainMessagesForTest();
    }
};

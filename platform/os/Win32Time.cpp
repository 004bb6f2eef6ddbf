// The millisecond clock and Sleep, with a stopped clock for tests.
#include "platform/os/Win32.h"

#include <cerrno>
#include <ctime>

namespace {

// While set, timeGetTime and Sleep work on g_frozenNowMs alone and leave the system clock
// untouched.
bool g_frozen = false;
DWORD g_frozenNowMs = 0;
std::vector<DWORD> g_sleeps;

} // namespace

DWORD timeGetTime()
{
    if (g_frozen)
        return g_frozenNowMs;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms); // keeps the low 32 bits: wraps like the Windows counter
}

UINT timeBeginPeriod(UINT)
{
    return 0; // TIMERR_NOERROR
}

void Sleep(DWORD milliseconds)
{
    if (g_frozen) {
        // The request is recorded and the stopped clock moves on by it, so a loop that sleeps
        // until a deadline still ends: stopped at 1000, Sleep(16) makes timeGetTime return 1016.
        g_sleeps.push_back(milliseconds);
        g_frozenNowMs += milliseconds;
        return;
    }
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal can end nanosleep early; it then leaves the remaining time in left, so the next
    // round sleeps only the rest.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void FreezeTimeForTest(DWORD nowMs)
{
    g_frozen = true;
    g_frozenNowMs = nowMs;
    g_sleeps.clear();
}

void AdvanceTimeForTest(DWORD milliseconds)
{
    g_frozenNowMs += milliseconds;
}

std::vector<DWORD> TakeSleepsForTest()
{
    std::vector<DWORD> sleeps;
    sleeps.swap(g_sleeps);
    return sleeps;
}

void ResumeTimeForTest()
{
    g_frozen = false;
    g_sleeps.clear();
}

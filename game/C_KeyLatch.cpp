/*
 * Polls keys on demand and uses caller-supplied latches to report a held key once.
 */
#include "game/C_KeyLatch.h"

#include "platform/os/Win32.h"

namespace {

constexpr SHORT kHeldBit = static_cast<SHORT>(0x8000); // bit 15: down at the moment of the call

} // namespace

C_KeyLatch& C_KeyLatch::GetInstance()
{
    static C_KeyLatch instance;
    return instance;
}

bool C_KeyLatch::IsHeld(int virtualKey)
{
    // SHORT is signed, so a held key masks to a negative value; compare with zero, not for
    // greater.
    return (GetAsyncKeyState(virtualKey) & kHeldBit) != 0;
}

bool C_KeyLatch::TakePress(bool& latch, int virtualKey)
{
    if (!IsHeld(virtualKey)) {
        latch = false;
        return false;
    }
    if (latch)
        return false;
    latch = true;
    return true;
}

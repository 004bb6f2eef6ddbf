/*
 * Draws take queued test values first and step the shared state only when none are left.
 */
#include "platform/os/CRuntime.h"

#include <deque>

namespace crt {
namespace {

std::uint32_t g_state = 1; // the C runtime's state before any srand
std::deque<int> g_fed;

} // namespace

int rand()
{
    if (!g_fed.empty()) {
        const int value = g_fed.front();
        g_fed.pop_front();
        return value;
    }
    g_state = g_state * 214013u + 2531011u;
    // From state 1 the step gives 2745024, and shifted right by 16 that is 41.
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void srand(std::uint32_t seed)
{
    g_state = seed;
    g_fed.clear();
}

void FeedRandForTest(std::initializer_list<int> values)
{
    g_fed.insert(g_fed.end(), values.begin(), values.end());
}

} // namespace crt

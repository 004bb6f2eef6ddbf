/*
 * Pins the exact draws of crt::rand for known seeds, their range, and how values queued by
 * FeedRandForTest come ahead of the generator's own.
 */
#include "platform/os/CRuntime.h"

#include <gtest/gtest.h>

// The first values of the generator after srand(1) and srand(0), as the game's
// original runtime produced them.
TEST(CRuntimeRand, KnownSequences)
{
    crt::srand(1);
    const int afterOne[] = {41, 18467, 6334, 26500, 19169};
    for (int expected : afterOne)
        EXPECT_EQ(crt::rand(), expected);

    crt::srand(0);
    const int afterZero[] = {38, 7719, 21238, 2437, 8855};
    for (int expected : afterZero)
        EXPECT_EQ(crt::rand(), expected);
}

TEST(CRuntimeRand, StaysInRangeAcrossManyDraws)
{
    crt::srand(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        const int r = crt::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, crt::RAND_MAX_VALUE);
    }
}

TEST(CRuntimeRand, FedValuesComeFirstThenTheGeneratorResumes)
{
    crt::srand(1);
    crt::FeedRandForTest({7, 32767});
    // Fed values replace draws without advancing the generator: after 7 and 32767 comes 41, which
    // is still the first value of seed 1.
    EXPECT_EQ(crt::rand(), 7);
    EXPECT_EQ(crt::rand(), 32767);
    EXPECT_EQ(crt::rand(), 41);
}

// The main of every test program: a programmer error hits the project assert fatally here,
// whatever the build type, so a test cannot pass by going through a release build's recovery.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

int main(int argc, char** argv) {
    engine::SetAssertsFatal(true);
    // A death test runs its statement in a fresh run of the program rather than in a fork of
    // one that may already hold threads (audio, the HTTP client).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

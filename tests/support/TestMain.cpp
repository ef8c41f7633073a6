#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Keep test output readable: only warnings and errors reach the console.
    platform::Log::SetConsoleLevel(platform::Log::Level::Warning);
    return RUN_ALL_TESTS();
}

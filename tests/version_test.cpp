#include <gtest/gtest.h>
#include <tris/version.h>

#include <string>

// The version header tells a caller the version of the build it came with.
TEST(Version, TheHeaderGivesTheBuildsVersion) {
  EXPECT_STREQ(TRIS_VERSION_STRING, TRIS_BUILD_VERSION);
  EXPECT_EQ(std::to_string(TRIS_VERSION_MAJOR) + "." + std::to_string(TRIS_VERSION_MINOR) + "." +
                std::to_string(TRIS_VERSION_PATCH),
            TRIS_BUILD_VERSION);
}

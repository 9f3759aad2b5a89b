#include "hostsfile/protection.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace vantrel {
namespace {

// Counts attribute writes, to show that an unchanged set is written anyway.
class CountingFileSystem : public testing::FakeFileSystem {
 public:
  int writes = 0;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    ++writes;
    return FakeFileSystem::SetAttributes(path, attributes);
  }
};

TEST(SetReadOnlyFlag, ChangesOnlyTheReadOnlyBitAndAlwaysWrites) {
  const struct {
    std::uint32_t before;
    bool protect;
    std::uint32_t after;
  } cases[] = {
      {0x26, true, 0x27},   // hidden, system and archive stay
      {0x27, false, 0x26},
      {0x21, true, 0x21},   // already protected: written all the same
      {0x00, false, 0x00},
      {0x10, true, 0x11},   // a folder too
  };
  for (const auto& c : cases) {
    CountingFileSystem files;
    files.files["C:\\hosts"] = testing::FakeFile{"x", c.before};
    EXPECT_TRUE(SetReadOnlyFlag(files, "C:\\hosts", c.protect)) << c.before;
    EXPECT_EQ(files.files["C:\\hosts"].attributes, c.after) << c.before;
    EXPECT_EQ(files.writes, 1) << c.before;
  }
}

TEST(SetReadOnlyFlag, FailsWhenTheAttributesCannotBeReadOrWritten) {
  CountingFileSystem files;
  EXPECT_FALSE(SetReadOnlyFlag(files, "C:\\missing", true));
  EXPECT_EQ(files.writes, 0);

  files.files["C:\\hosts"] = testing::FakeFile{"x", 0x20};
  files.failSetAttributes = true;
  EXPECT_FALSE(SetReadOnlyFlag(files, "C:\\hosts", true));
  EXPECT_EQ(files.files["C:\\hosts"].attributes, 0x20u);
}

}  // namespace
}  // namespace vantrel

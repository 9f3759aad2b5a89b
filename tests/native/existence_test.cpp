/*
 * Checks that PathExists, asked through a fake file system, counts a path only when its attributes
 * can be read and lack the folder bit, whatever other bits are set.
 */
#include "hostsfile/existence.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace vantrel {
namespace {

TEST(PathExists, OnlyReadableAttributesWithoutTheFolderBitCount) {
  testing::FakeFileSystem files;
  files.files["C:\\f"] = testing::FakeFile{"", 0x20};
  files.files["C:\\ro"] = testing::FakeFile{"", 0x27};  // read-only, hidden, system
  files.files["C:\\plain"] = testing::FakeFile{"", 0};
  files.AddFolder("C:\\dir");
  // The folder bit together with read-only still makes this a folder, so it does not count.
  files.files["C:\\rodir"] = testing::FakeFile{"", 0x11};
  EXPECT_TRUE(PathExists(files, "C:\\f"));
  EXPECT_TRUE(PathExists(files, "C:\\ro"));
  EXPECT_TRUE(PathExists(files, "C:\\plain"));
  EXPECT_FALSE(PathExists(files, "C:\\dir"));
  EXPECT_FALSE(PathExists(files, "C:\\rodir"));
  EXPECT_FALSE(PathExists(files, "C:\\missing"));
}

}  // namespace
}  // namespace vantrel

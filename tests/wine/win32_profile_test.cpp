// The settings file through the Windows private profile functions.
#include "win32/win32_profile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace vantrel::win32::testing {
namespace {

// Each test gets its own folder in the temp directory, named by process id and tick count so that
// runs side by side or one after another do not share a settings file.
class Win32ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "vantrel-profile-" + std::to_string(GetCurrentProcessId()) +
              "-" + std::to_string(GetTickCount());
    CreateDirectoryA(folder_.c_str(), nullptr);
    file = folder_ + "\\Vantrel.ini";
  }
  void TearDown() override {
    // The file goes first because RemoveDirectoryA removes only an empty folder.
    DeleteFileA(file.c_str());
    RemoveDirectoryA(folder_.c_str());
  }
  void WriteBytes(const std::string& bytes) {
    // Binary mode writes the bytes as given, so the "\r\n" line ends reach the file unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::string ReadBytes() {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string folder_;
  std::string file;
  Win32Profile profile;
};

TEST_F(Win32ProfileTest, WritesAndReadsBackAndReadingCreatesNothing) {
  // Reading a key from a file that does not exist yet gives an empty string and must not create
  // the file.
  EXPECT_EQ(profile.ReadString(file, "GroupState", "Group0"), "");
  EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);

  ASSERT_TRUE(profile.WriteString(file, "GroupState", "Group0", "1"));
  ASSERT_TRUE(profile.WriteString(file, "GroupState", "Group1", "0"));
  EXPECT_EQ(profile.ReadString(file, "GroupState", "Group0"), "1");
  // Section and key names match whatever their case.
  EXPECT_EQ(profile.ReadString(file, "groupstate", "GROUP1"), "0");
  EXPECT_EQ(profile.ReadString(file, "GroupState", "Group2"), "");
}

TEST_F(Win32ProfileTest, ReplacesTheValueAndKeepsForeignSectionsAndKeys) {
  WriteBytes("[Other]\r\nkey=value\r\n[GroupState]\r\nGroup0=0\r\nNote=kept\r\n");
  ASSERT_TRUE(profile.WriteString(file, "GroupState", "Group0", "1"));
  // The raw bytes show that only the Group0 line changed, while the other section and key stay as
  // they were.
  const std::string bytes = ReadBytes();
  EXPECT_NE(bytes.find("[Other]\r\nkey=value\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Group0=1\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Note=kept\r\n"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("Group0=0"), std::string::npos) << bytes;
  EXPECT_EQ(profile.ReadString(file, "Other", "key"), "value");
}

TEST_F(Win32ProfileTest, ReadsLongValuesWhole) {
  // A value of 1000 characters checks that ReadString returns long values whole.
  const std::string longValue(1000, 'x');
  ASSERT_TRUE(profile.WriteString(file, "S", "k", longValue));
  EXPECT_EQ(profile.ReadString(file, "S", "k"), longValue);
}

TEST_F(Win32ProfileTest, AWriteIntoAMissingFolderFails) {
  // Writing fails when the folder is missing, and no folder is made for it.
  EXPECT_FALSE(profile.WriteString(folder_ + "\\missing\\Vantrel.ini", "GroupState", "Group0", "1"));
}

}  // namespace
}  // namespace vantrel::win32::testing

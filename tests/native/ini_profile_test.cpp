/*
 * Tests IniProfile, which reads and writes single keys in a text file of bracketed sections and
 * key=value lines. Each test gets a fresh temporary folder and the path editor.ini inside it, and
 * no file exists there until a test writes one. The reading tests show that section and key names
 * match regardless of letter case, that blanks are trimmed, that single quotes are stripped and
 * that anything missing reads as "". The writing tests show that lines come back ending in CRLF,
 * that other lines are kept, and that a failed write returns false.
 */
#include "posix/ini_profile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing::TempFolder;

class IniProfileTest : public ::testing::Test {
 protected:
  // The folder member is declared before file, so it is constructed first; file's initializer
  // calls folder.File and depends on that order.
  TempFolder folder;
  std::string file = folder.File("editor.ini");
  IniProfile profile;
};

TEST_F(IniProfileTest, ReadsKeysOfTheirOwnSectionIgnoringCase) {
  // The comment line would match Group0 if it were read as a key. The [Other] section holds the
  // same key name, so a value read from it would show that the search ignores which section the
  // key is in.
  TempFolder::Write(file,
                    "; Group0=9 in a comment\r\n"
                    "[Other]\r\n"
                    "Group0=other\r\n"
                    "[ groupSTATE ]\n"  // LF alone ends a line too
                    "  GROUP0 =  0x10  \r\n"
                    "Group1=\r\n"
                    "Group2='quoted'\r\n");
  // The blanks around the section name, the key and the value are all trimmed, and the value is
  // returned as text, so "0x10" is not turned into a number.
  EXPECT_EQ(profile.ReadString(file, "GroupState", "Group0"), "0x10");
  // An empty value and an absent key (Group3 below) both read as "", so ReadString alone cannot
  // tell them apart.
  EXPECT_EQ(profile.ReadString(file, "GroupState", "Group1"), "");
  EXPECT_EQ(profile.ReadString(file, "GroupState", "Group2"), "quoted");
  EXPECT_EQ(profile.ReadString(file, "other", "group0"), "other");
  EXPECT_EQ(profile.ReadString(file, "GroupState", "Group3"), "");
  EXPECT_EQ(profile.ReadString(file, "Missing", "Group0"), "");
}

TEST_F(IniProfileTest, ReadingAMissingFileGivesEmptyTextAndCreatesNothing) {
  EXPECT_EQ(profile.ReadString(file, "GroupState", "Group0"), "");
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(IniProfileTest, WritesInPlaceAndKeepsEveryOtherLine) {
  TempFolder::Write(file,
                    "; written by hand\r\n"
                    "[Other]\r\n"
                    "Group1=keep\r\n"
                    "\r\n"
                    "[groupstate]\r\n"
                    "group1 = 7\r\n"
                    "Extra=x\n"
                    "\r\n"
                    "[Tail]\r\n"
                    "k=v");
  // Group1 already exists as "group1 = 7" and is rewritten in place, keeping the file's own
  // spelling of the key. Group0 and Group2 are new and are placed after Extra=x, the section's
  // last key line, and before the blank line that comes before [Tail].
  ASSERT_TRUE(profile.WriteString(file, "GroupState", "Group1", "0"));
  ASSERT_TRUE(profile.WriteString(file, "GroupState", "Group0", "1"));
  ASSERT_TRUE(profile.WriteString(file, "GroupState", "Group2", "1"));
  // The LF-only line "Extra=x" and the unterminated last line "k=v" both come back ending in CRLF.
  EXPECT_EQ(TempFolder::Read(file),
            "; written by hand\r\n"
            "[Other]\r\n"
            "Group1=keep\r\n"
            "\r\n"
            "[groupstate]\r\n"
            "group1=0\r\n"
            "Extra=x\r\n"
            "Group0=1\r\n"
            "Group2=1\r\n"
            "\r\n"
            "[Tail]\r\n"
            "k=v\r\n");
}

TEST_F(IniProfileTest, AddsAMissingSectionAfterTheExistingOnes) {
  TempFolder::Write(file, "[Other]\r\na=b\r\n");
  ASSERT_TRUE(profile.WriteString(file, "GroupState", "Group0", "0"));
  // A missing section is added at the end of the file, after one blank line, and uses the section
  // and key spellings the caller passed.
  EXPECT_EQ(TempFolder::Read(file), "[Other]\r\na=b\r\n\r\n[GroupState]\r\nGroup0=0\r\n");
  EXPECT_EQ(profile.ReadString(file, "GroupState", "Group0"), "0");
}

TEST_F(IniProfileTest, ReportsAWriteThatCannotReachTheFile) {
  // Both a parent folder that does not exist and a path that names a folder make WriteString
  // return false.
  EXPECT_FALSE(profile.WriteString(folder.File("no-such-folder/editor.ini"), "S", "k", "v"));
  std::filesystem::create_directory(folder.File("a-folder.ini"));
  EXPECT_FALSE(profile.WriteString(folder.File("a-folder.ini"), "S", "k", "v"));
}

}  // namespace
}  // namespace vantrel

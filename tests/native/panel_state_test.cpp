/*
 * Covers three settings helpers. SettingsPathFor derives the settings file's path from the
 * executable's path. ParseSettingsInteger reads a setting as a 32-bit integer or rejects it.
 * GroupOpenFromValue decides whether a stored group flag leaves a group open.
 */
#include "app/panel_state.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(SettingsPath, ReplacesTheFileNamesExtensionWithIni) {
  struct Case {
    const char* executable;
    const char* settings;
  };
  for (const Case c : {
           Case{"C:\\Tools\\editor.exe", "C:\\Tools\\editor.ini"},
           Case{"C:\\Tools\\editor", "C:\\Tools\\editor.ini"},           // no extension
           Case{"C:\\My.Tools\\editor", "C:\\My.Tools\\editor.ini"},     // dot in the folder only
           Case{"C:\\My.Tools\\ed.it.exe", "C:\\My.Tools\\ed.it.ini"},   // last dot counts
           Case{"C:editor.exe", "C:editor.ini"},                         // drive without folder
           Case{"C:.x", "C:.ini"},                                       // dot right after ":"
           Case{"editor.", "editor.ini"},
       }) {
    // Only a dot after the last backslash or the drive colon starts an extension, so in "C:.x" all
    // of ".x" is replaced.
    EXPECT_EQ(SettingsPathFor(c.executable), c.settings) << c.executable;
  }
}

TEST(SettingsInteger, ReadsHexDecimalAndSignsWithin32Bits) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Decimal text must fit the int32 range. Hex takes a 0x, 0X or $ prefix and any value up to 32
  // bits, read back as signed: 0xFFFFFFFF is −1 and $80000000 is INT32_MIN. Surrounding spaces,
  // fractions and a sign before $ are rejected.
  for (const Case c : {
           Case{"1", 1}, Case{"-1", -1}, Case{"+7", 7}, Case{"0x10", 16}, Case{"0X1f", 31},
           Case{"$ff", 255}, Case{"2147483647", 2147483647},
           Case{"-2147483648", INT32_MIN}, Case{"0xFFFFFFFF", -1}, Case{"$80000000", INT32_MIN},
           // not integers
           Case{"2147483648", std::nullopt}, Case{"-2147483649", std::nullopt},
           Case{"99999999999999999999", std::nullopt}, Case{"0x100000000", std::nullopt},
           Case{"$1FFFFFFFF", std::nullopt}, Case{"0x", std::nullopt}, Case{"$", std::nullopt},
           Case{"-", std::nullopt}, Case{"0xg", std::nullopt}, Case{" 1", std::nullopt},
           Case{"1 ", std::nullopt}, Case{"1.0", std::nullopt}, Case{"-$1", std::nullopt},
       }) {
    EXPECT_EQ(ParseSettingsInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(GroupFlag, OnlyAnIntegerZeroCloses) {
  struct Case {
    const char* text;
    bool open;
  };
  for (const Case c : {
           Case{"1", true}, Case{"5", true}, Case{"-1", true}, Case{"0x10", true},
           Case{"0", false}, Case{"0x0", false}, Case{"-0", false}, Case{"$0", false},
           Case{"+0", false}, Case{"0X00000000", false}, Case{"00", false},
           Case{"true", true}, Case{"false", true}, Case{"yes", true}, Case{"", true},
           Case{"4294967296", true},   // overflow is not an integer, not 0
           Case{"0x100000000", true},  // would be 0 if cut to 32 bits
       }) {
    // Only text that parses as an integer equal to 0 closes a group. Empty text, words and
    // out-of-range numbers all leave it open.
    EXPECT_EQ(GroupOpenFromValue(c.text), c.open) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vantrel

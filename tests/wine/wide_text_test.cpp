// Conversions between the program's 8-bit texts and the W functions' UTF-16.
#include "win32/wide_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace vantrel::win32::testing {
namespace {

struct Utf8Case {
  std::string name;
  std::string utf8;
  std::wstring wide;
};

class Utf8RoundTrip : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8RoundTrip, ConvertsBothWays) {
  EXPECT_EQ(WideFromUtf8(GetParam().utf8), GetParam().wide);
  EXPECT_EQ(Utf8FromWide(GetParam().wide), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8RoundTrip,
    ::testing::Values(
        Utf8Case{"Empty", "", L""},
        Utf8Case{"AsciiPath", "C:\\Tools\\Vantrel.ini", L"C:\\Tools\\Vantrel.ini"},
        Utf8Case{"PolishAndJapanese", "Z:\\Vantrel \xC5\x81\xC3\xB3\x64\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC",
                 L"Z:\\Vantrel \u0141\u00F3d\u017A \u65E5\u672C"},
        // Outside the basic plane: four bytes, a surrogate pair.
        Utf8Case{"SurrogatePair", "\xF0\x9D\x84\x9E.txt", L"\U0001D11E.txt"},
        // A dialog filter is NUL-separated: nothing may stop at the first NUL.
        Utf8Case{"EmbeddedNuls", std::string("a\0*.txt\0\0", 9), std::wstring(L"a\0*.txt\0\0", 9)}),
    vantrel::testing::CaseName());

// Paths of ordinary length convert into the object's own buffer, longer ones
// on the heap: both give the same text, the last character included.
TEST(WidePath, ConvertsPathsShortAndLongAlike) {
  const std::string folder = "Z:\\Vantrel \xC5\x81\xC3\xB3\x64\xC5\xBA\\";
  for (const std::size_t length : {0u, 1u, 518u, 519u, 520u, 5000u}) {
    const std::string path = folder + std::string(length, 'x');
    EXPECT_EQ(std::wstring(WidePath(path).c_str()), WideFromUtf8(path)) << length;
  }
  EXPECT_EQ(std::wstring(WidePath("").c_str()), L"");
}

TEST(WideText, BytesThatAreNoUtf8BecomeReplacementCharacters) {
  EXPECT_EQ(WideFromUtf8("a\xFF" "b"), L"a\uFFFDb");
}

// The prefix runs with the Western European code page, as the measured fault did.
TEST(WideText, AnsiTextsGoThroughTheAnsiCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs code page 1252, not " << GetACP();
  EXPECT_EQ(WideFromAnsi("Hosts Files (*.txt)"), L"Hosts Files (*.txt)");
  EXPECT_EQ(WideFromAnsi("caf\xE9 \x80"), L"caf\u00E9 \u20AC");
  EXPECT_EQ(AnsiFromWide(L"caf\u00E9 \u20AC"), "caf\xE9 \x80");
  EXPECT_EQ(AnsiFromWide(L"\u65E5"), "?");  // not in the code page
}

}  // namespace
}  // namespace vantrel::win32::testing

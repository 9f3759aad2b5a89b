#include "entries/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vantrel {
namespace {

// Puts one byte at every position of a line long enough for several words,
// among fillers that sit next to the searched values, and compares with a
// byte-by-byte search.
TEST(ByteScan, FindsTheFirstMatchAtEveryPositionAndNoFalseOne) {
  const std::string fillers[] = {std::string(40, 'a'), std::string(40, '\x80'),
                                 std::string(40, '\xFF'), std::string(40, '\x0B'),
                                 std::string(40, '\x8A'), std::string(40, '\x01')};
  for (const std::string& filler : fillers) {
    for (const char needle : {'\r', '\n', '\0', ' ', '\t'}) {
      for (std::size_t at = 0; at <= filler.size(); ++at) {
        std::string line = filler;
        if (at < line.size()) line[at] = needle;
        const char* begin = line.data();
        const char* end = begin + line.size();
        const bool stops = needle == '\r' || needle == '\n' || needle == '\0';
        const std::size_t expected = at < line.size() ? at : line.size();
        EXPECT_EQ(byte_scan::FindLineStop(begin, end) - begin,
                  static_cast<std::ptrdiff_t>(stops ? expected : line.size()))
            << int(needle) << " at " << at;
        EXPECT_EQ(byte_scan::FindSeparator(begin, end) - begin,
                  static_cast<std::ptrdiff_t>(stops ? line.size() : expected))
            << int(needle) << " at " << at;
      }
    }
  }
}

TEST(ByteScan, TheFirstOfSeveralMatchesWins) {
  using namespace std::string_literals;
  const std::string line = "0123456789\nabc\r\0 def\tg"s;
  const char* end = line.data() + line.size();
  EXPECT_EQ(byte_scan::FindLineStop(line.data(), end) - line.data(), 10);
  EXPECT_EQ(byte_scan::FindLineStop(line.data() + 11, end) - line.data(), 14);
  EXPECT_EQ(byte_scan::FindSeparator(line.data(), end) - line.data(), 16);
  EXPECT_EQ(byte_scan::FindSeparator(line.data() + 17, end) - line.data(), 20);
}

// Long runs of the counted byte fill every lane to its limit; odd lengths
// and starts leave tails; neighbouring values must not count.
TEST(ByteScan, CountsEveryMatchingByte) {
  std::string text(10000, '\n');
  for (std::size_t i = 6000; i < text.size(); i += 3) text[i] = static_cast<char>("\x0B\x09\x8A"[i % 3]);
  for (const std::size_t begin : {0u, 1u, 15u, 17u}) {
    for (const std::size_t end : {begin, begin + 1, begin + 31, std::size_t{4080}, std::size_t{4097}, text.size()}) {
      const std::size_t expected = static_cast<std::size_t>(std::count(text.begin() + begin, text.begin() + end, '\n'));
      EXPECT_EQ(byte_scan::CountByte(text.data() + begin, text.data() + end, '\n'), expected) << begin << ".." << end;
    }
  }
  EXPECT_EQ(byte_scan::CountByte(text.data(), text.data() + text.size(), '\r'), 0u);
}

}  // namespace
}  // namespace vantrel

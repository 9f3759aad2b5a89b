#include "entries/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {
namespace {

// Every search, portable and (where the build has it) SSE2, with the bytes
// it stops at.
struct Finder {
  const char* name;
  const char* (*find)(const char*, const char*);
  std::string_view stops;
};

std::vector<Finder> Finders() {
  using namespace std::string_view_literals;
  std::vector<Finder> finders = {
      {"FindLineStop", byte_scan::FindLineStop, "\r\n\0"sv},
      {"FindWordStop", byte_scan::FindWordStop, " \t\r\n\0"sv},
  };
#if defined(__SSE2__)
  finders.insert(finders.end(), {
                                    {"sse2::FindLineStop", byte_scan::sse2::FindLineStop, "\r\n\0"sv},
                                    {"sse2::FindWordStop", byte_scan::sse2::FindWordStop, " \t\r\n\0"sv},
                                });
#endif
  return finders;
}

// Puts one byte at every position of a line long enough for several steps
// of either width and a tail, among fillers that sit next to the searched
// values, and compares with a byte-by-byte search.
TEST(ByteScan, FindsTheFirstMatchAtEveryPositionAndNoFalseOne) {
  const std::string fillers[] = {std::string(40, 'a'), std::string(40, '\x80'),
                                 std::string(40, '\xFF'), std::string(40, '\x0B'),
                                 std::string(40, '\x8A'), std::string(40, '\x01')};
  for (const Finder& finder : Finders()) {
    for (const std::string& filler : fillers) {
      for (const char needle : {'\r', '\n', '\0', ' ', '\t'}) {
        for (std::size_t at = 0; at <= filler.size(); ++at) {
          std::string line = filler;
          if (at < line.size()) line[at] = needle;
          const char* begin = line.data();
          const char* end = begin + line.size();
          const bool stops = finder.stops.find(needle) != std::string_view::npos;
          EXPECT_EQ(finder.find(begin, end) - begin,
                    static_cast<std::ptrdiff_t>(stops && at < line.size() ? at : line.size()))
              << finder.name << ": " << int(needle) << " at " << at;
        }
      }
    }
  }
}

TEST(ByteScan, TheFirstOfSeveralMatchesWins) {
  using namespace std::string_literals;
  const std::string line = "0123456789\nabc\r\0 def\tg"s;
  const char* end = line.data() + line.size();
  for (const Finder& finder : Finders()) {
    for (std::size_t from = 0; from <= line.size(); ++from) {
      std::size_t expected = from;
      while (expected < line.size() && finder.stops.find(line[expected]) == std::string_view::npos) ++expected;
      EXPECT_EQ(finder.find(line.data() + from, end) - line.data(), static_cast<std::ptrdiff_t>(expected))
          << finder.name << " from " << from;
    }
  }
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

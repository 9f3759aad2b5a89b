// The fast scans against the bytes hosts text gives a meaning to
// (entries/hosts_text_bytes.h): every scan, portable and (where the build
// has it) SSE2, over every byte value at every place, agrees with the sets.
// A byte added to a set is checked here without a change.
#include "entries/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "entries/hosts_line_scan.h"
#include "entries/hosts_text_bytes.h"

namespace vantrel {
namespace {

using hosts_text::kLineStops;
using hosts_text::kWordSeparators;
using hosts_text::kWordStops;

// Membership as plainly as it can be put: the expected answers.
template <const auto& Set>
bool InSet(char c) {
  return std::find(std::begin(Set), std::end(Set), c) != std::end(Set);
}

struct Finder {
  const char* name;
  const char* (*find)(const char*, const char*);
  bool (*stops)(char);
};

std::vector<Finder> Finders() {
  std::vector<Finder> finders = {
      {"FindFirstOf<kLineStops>", byte_scan::FindFirstOf<kLineStops>, InSet<kLineStops>},
      {"FindFirstOf<kWordStops>", byte_scan::FindFirstOf<kWordStops>, InSet<kWordStops>},
  };
#if defined(__SSE2__)
  finders.insert(finders.end(),
                 {
                     {"sse2::FindFirstOf<kLineStops>", byte_scan::sse2::FindFirstOf<kLineStops>, InSet<kLineStops>},
                     {"sse2::FindFirstOf<kWordStops>", byte_scan::sse2::FindFirstOf<kWordStops>, InSet<kWordStops>},
                 });
#endif
  return finders;
}

TEST(HostsTextBytes, ThePredicatesAreTheSets) {
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    EXPECT_EQ(hosts_text::IsWordSeparator(c), InSet<kWordSeparators>(c)) << value;
    EXPECT_EQ(hosts_text::IsLineStop(c), InSet<kLineStops>(c)) << value;
    EXPECT_EQ(hosts_text::IsWordStop(c), InSet<kWordSeparators>(c) || InSet<kLineStops>(c)) << value;
  }
}

// Every byte value at every place of a line long enough for several steps
// of either width and a tail, among fillers that sit next to the searched
// values (a word-at-a-time search can be fooled by its neighbours).
TEST(ByteScan, FindsTheFirstOfItsSetForEveryByteValueAtEveryPlace) {
  const char fillers[] = {'a', '\x80', '\xFF', '\x0B', '\x8A', '\x01', '\x1F', '!'};
  for (const Finder& finder : Finders()) {
    std::size_t wrong = 0;
    for (const char filler : fillers) {
      if (finder.stops(filler)) continue;
      for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at <= 40; ++at) {
          std::string line(40, filler);
          if (at < line.size()) line[at] = static_cast<char>(value);
          const char* begin = line.data();
          const std::size_t expected = finder.stops(static_cast<char>(value)) && at < line.size() ? at : line.size();
          if (static_cast<std::size_t>(finder.find(begin, begin + line.size()) - begin) != expected && ++wrong <= 5)
            ADD_FAILURE() << finder.name << ": byte " << value << " at " << at << " among " << int(filler);
        }
      }
    }
    EXPECT_EQ(wrong, 0u) << finder.name;
  }
}

TEST(ByteScan, TheFirstOfSeveralMatchesWins) {
  using namespace std::string_literals;
  const std::string line = "0123456789\nabc\r\0 def\tg"s;
  const char* end = line.data() + line.size();
  for (const Finder& finder : Finders()) {
    for (std::size_t from = 0; from <= line.size(); ++from) {
      std::size_t expected = from;
      while (expected < line.size() && !finder.stops(line[expected])) ++expected;
      EXPECT_EQ(finder.find(line.data() + from, end) - line.data(), static_cast<std::ptrdiff_t>(expected))
          << finder.name << " from " << from;
    }
  }
}

// The line scans the reader is made with: each of their three searches,
// every byte value at every place of a line that reaches past the 64 bytes
// the SSE2 scan sorts at once, and of a short line at the end of the text
// (which that scan sorts from a padded copy).
template <class Scan>
class LineScanBytes : public ::testing::Test {};
#if defined(__SSE2__)
using LineScans = ::testing::Types<PortableLineScan, Sse2LineScan>;
#else
using LineScans = ::testing::Types<PortableLineScan>;
#endif
TYPED_TEST_SUITE(LineScanBytes, LineScans);

TYPED_TEST(LineScanBytes, AgreeWithTheSetsForEveryByteValueAtEveryPlace) {
  struct Shape {
    std::size_t line;
    std::size_t after;  // bytes of text after the line
  };
  const char word = 'w';
  const char separator = kWordSeparators[0];
  ASSERT_FALSE(InSet<kWordStops>(word));
  std::size_t wrong = 0;
  const auto check = [&wrong](const char* what, int value, std::size_t at, std::size_t from, std::size_t got,
                              std::size_t expected) {
    if (got != expected && ++wrong <= 5)
      ADD_FAILURE() << what << ": byte " << value << " at " << at << ", from " << from << ": " << got
                    << " instead of " << expected;
  };
  for (const Shape shape : {Shape{100, 80}, Shape{40, 0}}) {
    for (int value = 0; value < 256; ++value) {
      const char c = static_cast<char>(value);
      for (std::size_t at = 0; at < shape.line; ++at) {
        for (const std::size_t from : {std::size_t{0}, std::size_t{9}}) {
          if (from > at) continue;
          // A word (or a run of separators) with the byte in it, then more
          // text that stops nothing.
          std::string words(shape.line + shape.after, word);
          std::string blanks(shape.line, separator);
          blanks.append(shape.after, word);
          words[at] = c;
          blanks[at] = c;
          const char* w = words.data();
          const char* b = blanks.data();
          const std::size_t end = shape.line;  // the scan may see the text only up to the line's end
          const TypeParam wordScan(w, shape.after == 0 ? w + end : w + words.size());
          const TypeParam blankScan(b, shape.after == 0 ? b + end : b + blanks.size());
          const std::size_t textEnd = shape.after == 0 ? end : words.size();
          check("WordStop", value, at, from, static_cast<std::size_t>(wordScan.WordStop(w + from) - w),
                InSet<kWordStops>(c) ? at : textEnd);
          check("LineStop", value, at, from, static_cast<std::size_t>(wordScan.LineStop(w + from) - w),
                InSet<kLineStops>(c) ? at : textEnd);
          check("WordStart", value, at, from, static_cast<std::size_t>(blankScan.WordStart(b + from) - b),
                InSet<kWordSeparators>(c) ? end : at);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0u);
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

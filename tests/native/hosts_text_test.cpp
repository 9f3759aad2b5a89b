#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "entries/hosts_line_rule.h"
#include "entries/hosts_text_reader.h"
#include "entries/hosts_text_writer.h"
#include "entries/split_work.h"
#include "support/hosts_lines.h"
#include "support/hosts_text.h"
#include "support/hosts_text_reference.h"
#include "support/allocation_probe.h"
#include "support/entry_rows.h"
#include "support/hosts_generator.h"

namespace vantrel {
namespace {

using namespace std::string_literals;
using testing::HostsText;
using testing::RowsOf;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  testing::HostsLines splitter(text);
  std::string_view line;
  while (splitter.Next(line)) lines.emplace_back(line);
  return lines;
}

std::vector<HostsEntry> Read(std::string_view text) {
  EntryList list;
  AppendHostsText(text, list);
  std::vector<HostsEntry> rows;
  for (std::size_t i = 0; i < list.Count(); ++i) rows.push_back(list.Row(i));
  return rows;
}

EntryList ListOf(const std::vector<HostsEntry>& rows) {
  EntryList list;
  for (const HostsEntry& row : rows) list.Append(row.TargetIP, row.SourceDomain);
  return list;
}

TEST(HostsLines, SplitsAtEveryKindOfBreakAndStopsAtNul) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR: two breaks
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},    // no line after the final break
      {"\n", {""}},
      {"\r\n\n", {"", ""}},
      {"a\0b\nc"s, {"a"}},          // NUL ends the text mid-line
      {"a\nb\0\nc"s, {"a", "b"}},
      {"\0abc"s, {}},
      {"a\r\0\nb"s, {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << ::testing::PrintToString(c.text);
}

TEST(ParseHostsLine, TakesTheFirstTwoWords) {
  struct Case {
    std::string line;
    bool yields;
    std::string ip, domain;
  };
  const std::vector<Case> cases = {
      {"127.0.0.1 localhost", true, "127.0.0.1", "localhost"},
      {"127.0.0.1\tlocalhost", true, "127.0.0.1", "localhost"},
      {"127.0.0.1 \t \t localhost", true, "127.0.0.1", "localhost"},
      {"127.0.0.1 localhost loopback", true, "127.0.0.1", "localhost"},
      {"127.0.0.1 localhost # comment", true, "127.0.0.1", "localhost"},
      {"127.0.0.1 localhost#x", true, "127.0.0.1", "localhost#x"},
      {"127.0.0.1 # comment", true, "127.0.0.1", "#"},
      {"   127.0.0.1 localhost", true, "", "127.0.0.1"},
      {"  # comment", true, "", "#"},
      {"\tx", true, "", "x"},
      {"::1 localhost", true, "::1", "localhost"},
      {"a\fb c\vd", true, "a\fb", "c\vd"},       // only blank and tab separate
      {"1.2.3.4 h\xA0x y", true, "1.2.3.4", "h\xA0x"},
      {"\xEF\xBB\xBF# Title: list", true, "\xEF\xBB\xBF#", "Title:"},  // BOM hides the comment
      {"", false, "", ""},
      {"# 127.0.0.1 localhost", false, "", ""},
      {"#", false, "", ""},
      {"127.0.0.1", false, "", ""},
      {"127.0.0.1  \t ", false, "", ""},
      {" \t  ", false, "", ""},
      {" ", false, "", ""},
  };
  for (const Case& c : cases) {
    const auto entry = ParseHostsLine(c.line);
    ASSERT_EQ(entry.has_value(), c.yields) << ::testing::PrintToString(c.line);
    if (!entry) continue;
    EXPECT_EQ(entry->targetIP, c.ip) << ::testing::PrintToString(c.line);
    EXPECT_EQ(entry->sourceDomain, c.domain) << ::testing::PrintToString(c.line);
  }
}

std::vector<HostsEntry> RowsOf(const std::vector<testing::ReferenceEntry>& entries) {
  std::vector<HostsEntry> rows;
  for (const auto& [ip, domain] : entries) rows.push_back({std::string(ip), std::string(domain)});
  return rows;
}

// Texts of the bytes that matter in every order: short ones thick with
// breaks, and long ones whose words and runs of separators reach past the
// first 64 bytes of a line (the SSE2 scan's window).
std::string RandomText(std::mt19937& random, bool longWords) {
  static const std::string thick = {'a', 'b', ' ', '\t', '\r', '\n', '#', '\0', '\x0B', '\xA0'};
  static const std::string thin = std::string(40, 'a') + std::string("  \t\t\r\n#\0\xA0", 9);
  const std::string& alphabet = longWords ? thin : thick;
  std::string text;
  const std::size_t length = random() % (longWords ? 400 : 40);
  for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
  return text;
}

// The readers and the line-by-line parse give what the byte-at-a-time
// reference gives.
TEST(AppendHostsText, GivesWhatTheReferenceGives) {
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(random, round % 2 == 1);
    const std::vector<HostsEntry> expected = RowsOf(testing::ReferenceEntries(text));
    std::vector<HostsEntry> parsed;
    for (const std::string& line : Lines(text)) {
      if (const auto entry = ParseHostsLine(line))
        parsed.push_back({std::string(entry->targetIP), std::string(entry->sourceDomain)});
    }
    ASSERT_EQ(parsed, expected) << ::testing::PrintToString(text);
    ASSERT_EQ(Read(text), expected) << ::testing::PrintToString(text);
    EntryList adopted;
    AdoptHostsText(std::string(text), adopted);
    ASSERT_EQ(RowsOf(adopted), expected) << ::testing::PrintToString(text);
  }
}

// The line rule over each scan there is: the build reads with one of them,
// the other builds and long lines with the portable one.
template <class Scan>
class HostsLineRule : public ::testing::Test {
 protected:
  static std::vector<testing::ReferenceEntry> Walk(std::string_view text) {
    std::vector<testing::ReferenceEntry> entries;
    ForEachHostsEntry<Scan>(text, [&](const HostsEntryView& e) { entries.emplace_back(e.targetIP, e.sourceDomain); });
    return entries;
  }
};
#if defined(__SSE2__)
using LineScans = ::testing::Types<PortableLineScan, Sse2LineScan>;
#else
using LineScans = ::testing::Types<PortableLineScan>;
#endif
TYPED_TEST_SUITE(HostsLineRule, LineScans);

TYPED_TEST(HostsLineRule, GivesWhatTheReferenceGives) {
  std::mt19937 random(11);
  for (int round = 0; round < 6000; ++round) {
    const std::string text = RandomText(random, round % 2 == 1);
    ASSERT_EQ(this->Walk(text), testing::ReferenceEntries(text)) << ::testing::PrintToString(text);
  }
}

// Each part of a line (first word, separators, second word, the rest, the
// break) ends at every byte around the edge of the first 64, with the line
// last in the text or followed by another.
TYPED_TEST(HostsLineRule, LinePartsOnEitherSideOfTheWindowEdge) {
  // Built piece by piece: GCC 12 warns falsely on "literal" + std::string&&.
  const std::string rests[] = {"", " c", std::string("\t# ").append(70, 'r')};
  const std::string ends[] = {"", "\r\n", "\n1 next\r\n", std::string("\r").append(80, 'n').append(" m")};
  for (std::size_t ip = 0; ip <= 70; ++ip) {
    for (const std::size_t separators : {0, 1, 3, 62, 66}) {
      for (const std::size_t domain : {0, 1, 30, 61, 62, 63, 64, 65, 100}) {
        for (const std::string& rest : rests) {
          for (const std::string& end : ends) {
            std::string text = std::string(ip, 'i');
            for (std::size_t i = 0; i < separators; ++i) text.push_back(i % 2 == 0 ? ' ' : '\t');
            text.append(domain, 'd').append(rest).append(end);
            ASSERT_EQ(this->Walk(text), testing::ReferenceEntries(text)) << ::testing::PrintToString(text);
          }
        }
      }
    }
  }
}

TEST(AppendHostsText, ReadsWholeTextsInOrder) {
  EXPECT_EQ(Read("# head\r\n1.1.1.1 a\n\n2.2.2.2\tb c\r3.3.3.3 c"),
            (std::vector<HostsEntry>{{"1.1.1.1", "a"}, {"2.2.2.2", "b"}, {"3.3.3.3", "c"}}));
  EXPECT_EQ(Read("1.1.1.1 a\n1.1.1.1 a\n"),
            (std::vector<HostsEntry>{{"1.1.1.1", "a"}, {"1.1.1.1", "a"}}));
  // Nothing after the first NUL is read, not even the rest of its line.
  EXPECT_EQ(Read("1.1.1.1 ab\0cd\n2.2.2.2 e\n"s), (std::vector<HostsEntry>{{"1.1.1.1", "ab"}}));
  EXPECT_TRUE(Read("\xFF\xFE" "1\0.\0""2\0 \0h\0o\0s\0t\0\r\0\n\0"s).empty());  // UTF-16
  EXPECT_TRUE(Read("# only\r\n\r\n \t \n127.0.0.1\n").empty());
}

TEST(AppendHostsText, KeepsRowsAlreadyInTheList) {
  EntryList list;
  list.Append("9.9.9.9", "old");
  AppendHostsText("1.1.1.1 new\n", list);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Row(0), (HostsEntry{"9.9.9.9", "old"}));
  EXPECT_EQ(list.Row(1), (HostsEntry{"1.1.1.1", "new"}));
}

TEST(AdoptHostsText, KeepsTheTextOnlyWhenRowsPointIntoIt) {
  EntryList list;
  const std::size_t before = testing::LiveHeapBytes();
  AdoptHostsText("# nothing but comments, long enough to be on the heap\r\n127.0.0.1\r\n", list);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(testing::LiveHeapBytes(), before) << "the text was not kept";
  AdoptHostsText("short 1\nx", list);  // shorter than a string's inline buffer
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Row(0), (HostsEntry{"short", "1"}));
}

// Room is made for one row per LF; lone CRs among LFs end further lines, for
// which the rows grow. Whichever allocation fails, the list gets every row of
// the text or none.
TEST(AdoptHostsText, LinesBeyondTheRoomMadeGrowTheRowsAllOrNone) {
  std::string text = "# header\n";
  std::vector<HostsEntry> expected = {{"0.0.0.0", "kept"}};
  for (int i = 0; i < 40; ++i) {
    // Appended piece by piece: GCC 12 warns falsely on "literal" + std::string&&.
    const std::string ip = std::string("10.0.0.").append(std::to_string(i));
    const std::string name = std::string("h").append(std::to_string(i));
    text.append(ip).append(" ").append(name).append(i % 8 == 0 ? "\n" : "\r");
    expected.push_back({ip, name});
  }
  for (const bool adopt : {true, false}) {
    for (std::size_t allowed = 0;; ++allowed) {
      EntryList list;
      list.Append("0.0.0.0", "kept");
      bool failed = false;
      {
        testing::FailingAllocation failure(allowed);
        try {
          if (adopt)
            AdoptHostsText(std::string(text), list);
          else
            AppendHostsText(text, list);
        } catch (const std::bad_alloc&) {
          failed = true;
        }
      }
      EXPECT_NO_THROW(list.CheckInvariants()) << adopt << " " << allowed;
      if (failed) {
        ASSERT_EQ(RowsOf(list), (std::vector<HostsEntry>{{"0.0.0.0", "kept"}})) << adopt << " " << allowed;
        list.SelectAll();
        EXPECT_EQ(list.SelectedCount(), 1u);
        continue;
      }
      EXPECT_EQ(RowsOf(list), expected) << adopt;
      break;
    }
  }
}

// A file whose first NUL hides megabytes of entries: they are neither read
// nor kept, nor reserved for.
TEST(AdoptHostsText, NothingAfterTheFirstNulIsCountedOrKept) {
  const std::size_t before = testing::LiveHeapBytes();
  std::string text = "1.1.1.1 a\n";
  text.push_back('\0');
  for (int i = 0; i < 200000; ++i) text += "2.2.2.2 b\n";
  EntryList list;
  AdoptHostsText(std::move(text), list);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_LT(testing::LiveHeapBytes() - before, 64u * 1024);
}

TEST(AppendHostsText, LargeTextWithLongLinesReadsEveryEntry) {
  // Big enough for the reserve estimate, with a megabyte line in the middle
  // and lines whose density changes along the text.
  std::string text;
  std::size_t expected = 0;
  for (int i = 0; i < 20000; ++i, ++expected) text += "10.0.0.1 host" + std::to_string(i) + "\n";
  text += "1.2.3.4 " + std::string(1 << 20, 'x') + " tail\r\n";
  ++expected;
  for (int i = 0; i < 30000; ++i, ++expected) text += "0 h" + std::to_string(i) + "\r\n";
  EntryList list;
  AppendHostsText(text, list);
  ASSERT_EQ(list.Count(), expected);
  EXPECT_EQ(list.SourceDomain(20000).size(), std::size_t{1} << 20);
  EXPECT_EQ(list.Row(expected - 1), (HostsEntry{"0", "h29999"}));
}

// A large text is read in two parts at once, split just past an LF near the
// middle. Whatever breaks surround the cut (CR LF, LF CR, lone CRs, which
// leave a part more lines than its LFs made room for), the rows are the
// whole text's, in order.
TEST(AdoptHostsText, LargeTextsReadInTwoPartsGiveTheWholeTextsRows) {
  std::mt19937 random(3);
  const char* const breaks[] = {"\n", "\r\n", "\n\r", "\r"};
  for (const int loneCrsInTen : {0, 1, 9}) {
    std::string text = "# header\r\n";
    for (int i = 0; text.size() < (std::size_t{3} << 19); ++i) {
      switch (random() % 5) {
        case 0: text += "# comment"; break;
        case 1: break;
        case 2: text += " \t0.0.0.0 leading"; break;
        default: text.append("0.0.0.0\tads").append(std::to_string(i)).append(".example # x");
      }
      text += random() % 10 < static_cast<unsigned>(loneCrsInTen) ? breaks[3] : breaks[random() % 3];
    }
    EntryList list;
    AdoptHostsText(std::string(text), list);
    ASSERT_GT(list.Count(), kRowsWorthASecondThread);
    EXPECT_EQ(RowsOf(list), RowsOf(testing::ReferenceEntries(text))) << loneCrsInTen;
  }
}

TEST(HostsText, WritesEachRowAsIpBlankDomainCrLf) {
  EXPECT_EQ(HostsText(ListOf({})), "");
  EXPECT_EQ(HostsText(ListOf({{"", "x"}})), " x\r\n");
  EXPECT_EQ(HostsText(ListOf({{"127.0.0.1", "localhost"}, {"::1", "a#b"}})),
            "127.0.0.1 localhost\r\n::1 a#b\r\n");
  // Fields are written unchanged, even when they will not read back alike.
  EXPECT_EQ(HostsText(ListOf({{"1.2.3.4 a", "b"}, {"#x", "y"}})), "1.2.3.4 a b\r\n#x y\r\n");
}

TEST(HostsText, WritesReadAndTypedRowsAlikeAfterDeletions) {
  EntryList list;
  AdoptHostsText("1.1.1.1 a\n2.2.2.2 b # long trailing comment\n", list);
  list.Append("", "typed");
  AdoptHostsText("3.3.3.3\tc\n", list);
  list.SetSelected(1, true);
  list.DeleteSelected();
  EXPECT_EQ(HostsText(list), "1.1.1.1 a\r\n typed\r\n3.3.3.3 c\r\n");
}

TEST(HostsText, RowsThatBreakTheFormatReadBackAsTheReaderSeesThem) {
  EXPECT_EQ(Read(HostsText(ListOf({{"1.2.3.4 a", "b"}, {"#x", "y"}, {"", "z"}}))),
            (std::vector<HostsEntry>{{"1.2.3.4", "a"}, {"", "z"}}));
}

TEST(HostsText, ReadWriteReadIsStableOnALargeHostsFile) {
  // Comments, blank lines, aliases, trailing comments, tabs, mixed breaks.
  const std::string original = bench::HostsGenerator().Generate(50000);

  EntryList first;  // read as a file is, the list keeping the text
  AdoptHostsText(std::string(original), first);
  EXPECT_EQ(first.Count(), 47590u);
  const std::string written = HostsText(first);
  EntryList second;
  AppendHostsText(written, second);
  ASSERT_EQ(second.Count(), first.Count());
  for (std::size_t i = 0; i < first.Count(); ++i) ASSERT_EQ(second.Row(i), first.Row(i)) << i;
  EXPECT_EQ(HostsText(second), written);
}

}  // namespace
}  // namespace vantrel

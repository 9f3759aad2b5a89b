// Grouping rows by key: the sort-key route against the plain comparison
// route, the byte-key sort, and the ICU collation that stands in for the
// Windows one here.
#include "entries/duplicate_removal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "entries/byte_key_sort.h"
#include "entries/hosts_text_reader.h"
#include "entries/split_work.h"
#include "posix/icu_collation.h"
#include "support/allocation_probe.h"
#include "support/entry_rows.h"
#include "support/fake_platform.h"
#include "support/key_list_reference.h"

namespace vantrel {
namespace {

// Sort keys may be coarser than the comparison: here they are the folded
// first eight bytes of the key, so they order as the comparison does but
// call keys equal that differ further on. Only the comparison decides which
// rows of such a run repeat one another, and in what order they stand.
class CoarseKeyCollation : public testing::FakeCollation {
 public:
  static constexpr std::size_t kKeyBytes = 8;
  std::size_t SortKey(std::string_view text, unsigned char* out, std::size_t capacity) const override {
    return FakeCollation::SortKey(text.substr(0, kKeyBytes), out, capacity);
  }
  std::unique_ptr<Collation> Clone() const override { return std::make_unique<CoarseKeyCollation>(); }
};

TEST(DuplicateRemoval, SortKeysGiveTheRowsThatThePlainComparisonGives) {
  const testing::FakeCollation fake;
  const IcuCollation icu("en_US");
  const IcuCollation root("");
  const CoarseKeyCollation coarse;
  for (const Collation* collation : std::vector<const Collation*>{&fake, &icu, &root, &coarse}) {
    EntryList rows = testing::TrickyRows();
    // Twice over, reversed the second time, so each group has an earlier and a later row.
    const EntryList first = testing::TrickyRows();
    for (std::size_t i = first.Count(); i-- > 0;) rows.Append(first.TargetIP(i), first.SourceDomain(i));
    EXPECT_EQ(BuildKeyList(rows, *collation).firstRows, testing::ReferenceFirstRows(rows, *collation));
  }
}

// Enough rows for the work to be split, with long shared beginnings and
// repeats in other letter case far apart.
EntryList ManySplitRows(int count = 60000) {
  std::mt19937 random(7);
  EntryList rows;
  for (int i = 0; i < count; ++i) {
    std::string domain = "ads" + std::to_string(random() % 40000) + ".tracker-network.example";
    if (random() % 3 == 0) std::transform(domain.begin(), domain.end(), domain.begin(), ::toupper);
    rows.Append(random() % 4 == 0 ? "127.0.0.1" : "0.0.0.0", domain);
  }
  return rows;
}

// A collation that cannot be copied for a second thread.
class UnclonableCollation : public testing::FakeCollation {
 public:
  std::unique_ptr<Collation> Clone() const override { throw std::bad_alloc(); }
};

TEST(DuplicateRemoval, ManyRowsMatchThePlainComparison) {
  EntryList rows = ManySplitRows();
  const IcuCollation icu("en_US");
  KeyList keys = BuildKeyList(rows, icu);
  const std::vector<std::uint32_t> reference = testing::ReferenceFirstRows(rows, icu);
  ASSERT_EQ(keys.firstRows, reference);
  // The rebuild copies the kept keys on two threads as well.
  std::vector<HostsEntry> expected;
  for (const std::uint32_t row : reference) expected.push_back(rows.Row(row));
  ASSERT_GT(expected.size(), kRowsWorthASecondThread);
  RebuildFromKeys(rows, keys);
  EXPECT_EQ(testing::RowsOf(rows), expected);
}

TEST(DuplicateRemoval, ACollationThatCannotBeClonedGroupsOnOneThread) {
  const EntryList rows = ManySplitRows();
  const testing::FakeCollation fake;
  const UnclonableCollation unclonable;
  EXPECT_EQ(BuildKeyList(rows, unclonable).firstRows, BuildKeyList(rows, fake).firstRows);
}

TEST(SplitWork, WithoutASecondThreadBothHalvesRunOnTheCallingThread) {
  static constexpr std::size_t kCount = 2 * kRowsWorthASecondThread + 1;
  struct Ran {
    std::size_t begin = 0, end = 0;
    std::thread::id thread;
    const Collation* collation = nullptr;
  };
  const auto expectBothHalvesHere = [](const std::array<Ran, 2>& ran) {
    EXPECT_EQ(ran[0].begin, 0u);
    EXPECT_EQ(ran[0].end, kCount / 2);
    EXPECT_EQ(ran[1].begin, kCount / 2);
    EXPECT_EQ(ran[1].end, kCount);
    EXPECT_EQ(ran[0].thread, std::this_thread::get_id());
    EXPECT_EQ(ran[1].thread, std::this_thread::get_id());
  };

  // Starting a thread allocates its state first: that allocation fails.
  std::array<Ran, 2> ran{};
  bool fired = false;
  {
    testing::FailingAllocation failure(0);
    SplitInTwoHalves(kCount, [&ran](int part, std::size_t begin, std::size_t end) {
      ran[static_cast<std::size_t>(part)] = {begin, end, std::this_thread::get_id(), nullptr};
    });
    fired = failure.Fired();
  }
  expectBothHalvesHere(ran);
  if (std::thread::hardware_concurrency() >= 2) {
    EXPECT_TRUE(fired);
  }

  ran = {};
  const UnclonableCollation collation;
  RunInTwoHalves(kCount, collation, [&ran](int part, const Collation& own, std::size_t begin, std::size_t end) {
    ran[static_cast<std::size_t>(part)] = {begin, end, std::this_thread::get_id(), &own};
  });
  expectBothHalvesHere(ran);
  EXPECT_EQ(ran[0].collation, &collation);
  EXPECT_EQ(ran[1].collation, &collation);
}

TEST(DuplicateRemoval, EqualSortKeysGroupAsTheComparisonSays) {
  // Every key begins "0.0.0.0=": one sort key for all, the rows in list
  // order. The repeats differ in letter case only: one stands right after
  // its first row, the others after rows of other names; and the names come
  // out of the comparison's order.
  EntryList rows;
  for (const char* domain : {"b.example", "B.example", "a.example", "b.EXAMPLE", "c.example", "A.EXAMPLE",
                             "a.example", "c.EXAMPLE"})
    rows.Append("0.0.0.0", domain);
  rows.Append("1.1.1.1", "a.example");  // a sort key of its own
  const CoarseKeyCollation coarse;
  KeyList keys = BuildKeyList(rows, coarse);
  EXPECT_EQ(keys.firstRows, (std::vector<std::uint32_t>{2, 0, 4, 8}));
  EXPECT_EQ(keys.firstRows, testing::ReferenceFirstRows(rows, coarse));
  RebuildFromKeys(rows, keys);
  EXPECT_EQ(testing::RowsOf(rows), (std::vector<HostsEntry>{{"0.0.0.0", "a.example"},
                                                             {"0.0.0.0", "b.example"},
                                                             {"0.0.0.0", "c.example"},
                                                             {"1.1.1.1", "a.example"}}));

  // Runs of thousands of rows, two sort keys in all: sorted by the
  // comparison, not compared pair by pair.
  const EntryList many = ManySplitRows(8000);
  EXPECT_EQ(BuildKeyList(many, coarse).firstRows, testing::ReferenceFirstRows(many, coarse));
}

TEST(DuplicateRemoval, KeysLongerThanTheRoomGuessedStillGroup) {
  EntryList rows;
  for (int i = 0; i < 300; ++i) {
    const std::string domain(static_cast<std::size_t>(100 + 97 * (i % 150)), static_cast<char>('a' + i % 3));
    rows.Append(std::to_string(i % 7), i % 2 == 0 ? domain : "X" + domain);
  }
  const testing::FakeCollation fake;
  const IcuCollation icu("en_US");
  for (const Collation* collation : std::vector<const Collation*>{&fake, &icu})
    EXPECT_EQ(BuildKeyList(rows, *collation).firstRows, testing::ReferenceFirstRows(rows, *collation));
}

TEST(DuplicateRemoval, RebuildSplitsEachKeyAtItsFirstEqualsSign) {
  EntryList rows;
  rows.Append("1=2", "host");
  rows.Append("", "a=b");
  rows.Append("x", "y");
  rows.SetSelected(2, true);
  KeyList keys{{2, 0, 1}, std::nullopt};
  RebuildFromKeys(rows, keys);
  ASSERT_EQ(rows.Count(), 3u);
  EXPECT_EQ(rows.Row(0), (HostsEntry{"x", "y"}));
  EXPECT_EQ(rows.Row(1), (HostsEntry{"1", "2=host"}));
  EXPECT_EQ(rows.Row(2), (HostsEntry{"", "a=b"}));
  EXPECT_EQ(rows.SelectedCount(), 0u);
}

TEST(DuplicateRemoval, RebuildKeepsTheRowsOfOneTextOrOfSeveral) {
  // One file read: the kept rows point into its text. A second file merged
  // in: the rows of the two texts interleave in key order.
  EntryList rows;
  AdoptHostsText("0.0.0.0 b.com\n0.0.0.0 a.com # x\n\t0.0.0.0\tB.com\n", rows);
  rows.SetSelected(0, true);
  KeyList keys{{1, 0}, std::nullopt};
  RebuildFromKeys(rows, keys);
  EXPECT_EQ(testing::RowsOf(rows), (std::vector<HostsEntry>{{"0.0.0.0", "a.com"}, {"0.0.0.0", "b.com"}}));
  EXPECT_EQ(rows.SelectedCount(), 0u);

  AdoptHostsText("127.0.0.1 c.com\n", rows);
  KeyList merged{{1, 2, 0}, std::nullopt};
  RebuildFromKeys(rows, merged);
  EXPECT_EQ(testing::RowsOf(rows),
            (std::vector<HostsEntry>{{"0.0.0.0", "b.com"}, {"127.0.0.1", "c.com"}, {"0.0.0.0", "a.com"}}));
}

// Sorts the texts as keys placed in a table from two blocks, rows [0, split)
// in the first and the rest in the second, as the two halves of a large
// list write them.
SortedRows SortTexts(const std::vector<std::string>& texts, std::size_t split) {
  std::string blocks[2];
  KeyTable table(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string& block = blocks[i < split ? 0 : 1];
    table.Place(i, block.size(), static_cast<std::uint32_t>(texts[i].size()));
    block += texts[i];
  }
  table.Anchor(0, split, reinterpret_cast<const unsigned char*>(blocks[0].data()));
  table.Anchor(split, texts.size(), reinterpret_cast<const unsigned char*>(blocks[1].data()));
  return SortRowsAndMarkRepeats(table);
}

TEST(ByteKeySort, OrdersLikeAStableSortOfTheBytes) {
  // Keys with long common beginnings, prefixes of each other, zero bytes
  // and repeats, in numbers that take the deep path as well as the small one.
  std::mt19937 random(11);
  std::vector<std::string> texts;
  const std::string shared = "0.0.0.0=tracking.";
  for (int i = 0; i < 5000; ++i) {
    std::string text = shared.substr(0, random() % (shared.size() + 1));
    const int tail = static_cast<int>(random() % 6);
    for (int j = 0; j < tail; ++j) text.push_back(static_cast<char>("ab\0\xff"[random() % 4]));
    texts.push_back(text);
  }
  std::vector<std::uint32_t> expected(texts.size());
  for (std::uint32_t i = 0; i < expected.size(); ++i) expected[i] = i;
  std::stable_sort(expected.begin(), expected.end(), [&texts](std::uint32_t a, std::uint32_t b) {
    return std::lexicographical_compare(texts[a].begin(), texts[a].end(), texts[b].begin(), texts[b].end(),
                                        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
  });
  EXPECT_TRUE(SortTexts({}, 0).order.empty());
  // The marks of repeats: exactly the places whose key equals the one before.
  const SortedRows sorted = SortTexts(texts, 0);
  EXPECT_EQ(sorted.order, expected);
  ASSERT_EQ(sorted.sameAsBefore.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const bool same = i > 0 && texts[expected[i - 1]] == texts[expected[i]];
    EXPECT_EQ(sorted.sameAsBefore[i] != 0, same) << i;
  }
  // The same keys from two blocks, rows numbered on across them.
  const SortedRows fromTable = SortTexts(texts, texts.size() / 3);
  EXPECT_EQ(fromTable.order, sorted.order);
  EXPECT_EQ(fromTable.sameAsBefore, sorted.sameAsBefore);
}

TEST(ByteKeySort, OrdersHardKeySetsLikeAStableSortOfTheBytes) {
  // Sets that defeat a sort by leading bytes: thousands of equal keys, long
  // shared beginnings that end at and around eight-byte steps, empty keys,
  // keys that are prefixes of others, and byte values at both ends.
  std::mt19937 random(5);
  const auto bytes = [&random](std::size_t length, const char* alphabet, std::size_t letters) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % letters]);
    return text;
  };
  const std::string longShared(301, 'k');
  struct Case {
    const char* name;
    std::vector<std::string> texts;
  };
  std::vector<Case> cases(6);
  cases[0].name = "all equal";
  cases[0].texts.assign(3000, longShared);
  cases[1].name = "all empty";
  cases[1].texts.assign(500, "");
  cases[2].name = "long shared beginning, short varied ends";
  for (int i = 0; i < 4000; ++i) cases[2].texts.push_back(longShared + bytes(random() % 3, "a\0\xff", 3));
  cases[3].name = "prefixes of each other around eight-byte steps";
  for (int i = 0; i < 4000; ++i) cases[3].texts.push_back(longShared.substr(0, random() % 34));
  cases[4].name = "empty keys among few-letter keys";
  for (int i = 0; i < 4000; ++i) cases[4].texts.push_back(bytes(random() % 4, "\0\x01\xfe\xff", 4));
  cases[5].name = "every byte value at every place of a word";
  for (int i = 0; i < 6000; ++i)
    cases[5].texts.push_back(longShared.substr(0, 8 * (random() % 3)) + bytes(1 + random() % 12, "\0\x01\x7f\x80\xfe\xff", 6));
  // Enough keys for the sort to share its ranges out to two threads: once
  // after the first level, and once only deeper, under one long beginning.
  cases.push_back({"two threads, ranges from the first level", {}});
  for (std::size_t i = 0; i < 3 * kRowsWorthASecondThread; ++i)
    cases.back().texts.push_back(bytes(1 + random() % 2, "ab", 2) + bytes(random() % 10, "ab\0\xff", 4));
  cases.push_back({"two threads, one beginning for nine keys in ten", {}});
  for (std::size_t i = 0; i < 3 * kRowsWorthASecondThread; ++i)
    cases.back().texts.push_back((random() % 10 != 0 ? longShared.substr(0, 20) : std::string()) +
                                 bytes(random() % 6, "ab\0\xff", 4));
  for (const Case& c : cases) {
    std::vector<std::uint32_t> expected(c.texts.size());
    for (std::uint32_t i = 0; i < expected.size(); ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(), [&c](std::uint32_t a, std::uint32_t b) {
      // std::string compares its chars as unsigned char bytes.
      return c.texts[a] < c.texts[b];
    });
    const SortedRows sorted = SortTexts(c.texts, c.texts.size() / 2);
    EXPECT_EQ(sorted.order, expected) << c.name;
    ASSERT_EQ(sorted.sameAsBefore.size(), expected.size()) << c.name;
    std::size_t wrongMarks = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const bool same = i > 0 && c.texts[expected[i - 1]] == c.texts[expected[i]];
      if ((sorted.sameAsBefore[i] != 0) != same) ++wrongMarks;
    }
    EXPECT_EQ(wrongMarks, 0u) << c.name;
  }
}

TEST(IcuCollation, IgnoresLetterCaseButNotAccentsOrBlanks) {
  const IcuCollation collation("");
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"127.0.0.1=Example.COM", "127.0.0.1=example.com", 0},
      {"caf\xC9", "caf\xE9", 0},  // É and é in Windows-1252
      {"\x8A", "\x9A", 0},        // Š and š
      {"cafe", "caf\xE9", -1},
      {"a.com", "a.com ", -1},
      {"a", "B", -1},
      {"=x", "1=x", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const int order = collation.Compare(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.sign);
    unsigned char keyA[64], keyB[64];
    const std::size_t lengthA = collation.SortKey(c.a, keyA, sizeof keyA);
    const std::size_t lengthB = collation.SortKey(c.b, keyB, sizeof keyB);
    const int keyOrder = std::lexicographical_compare(keyA, keyA + lengthA, keyB, keyB + lengthB)   ? -1
                         : std::lexicographical_compare(keyB, keyB + lengthB, keyA, keyA + lengthA) ? 1
                                                                                                    : 0;
    EXPECT_EQ(keyOrder, c.sign);
  }
  unsigned char small[2];
  EXPECT_GT(collation.SortKey("a longer text", small, sizeof small), sizeof small);
}

TEST(IcuCollation, APosixLocaleStillIgnoresLetterCase) {
  const IcuCollation collation("en_US_POSIX");
  EXPECT_EQ(collation.Compare("ABC", "abc"), 0);
}

}  // namespace
}  // namespace vantrel

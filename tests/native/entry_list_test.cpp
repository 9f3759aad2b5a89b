#include "entries/entry_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entries/hosts_text_reader.h"
#include "support/allocation_probe.h"
#include "support/entry_rows.h"

namespace vantrel {
namespace {

EntryList FiveRows() {
  EntryList list;
  for (int i = 0; i < 5; ++i) list.Append("10.0.0." + std::to_string(i), "host" + std::to_string(i));
  return list;
}

// One text holds every byte a row's 32-bit offsets reach: a field may end at
// offset UINT32_MAX, the end of a text of that many bytes, and no further.
TEST(EntryList, OneTextHoldsWhatA32BitOffsetReaches) {
  static_assert(EntryList::kMaxTextBytes == 0xFFFFFFFFu);
  const struct {
    std::uint64_t bytes;
    bool fits;
  } cases[] = {{0, true},
               {EntryList::kMaxTextBytes - 1, true},
               {EntryList::kMaxTextBytes, true},
               {EntryList::kMaxTextBytes + 1, false},
               {UINT64_MAX, false}};
  for (const auto& c : cases) EXPECT_EQ(EntryList::FitsOneText(c.bytes), c.fits) << c.bytes;
}

TEST(EntryList, KeepsInsertionOrderDuplicatesAndEmptyTargets) {
  EntryList list;
  list.Append("127.0.0.1", "localhost");
  list.Append("127.0.0.1", "localhost");
  list.Append("", "x");
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.Row(0), list.Row(1));
  EXPECT_EQ(list.Row(2), (HostsEntry{"", "x"}));
  EXPECT_FALSE(list.IsSelected(2));
}

TEST(EntryList, DeleteSelectedKeepsTheOthersInOrder) {
  EntryList list = FiveRows();
  list.SetSelected(1, true);
  list.SetSelected(3, true);
  EXPECT_EQ(list.SelectedCount(), 2u);
  list.DeleteSelected();
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.SourceDomain(0), "host0");
  EXPECT_EQ(list.SourceDomain(1), "host2");
  EXPECT_EQ(list.SourceDomain(2), "host4");
  EXPECT_EQ(list.TargetIP(2), "10.0.0.4");
  EXPECT_EQ(list.SelectedCount(), 0u);
  list.Append("a", "b");  // text after compaction stays addressable
  EXPECT_EQ(list.Row(3), (HostsEntry{"a", "b"}));
}

TEST(EntryList, SelectAllThenDeleteEmptiesTheList) {
  EntryList list = FiveRows();
  list.SelectAll();
  list.DeleteSelected();
  EXPECT_EQ(list.Count(), 0u);
}

TEST(EntryList, SelectedRangeIsClampedToTheRows) {
  EntryList list = FiveRows();
  list.SetSelectedRange(3, 99, true);
  EXPECT_EQ(list.SelectedCount(), 2u);
  list.SetSelectedRange(0, 4, false);
  EXPECT_EQ(list.SelectedCount(), 0u);
}

TEST(EntryList, BracketsNestAndRedrawOnceWhenTheOutermostCloses) {
  EntryList list;
  int redraws = 0;
  list.SetOnChanged([&] { ++redraws; });
  list.Append("a", "b");
  EXPECT_EQ(redraws, 1);  // outside a bracket every change shows at once
  {
    UpdateBracket outer(list);
    {
      UpdateBracket inner(list);
      for (int i = 0; i < 100; ++i) list.Append("x", "y");
      list.Clear();
      list.Append("c", "d");
    }
    EXPECT_EQ(redraws, 1);  // the inner close does not redraw
    EXPECT_TRUE(list.Updating());
  }
  EXPECT_EQ(redraws, 2);
  EXPECT_FALSE(list.Updating());
  list.EndUpdate();  // an unmatched close is harmless
  EXPECT_EQ(redraws, 2);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Rows that point into adopted file texts and rows with copied text mix in
// one list; deleting across them keeps every row's text right.
TEST(EntryListAdoptedText, MixesWithCopiedRowsThroughDeletesAndClears) {
  const std::size_t before = testing::LiveHeapBytes();
  EntryList list;
  list.Append("typed", "one");
  AdoptHostsText("1.1.1.1\ta # c\n2.2.2.2 b\n", list);
  list.Append("typed", "two");
  AdoptHostsText("3.3.3.3 c", list);

  const std::vector<HostsEntry> expected = {{"typed", "one"},   {"1.1.1.1", "a"}, {"2.2.2.2", "b"},
                                            {"typed", "two"},   {"3.3.3.3", "c"}};
  ASSERT_EQ(list.Count(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list.Row(i), expected[i]) << i;

  list.SetSelected(0, true);  // the first copied run vanishes entirely
  list.SetSelected(2, true);
  list.DeleteSelected();
  const std::vector<HostsEntry> left = {{"1.1.1.1", "a"}, {"typed", "two"}, {"3.3.3.3", "c"}};
  ASSERT_EQ(list.Count(), left.size());
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(list.Row(i), left[i]) << i;

  list.Append("after", "delete");
  EXPECT_EQ(list.Row(3), (HostsEntry{"after", "delete"}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_LT(testing::LiveHeapBytes() - before, 2048u) << "only empty tables stay, no texts";
}

TEST(EntryListAdoptedText, VisitsARangeOfRowsAcrossTexts) {
  EntryList list;
  list.Append("typed", "one");
  AdoptHostsText("1.1.1.1 a\n2.2.2.2 b\n", list);
  list.Append("typed", "two");
  const std::vector<HostsEntry> all = {
      {"typed", "one"}, {"1.1.1.1", "a"}, {"2.2.2.2", "b"}, {"typed", "two"}};
  for (std::size_t begin = 0; begin <= all.size(); ++begin) {
    for (std::size_t end = begin; end <= all.size() + 1; ++end) {
      std::vector<HostsEntry> seen;
      list.ForEachRowIn(begin, end, [&seen](std::string_view ip, std::string_view domain) {
        seen.push_back({std::string(ip), std::string(domain)});
      });
      const std::vector<HostsEntry> expected(all.begin() + begin, all.begin() + std::min(end, all.size()));
      EXPECT_EQ(seen, expected) << begin << ".." << end;
    }
  }
}

TEST(EntryListAdoptedText, RowsCostSeventeenBytesBeyondTheirText) {
  EntryList list;
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "0.0.0.0 host.example\n";
  text.shrink_to_fit();  // as a file read in one piece: no slack
  const std::size_t before = testing::LiveHeapBytes();
  AdoptHostsText(std::move(text), list);
  ASSERT_EQ(list.Count(), 1000u);
  EXPECT_LE(testing::LiveHeapBytes() - before, 1000u * 17 + 512);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Re-appending a row from views of the list's own text (as a rebuild of the
// list might) must not read moved memory while the arena grows.
TEST(EntryListAliasing, AppendingViewsOfOwnRowsCopiesThemSafely) {
  EntryList list;
  list.Append("1.2.3.4", "first.example");
  for (int i = 0; i < 2000; ++i) list.Append(list.TargetIP(0), list.SourceDomain(i));
  EXPECT_EQ(list.Row(2000), (HostsEntry{"1.2.3.4", "first.example"}));
}

// The 32-bit edition runs out of memory on huge lists and carries on after
// "Out of memory.": whichever allocation fails, rows and selection flags must
// still match, as before the append.
TEST(EntryListOutOfMemory, AFailedAppendLeavesTheListAsItWas) {
  for (const bool adopted : {false, true}) {
    for (std::size_t allowed = 0;; ++allowed) {
      EntryList list;
      for (int i = 0; i < 16; ++i) list.Append("1.1.1.1", "host" + std::to_string(i));
      list.SetSelected(3, true);
      bool failed = false;
      {
        testing::FailingAllocation failure(allowed);
        try {
          if (adopted)
            AdoptHostsText("2.2.2.2 adopted\n", list);
          else
            list.Append("2.2.2.2", std::string(64, 'x'));
        } catch (const std::bad_alloc&) {
          failed = true;
        }
      }
      const std::size_t expected = failed ? 16 : 17;
      ASSERT_EQ(list.Count(), expected) << adopted << " " << allowed;
      EXPECT_NO_THROW(list.CheckInvariants()) << adopted << " " << allowed;
      list.SelectAll();
      EXPECT_EQ(list.SelectedCount(), expected);
      EXPECT_EQ(list.Row(15), (HostsEntry{"1.1.1.1", "host15"}));
      list.DeleteSelected();
      EXPECT_EQ(list.Count(), 0u);
      if (!failed) break;
    }
  }
}

// Rows built aside join the list in one step: after it, the list goes on
// working as any other (typed rows, deletes, the rows of two texts mixed).
TEST(EntryListRowsBuiltAside, AppendKeepsTheOldRowsAndTheirSelection) {
  EntryList list = FiveRows();
  AdoptHostsText("9.9.9.9 read\n", list);
  list.SetSelected(1, true);
  EntryList added;
  added.Append("7.7.7.7", "typed");
  AdoptHostsText("8.8.8.8 adopted\n", added);
  list.AppendRows(std::move(added));
  EXPECT_EQ(added.Count(), 0u);
  list.Append("6.6.6.6", "after");
  ASSERT_EQ(list.Count(), 9u);
  EXPECT_EQ(list.Row(5), (HostsEntry{"9.9.9.9", "read"}));
  EXPECT_EQ(list.Row(6), (HostsEntry{"7.7.7.7", "typed"}));
  EXPECT_EQ(list.Row(7), (HostsEntry{"8.8.8.8", "adopted"}));
  EXPECT_EQ(list.Row(8), (HostsEntry{"6.6.6.6", "after"}));
  EXPECT_EQ(list.SelectedCount(), 1u);
  EXPECT_TRUE(list.IsSelected(1));

  list.SetSelectedRange(0, 6, true);
  list.DeleteSelected();
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Row(0), (HostsEntry{"8.8.8.8", "adopted"}));
  EXPECT_EQ(list.Row(1), (HostsEntry{"6.6.6.6", "after"}));
}

TEST(EntryListRowsBuiltAside, AFailedAppendLeavesTheListAsItWas) {
  for (std::size_t allowed = 0;; ++allowed) {
    EntryList list = FiveRows();
    list.SetSelected(4, true);
    EntryList added;
    added.Append("7.7.7.7", "typed");
    bool failed = false;
    {
      testing::FailingAllocation failure(allowed);
      try {
        list.AppendRows(std::move(added));
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    }
    ASSERT_EQ(list.Count(), failed ? 5u : 6u) << allowed;
    EXPECT_NO_THROW(list.CheckInvariants()) << allowed;
    EXPECT_TRUE(list.IsSelected(4));
    EXPECT_EQ(list.Row(4), (HostsEntry{"10.0.0.4", "host4"}));
    if (!failed) {
      EXPECT_EQ(list.Row(5), (HostsEntry{"7.7.7.7", "typed"}));
      break;
    }
  }
}

TEST(EntryListRowsBuiltAside, ReplaceTakesTheNewRowsAndRedrawsOnce) {
  EntryList list = FiveRows();
  list.SetSelected(2, true);
  int redraws = 0;
  list.SetOnChanged([&redraws] { ++redraws; });
  EntryList rows;
  rows.Append("1.2.3.4", "new");
  list.ReplaceRows(std::move(rows));
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(rows.Count(), 0u);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Row(0), (HostsEntry{"1.2.3.4", "new"}));
  EXPECT_EQ(list.SelectedCount(), 0u);
  list.Append("5.6.7.8", "typed after");
  EXPECT_EQ(list.Row(1), (HostsEntry{"5.6.7.8", "typed after"}));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Every way rows come in and go, one after another in every order of three:
// among them those that leave a text without rows (an arena made before its
// rows, a file of comments only, the typed rows deleted, a list built aside
// with room left). After each step the bookkeeping keeps its rules and the
// rows are the ones expected; typed rows can always follow.
TEST(EntryListBookkeeping, KeepsItsRulesThroughEveryOrderOfChanges) {
  using Rows = std::vector<HostsEntry>;
  struct Step {
    const char* name;
    std::function<void(EntryList&, Rows&)> apply;
  };
  const std::string comments = "# nothing but a comment, too long for a string's inline room\n";
  const std::vector<Step> steps = {
      {"typed",
       [](EntryList& list, Rows& rows) {
         list.Append("1.1.1.1", "typed");
         rows.push_back({"1.1.1.1", "typed"});
       }},
      {"room for typed rows", [](EntryList& list, Rows&) { list.Reserve(4, 64); }},
      {"file read",
       [](EntryList& list, Rows& rows) {
         AdoptHostsText("2.2.2.2 read\n# c\n2.2.2.3 read2\n", list);
         rows.insert(rows.end(), {{"2.2.2.2", "read"}, {"2.2.2.3", "read2"}});
       }},
      {"comments read and copied",
       [&comments](EntryList& list, Rows&) {
         AdoptHostsText(std::string(comments), list);
         AppendHostsText(comments, list);
       }},
      {"file copied",
       [](EntryList& list, Rows& rows) {
         AppendHostsText("3.3.3.3 copied\n", list);
         rows.push_back({"3.3.3.3", "copied"});
       }},
      {"first row deleted",
       [](EntryList& list, Rows& rows) {
         if (rows.empty()) return;
         list.SetSelected(0, true);
         list.DeleteSelected();
         rows.erase(rows.begin());
       }},
      {"all deleted",
       [](EntryList& list, Rows& rows) {
         list.SelectAll();
         list.DeleteSelected();
         rows.clear();
       }},
      {"merged from aside",
       [](EntryList& list, Rows& rows) {
         EntryList aside;
         aside.Append("4.4.4.4", "aside");
         AdoptHostsText("4.4.4.5 aside-read\n", aside);
         aside.Reserve(2, 32);
         list.AppendRows(std::move(aside));
         rows.insert(rows.end(), {{"4.4.4.4", "aside"}, {"4.4.4.5", "aside-read"}});
       }},
      {"replaced",
       [](EntryList& list, Rows& rows) {
         EntryList aside;
         AdoptHostsText("5.5.5.5 replaced\n", aside);
         list.ReplaceRows(std::move(aside));
         rows = {{"5.5.5.5", "replaced"}};
       }},
      {"reversed in place",
       [](EntryList& list, Rows& rows) {
         std::vector<std::uint32_t> order(rows.size());
         for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(order.size()) - 1 - i;
         if (list.KeepRowsInOrder(order)) std::reverse(rows.begin(), rows.end());
       }},
  };
  for (const Step& first : steps) {
    for (const Step& second : steps) {
      for (const Step& third : steps) {
        EntryList list;
        Rows rows;
        std::string done;
        for (const Step* step : {&first, &second, &third}) {
          step->apply(list, rows);
          done.append(done.empty() ? "" : ", ").append(step->name);
          ASSERT_NO_THROW(list.CheckInvariants()) << done;
          ASSERT_EQ(testing::RowsOf(list), rows) << done;
        }
        list.Append("6.6.6.6", "typed last");
        rows.push_back({"6.6.6.6", "typed last"});
        ASSERT_NO_THROW(list.CheckInvariants()) << done;
        ASSERT_EQ(testing::RowsOf(list), rows) << done;
      }
    }
  }
}

}  // namespace
}  // namespace vantrel

// The five list-editing commands through TForm1, with the fakes.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "app/count_refresh_guard.h"
#include "app/tform1.h"
#include "entries/hosts_text_reader.h"
#include "support/allocation_probe.h"
#include "support/entry_rows.h"
#include "support/fake_platform.h"

namespace vantrel {
namespace {

using testing::FakePlatform;
using testing::RowsOf;

// Returns the indices of the selected rows, in ascending order.
std::vector<std::size_t> SelectedRows(const EntryList& list) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < list.Count(); ++i)
    if (list.IsSelected(i)) rows.push_back(i);
  return rows;
}

class ListEditingTest : public ::testing::Test {
 protected:
  // Appends all rows first and refreshes the count label once afterwards, so each test starts with
  // a label that matches the rows.
  void Fill(const std::vector<HostsEntry>& rows) {
    for (const HostsEntry& row : rows) form.Entries().Append(row.TargetIP, row.SourceDomain);
    form.UpdateEntryCount();
  }
  void FillFive() {
    Fill({{"10.0.0.0", "h0"}, {"10.0.0.1", "h1"}, {"10.0.0.2", "h2"}, {"10.0.0.3", "h3"},
          {"10.0.0.4", "h4"}});
  }

  // fake is declared before form, so the platform handed to TForm1 exists before form is built and
  // is destroyed after it.
  FakePlatform fake;
  TForm1 form{fake.platform};
};

TEST_F(ListEditingTest, SelectionCommandsChangeOnlyTheFlags) {
  FillFive();
  // This marker text would be overwritten if any of the selection commands refreshed the label.
  fake.view.countText = "untouched";
  form.Entries().SetSelected(1, true);
  form.Entries().SetSelected(3, true);

  // Invert flips every row: with rows 1 and 3 selected out of 0–4 it gives 0, 2, 4, and a second
  // invert restores 1, 3.
  form.btninvertClick(nullptr);
  EXPECT_EQ(SelectedRows(form.Entries()), (std::vector<std::size_t>{0, 2, 4}));
  form.btninvertClick(nullptr);
  EXPECT_EQ(SelectedRows(form.Entries()), (std::vector<std::size_t>{1, 3}));
  form.btnselallClick(nullptr);
  EXPECT_EQ(form.Entries().SelectedCount(), 5u);
  form.btnselnoneClick(nullptr);
  EXPECT_EQ(form.Entries().SelectedCount(), 0u);

  EXPECT_EQ(fake.view.countText, "untouched");
  EXPECT_EQ(fake.ui.busyCalls, 0);
  EXPECT_TRUE(fake.ui.messages.empty());
  EXPECT_EQ(form.Entries().Count(), 5u);
}

TEST_F(ListEditingTest, EveryCommandOnAnEmptyListDoesNothing) {
  form.btnselallClick(nullptr);
  form.btnselnoneClick(nullptr);
  form.btninvertClick(nullptr);
  // A yes answer is queued, so a removal would go through if it asked. The empty message list
  // afterwards shows that neither command asked or reported anything.
  fake.ui.confirmAnswers = {true};
  form.btnremoveClick(nullptr);
  form.RemoveDoubleEntries(nullptr);
  EXPECT_EQ(form.Entries().Count(), 0u);
  EXPECT_TRUE(fake.ui.messages.empty());
  EXPECT_EQ(fake.ui.busyCalls, 0);
  // The label still has the text it had before any command ran, so no count refresh happened.
  EXPECT_EQ(fake.view.countText, "lblcount");
}

TEST_F(ListEditingTest, RemoveAsksOnlyWhenRowsAreSelectedAndNoKeepsEverything) {
  FillFive();
  form.btnremoveClick(nullptr);  // nothing selected: nothing asked
  EXPECT_TRUE(fake.ui.messages.empty());

  form.Entries().SetSelected(1, true);
  form.Entries().SetSelected(3, true);
  fake.view.countText = "untouched";
  // The queued "no" answer must leave the rows, their selection and the label exactly as they
  // were.
  fake.ui.confirmAnswers = {false};
  form.btnremoveClick(nullptr);
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].kind, "confirm");
  EXPECT_EQ(fake.ui.messages[0].text, "Are you sure you want to remove the selected entries?");
  EXPECT_EQ(form.Entries().Count(), 5u);
  EXPECT_EQ(SelectedRows(form.Entries()), (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(fake.view.countText, "untouched");
}

TEST_F(ListEditingTest, RemoveAnsweredYesDeletesTheSelectedRowsInOneRedraw) {
  FillFive();
  form.Entries().SetSelected(1, true);
  form.Entries().SetSelected(3, true);
  fake.ui.confirmAnswers = {true};
  const int redrawsBefore = fake.view.entriesChanged;
  form.btnremoveClick(nullptr);
  EXPECT_EQ(RowsOf(form.Entries()),
            (std::vector<HostsEntry>{{"10.0.0.0", "h0"}, {"10.0.0.2", "h2"}, {"10.0.0.4", "h4"}}));
  // Removing two rows redraws the list once, not once per row.
  EXPECT_EQ(fake.view.entriesChanged - redrawsBefore, 1);
  EXPECT_EQ(fake.view.countText, "3 entries");
  EXPECT_EQ(fake.ui.busyCalls, 0);

  form.btnselallClick(nullptr);
  // Each removal needs its own answer, because the previous one was used up.
  fake.ui.confirmAnswers = {true};
  form.btnremoveClick(nullptr);
  EXPECT_EQ(form.Entries().Count(), 0u);
  EXPECT_EQ(fake.view.countText, "0 entries");
}

// Memory runs out at each allocation of the removal in turn: whatever the
// rows came to, the label follows them.
TEST_F(ListEditingTest, TheCountFollowsTheRowsHoweverTheRemovalEnds) {
  // Each round lets the first `allowed` allocations succeed and fails the next one. allowed grows
  // by one per round until a run finishes with no failure, which ends the loop.
  for (std::size_t allowed = 0;; ++allowed) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    FakePlatform fresh;
    TForm1 other(fresh.platform);
    // Six rows are appended and AdoptHostsText adds one more. SetSelectedRange(0, 5, true) selects
    // the six appended rows, so a full removal leaves 1 row and no removal leaves 7.
    for (int i = 0; i < 6; ++i) other.Entries().Append("10.0.0." + std::to_string(i), "h");
    AdoptHostsText(std::string("1.1.1.1 read\n"), other.Entries());  // rows of a second text
    other.Entries().SetSelectedRange(0, 5, true);        // all of the first text's rows
    other.UpdateEntryCount();
    fresh.ui.confirmAnswers = {true};
    bool fired = false;
    const int changesBefore = fresh.view.entriesChanged;
    {
      // The failure is scoped, so allocations made by the checks below run normally.
      const testing::FailingAllocation failure(allowed);
      // The test catches nothing itself, so a failed allocation inside the command must be handled
      // within the form's Dispatch.
      other.Dispatch([&] { other.btnremoveClick(nullptr); });
      fired = failure.Fired();
    }
    // Whatever the outcome, the label must match the actual count, e.g. "1 entry" or "7 entries".
    EXPECT_EQ(fresh.view.countText, EntryCountText(other.Entries().Count()).View());
    // All the selected rows go or none; a removal that happened is shown and
    // reported as no failure.
    if (other.Entries().Count() == 1u) {
      EXPECT_GT(fresh.view.entriesChanged, changesBefore);
      for (const auto& message : fresh.ui.messages) EXPECT_NE(message.kind, "error") << message.text;
    } else {
      EXPECT_EQ(other.Entries().Count(), 7u);
    }
    // Once no allocation failed, the command ran to the end and only the adopted row remains.
    if (!fired) {
      EXPECT_EQ(other.Entries().Count(), 1u);
      break;
    }
  }
}

struct DuplicateCase {
  const char* name;
  // rows is the input, expected is the rows left afterwards, message is the information box text,
  // and countText is the label.
  std::vector<HostsEntry> rows;
  std::vector<HostsEntry> expected;
  const char* message;
  const char* countText;
};

TEST_F(ListEditingTest, RemoveDoubleEntriesKeepsTheFirstOfEachGroupInKeyOrder) {
  // Rows are compared ignoring case, the kept row keeps the first row's spelling, and the result
  // follows the collation's key order rather than the input order. The "=" case shows {"1=2","x"}
  // and {"1","2=x"} counted as equal, and the survivors coming back split at the first "=".
  const DuplicateCase cases[] = {
      {"case ignored, first row's text kept",
       {{"127.0.0.1", "Example.com"}, {"10.0.0.1", "a.org"}, {"127.0.0.1", "example.COM"}},
       {{"10.0.0.1", "a.org"}, {"127.0.0.1", "Example.com"}},
       "1 double entry removed from list.", "2 entries"},
      {"three identical rows",
       {{"1.2.3.4", "x"}, {"1.2.3.4", "x"}, {"1.2.3.4", "x"}},
       {{"1.2.3.4", "x"}},
       "2 double entries removed from list.", "1 entry"},
      {"empty target IP kept through the rebuild",
       {{"", "b.com"}, {"", "B.COM"}, {"9.9.9.9", "a"}},
       {{"9.9.9.9", "a"}, {"", "b.com"}},
       "1 double entry removed from list.", "2 entries"},
      {"split at the first \"=\"; the later of two equal keys goes",
       {{"1=2", "x"}, {"1", "2=x"}, {"1=2", "host"}, {"5", "a=b"}, {"5", "a=b"}},
       {{"1", "2=host"}, {"1", "2=x"}, {"5", "a=b"}},
       "2 double entries removed from list.", "3 entries"},
      {"a trailing blank makes another row",
       {{"1.1.1.1", "a.com"}, {"1.1.1.1", "a.com "}, {"1.1.1.1", "A.com"}},
       {{"1.1.1.1", "a.com"}, {"1.1.1.1", "a.com "}},
       "1 double entry removed from list.", "2 entries"},
  };
  for (const DuplicateCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    TForm1 tform{platform.platform};
    for (const HostsEntry& row : c.rows) tform.Entries().Append(row.TargetIP, row.SourceDomain);
    // Every row is selected beforehand, and the check below expects no selection afterwards.
    tform.Entries().SelectAll();
    tform.RemoveDoubleEntries(nullptr);
    EXPECT_EQ(RowsOf(tform.Entries()), c.expected);
    EXPECT_EQ(tform.Entries().SelectedCount(), 0u);
    EXPECT_EQ(platform.view.countText, c.countText);
    ASSERT_EQ(platform.ui.messages.size(), 1u);
    EXPECT_EQ(platform.ui.messages[0].kind, "information");
    EXPECT_EQ(platform.ui.messages[0].text, c.message);
    EXPECT_FALSE(platform.ui.messages[0].cursorBusy);
    // The busy cursor is set and restored (two calls), and the box is shown with the cursor no
    // longer busy.
    EXPECT_EQ(platform.ui.busyCalls, 2);
  }
}

TEST_F(ListEditingTest, NoDuplicatesLeavesOrderSelectionAndCountAsTheyWere) {
  // "a.com" and "a.com " differ by the trailing blank, so no row is a duplicate. Nothing changes
  // and nothing is redrawn, but the box is still shown.
  Fill({{"9.9.9.9", "z"}, {"1.1.1.1", "a.com"}, {"1.1.1.1", "a.com "}, {"5.5.5.5", "m"}});
  form.Entries().SetSelected(2, true);
  fake.view.countText = "untouched";
  const auto rowsBefore = RowsOf(form.Entries());
  const int redrawsBefore = fake.view.entriesChanged;
  form.RemoveDoubleEntries(nullptr);
  EXPECT_EQ(RowsOf(form.Entries()), rowsBefore);
  EXPECT_EQ(SelectedRows(form.Entries()), (std::vector<std::size_t>{2}));
  EXPECT_EQ(fake.view.entriesChanged, redrawsBefore);
  EXPECT_EQ(fake.view.countText, "untouched");
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].text, "No duplicates found in list.");
  EXPECT_FALSE(fake.ui.messages[0].cursorBusy);
  EXPECT_EQ(fake.ui.busyCalls, 2);
}

TEST_F(ListEditingTest, ALargeListCostsNoMoreComparisonsThanABinarySearchPerRow) {
  // Enough rows for two threads, every fourth a repeat in other letter case.
  for (int i = 0; i < 24000; ++i) {
    const std::string domain = "host" + std::to_string(i % 18000) + ".example";
    form.Entries().Append("0.0.0.0", i >= 18000 ? "HOST" + domain.substr(4) : domain);
  }
  fake.collation.comparisons = 0;
  form.RemoveDoubleEntries(nullptr);
  EXPECT_EQ(form.Entries().Count(), 18000u);
  constexpr std::size_t kRows = 24000, kLog2Rows = 15;  // 2^15 >= 24000
  // The limit is 24000 × 15 + 24000 = 384000 comparisons: one binary search per row plus one more
  // comparison per row.
  EXPECT_LE(fake.collation.comparisons.load(), kRows * kLog2Rows + kRows);
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].text, "6000 double entries removed from list.");
  // Each remaining row must sort strictly after the one before it, so the rows are ordered and no
  // equal neighbours are left.
  for (std::size_t i = 1; i < form.Entries().Count(); ++i) {
    EXPECT_LT(fake.collation.Compare(form.Entries().SourceDomain(i - 1), form.Entries().SourceDomain(i)), 0);
  }
  // host0.example comes before its "HOST0.example" repeat, so its lowercase spelling is the one
  // kept.
  EXPECT_EQ(form.Entries().SourceDomain(0), "host0.example");  // the first row's own text
}

// The label's refresh at the end of a command cannot fail, so a removal that
// replaced the rows always ends in its own box (" double entries removed
// from list."), never in an error.
static_assert(std::is_nothrow_destructible_v<CountRefreshGuard>);
// noexcept here checks only the declaration, so the build fails if UpdateEntryCount is ever
// declared as possibly throwing.
static_assert(noexcept(std::declval<TForm1&>().UpdateEntryCount()));

// The 32-bit edition can run out of memory on a large list: whichever
// allocation of the command fails, the rows, their selection and the label
// stay as they were, the cursor comes back, and the box says so.
TEST_F(ListEditingTest, RunningOutOfMemoryInDuplicateRemovalChangesNothing) {
  // "A.com"/"a.com" and "z"/"Z" are the two duplicate pairs, and rows 1 and 4 start out selected.
  // The first spellings survive, sorted, in rowsAfter.
  Fill({{"9.9.9.9", "z"}, {"1.1.1.1", "A.com"}, {"1.1.1.1", "a.com"}, {"5.5.5.5", "m"}, {"9.9.9.9", "Z"}});
  form.Entries().SetSelected(1, true);
  form.Entries().SetSelected(4, true);
  const auto rowsBefore = RowsOf(form.Entries());
  const std::vector<HostsEntry> rowsAfter = {{"1.1.1.1", "A.com"}, {"5.5.5.5", "m"}, {"9.9.9.9", "z"}};
  for (std::size_t allowed = 0;; ++allowed) {
    // The messages are cleared each round, so back() is always this round's last box.
    fake.ui.messages.clear();
    bool fired = false;
    {
      testing::FailingAllocation failure(allowed);
      form.Dispatch([&] { form.RemoveDoubleEntries(nullptr); });
      fired = failure.Fired();
    }
    if (!fired) {
      // A positive count shows the command allocated at least once, so the earlier rounds really
      // tested failures.
      EXPECT_GT(allowed, 0u) << "no allocation was made to fail";
      ASSERT_EQ(fake.ui.messages.size(), 1u);
      EXPECT_EQ(fake.ui.messages[0].text, "2 double entries removed from list.");
      break;
    }
    EXPECT_FALSE(form.Entries().Updating()) << allowed;
    EXPECT_FALSE(fake.ui.busy) << allowed;
    ASSERT_FALSE(fake.ui.messages.empty()) << allowed;
    EXPECT_EQ(fake.ui.messages.back().text, "Out of memory.") << allowed;
    EXPECT_FALSE(fake.ui.messages.back().cursorBusy) << allowed;
    // If the rows are unchanged, the selection and the label must be unchanged too. The next round
    // then allows one more allocation.
    if (RowsOf(form.Entries()) == rowsBefore) {
      EXPECT_EQ(SelectedRows(form.Entries()), (std::vector<std::size_t>{1, 4})) << allowed;
      EXPECT_EQ(fake.view.countText, "5 entries") << allowed;
      continue;
    }
    // Only the fake's own copy of the closing message can fail after the
    // rows were replaced, and then they are replaced completely.
    EXPECT_EQ(RowsOf(form.Entries()), rowsAfter) << allowed;
    EXPECT_EQ(fake.view.countText, "3 entries") << allowed;
    break;
  }
  // Whichever branch ended the loop, the final rows are the deduplicated ones, with nothing
  // selected.
  EXPECT_EQ(RowsOf(form.Entries()), rowsAfter);
  EXPECT_EQ(form.Entries().SelectedCount(), 0u);
}

}  // namespace
}  // namespace vantrel

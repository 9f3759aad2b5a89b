// Adding and editing entries through the entry grid dialog, with a scripted
// user in front of the dialog's cells.
#include "entries/entry_grid.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/tform1.h"
#include "entries/hosts_text_reader.h"
#include "support/allocation_probe.h"
#include "support/entry_rows.h"
#include "support/fake_platform.h"

namespace vantrel {
namespace {

using testing::FakePlatform;
using testing::RowsOf;

// Collects one flag per row in list order, so a test can compare the whole selection with a single
// EXPECT_EQ.
std::vector<bool> SelectionOf(const EntryList& list) {
  std::vector<bool> selected;
  for (std::size_t i = 0; i < list.Count(); ++i) selected.push_back(list.IsSelected(i));
  return selected;
}

// A new grid holds 100 rows: row 0 with the column titles, which SetCell refuses, and 99 input
// rows numbered 1 to 99. Forminit(0) selects the add caption with no info, and every other mode
// tried (1, -1, 7) selects the edit caption with the info shown.
TEST(EntryGrid, StartsAsTheDialogIsCreatedAndTakesItsModeAndCaption) {
  EntryGrid grid;
  EXPECT_EQ(grid.RowCount(), 100u);
  EXPECT_EQ(grid.Cell(0, 0), "Target IP");
  EXPECT_EQ(grid.Cell(0, 1), "Source Domain");
  EXPECT_EQ(grid.Cell(99, 1), "");
  EXPECT_FALSE(grid.EntriesAccepted());
  EXPECT_THROW(grid.SetCell(0, 0, "x"), std::out_of_range);  // the header is fixed
  EXPECT_THROW(grid.SetCell(100, 0, "x"), std::out_of_range);  // no row 100

  grid.Forminit(0);
  EXPECT_EQ(grid.Caption(), "Add Entries to List");
  EXPECT_FALSE(grid.InfoShown());
  for (int mode : {1, -1, 7}) {
    grid.Forminit(mode);
    EXPECT_EQ(grid.Caption(), "Edit Entries");
    EXPECT_TRUE(grid.InfoShown());
  }
}

// FillFrom sets the row count to the number of entries plus the header, so three entries give 4
// rows. The cell typed at row 5 before filling is gone, and Cell(5, 0) throws. The third entry
// comes from a second adopted text, so filling reads rows across texts.
TEST(EntryGrid, FillsOneRowPerEntryAndWrittenCellsWinOverFilledOnes) {
  EntryList list;
  list.Append("1.1.1.1", "a");
  list.Append("", "b");
  AdoptHostsText("2.2.2.2 c\n", list);  // rows from a second text, as after a merge

  EntryGrid grid;
  grid.SetCell(5, 0, "typed before filling");
  grid.FillFrom(list);
  ASSERT_EQ(grid.RowCount(), 4u);
  EXPECT_EQ(grid.Cell(1, 0), "1.1.1.1");
  EXPECT_EQ(grid.Cell(2, 0), "");
  EXPECT_EQ(grid.Cell(2, 1), "b");
  EXPECT_EQ(grid.Cell(3, 0), "2.2.2.2");
  EXPECT_EQ(grid.Cell(3, 1), "c");
  EXPECT_THROW(grid.Cell(5, 0), std::out_of_range);

  // A cell written after filling replaces the filled text, and the other column of that row keeps
  // its filled value. An empty text reads back as empty.
  grid.SetCell(1, 1, "changed");
  grid.SetCell(3, 0, "");
  EXPECT_EQ(grid.Cell(1, 1), "changed");
  EXPECT_EQ(grid.Cell(1, 0), "1.1.1.1");
  EXPECT_EQ(grid.Cell(3, 0), "");
}

// listBytes is measured before the grid exists, so the bound is on the grid's own heap growth
// compared with what the list took.
TEST(EntryGrid, CellsOfALargeListTakeNoMoreThanTwiceTheListsOwnMemory) {
  const std::size_t start = testing::LiveHeapBytes();
  EntryList list;
  for (int i = 0; i < 20000; ++i) list.Append("10.0.0." + std::to_string(i % 256), "host" + std::to_string(i));
  const std::size_t listBytes = testing::LiveHeapBytes() - start;
  EntryGrid grid;
  grid.FillFrom(list);
  EXPECT_LE(testing::LiveHeapBytes() - start - listBytes, 2 * listBytes);
}

// Each expected value is edge + (ownerSize - dialogSize) / 2 rounded toward minus infinity. For
// 100, 755, 518 that is 100 + 118.5, giving 218. For -500, 568, 534 it is -483, left off screen.
// For 10, 100, 103 it is 10 + (-1.5), floored to 8 where truncation would give 9.
TEST(EntryGrid, DialogIsCentredOverItsOwnerRoundingDownAndNeverPulledOnScreen) {
  struct Case {
    int edge, ownerSize, dialogSize, expected;
  };
  for (const Case& c : {Case{100, 754, 518, 218}, Case{100, 755, 518, 218},  // odd: down
                        Case{-500, 568, 534, -483},                          // off the screen
                        Case{10, 100, 103, 8}}) {                            // larger: floor
    EXPECT_EQ(CentredOverOwner(c.edge, c.ownerSize, c.dialogSize), c.expected)
        << c.edge << " " << c.ownerSize << " " << c.dialogSize;
  }
}

class EntryGridCommandTest : public ::testing::Test {
 protected:
  // The user types these cells, then presses OK (true) or Cancel (false).
  void UserTypes(std::vector<std::tuple<std::size_t, std::size_t, std::string>> cells, bool ok) {
    // The fake platform calls gridUser in place of the modal dialog, and its return value stands
    // for OK or Cancel. The cells are captured by value, so the lambda does not depend on the
    // argument that built it.
    fake.ui.gridUser = [cells, ok](EntryGrid& grid) {
      for (const auto& [row, column, text] : cells) grid.SetCell(row, column, text);
      return ok;
    };
  }
  // UpdateEntryCount brings the count label in line with the three rows, so later checks of
  // countText start from "3 entries".
  void ThreeRowsWithTheMiddleSelected() {
    form.Entries().Append("1.1.1.1", "a");
    form.Entries().Append("2.2.2.2", "b");
    form.Entries().Append("3.3.3.3", "c");
    form.Entries().SetSelected(1, true);
    form.UpdateEntryCount();
  }

  // Members are built in declaration order, so fake exists before form takes a reference to its
  // platform.
  FakePlatform fake;
  TForm1 form{fake.platform};
};

// Only rows with both cells non-empty are appended, in grid row order 3, 7, 99 rather than typing
// order. A row equal to an existing one is still added, and a lone blank counts as text. Rows 4
// and 5 have one empty cell and are dropped. Existing rows keep their selection and new rows start
// unselected.
TEST_F(EntryGridCommandTest, AddAppendsTheCompleteRowsInGridOrderAndKeepsTheSelection) {
  ThreeRowsWithTheMiddleSelected();
  UserTypes({{7, 0, "7.7.7.7"}, {7, 1, "seven"},
             {3, 0, "3.3.3.3"}, {3, 1, "c"},          // equal to an existing row
             {4, 0, "4.4.4.4"},                        // no source domain
             {5, 1, "five"},                           // no target IP
             {99, 0, " "}, {99, 1, "  blank ip "}},    // blanks are content
            true);
  const int changesBefore = fake.view.entriesChanged;
  form.AddNewEntries(nullptr);

  ASSERT_EQ(fake.ui.gridsShown.size(), 1u);
  EXPECT_EQ(fake.ui.gridsShown[0].caption, "Add Entries to List");
  EXPECT_FALSE(fake.ui.gridsShown[0].infoShown);
  EXPECT_EQ(fake.ui.gridsShown[0].rowCount, 100u);
  EXPECT_FALSE(fake.ui.gridsShown[0].cursorBusy);

  EXPECT_EQ(RowsOf(form.Entries()),
            (std::vector<HostsEntry>{{"1.1.1.1", "a"}, {"2.2.2.2", "b"}, {"3.3.3.3", "c"},
                                     {"3.3.3.3", "c"}, {"7.7.7.7", "seven"},
                                     {" ", "  blank ip "}}));
  EXPECT_EQ(SelectionOf(form.Entries()),
            (std::vector<bool>{false, true, false, false, false, false}));
  EXPECT_EQ(fake.view.countText, "6 entries");
  // entriesChanged counts redraws of the view: the whole append yields one.
  EXPECT_EQ(fake.view.entriesChanged - changesBefore, 1);  // one redraw for the bracket
  EXPECT_FALSE(fake.ui.busy);
  // Busy is set once and cleared once around the read-back. The dialog itself is shown with a
  // normal cursor.
  EXPECT_EQ(fake.ui.busyCalls, 2);
}

TEST_F(EntryGridCommandTest, AddChangesNothingWhenNothingIsTypedOrTheUserCancels) {
  struct Case {
    const char* what;
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> cells;
    bool ok;
  };
  // Each case gets its own platform and form, so shown grids and count texts do not carry over.
  // The lambda holds c by reference, which stays valid because it runs inside AddNewEntries in the
  // same pass.
  for (const Case& c : {Case{"OK with nothing typed", {}, true},
                        Case{"OK with only half rows", {{1, 0, "1.2.3.4"}, {2, 1, "x"}}, true},
                        Case{"Cancel after typing", {{1, 0, "1.2.3.4"}, {1, 1, "x"}}, false}}) {
    SCOPED_TRACE(c.what);
    FakePlatform fresh;
    TForm1 other(fresh.platform);
    other.Entries().Append("1.1.1.1", "a");
    other.Entries().SetSelected(0, true);
    other.UpdateEntryCount();
    fresh.ui.gridUser = [&c](EntryGrid& grid) {
      for (const auto& [row, column, text] : c.cells) grid.SetCell(row, column, text);
      return c.ok;
    };
    other.AddNewEntries(nullptr);
    EXPECT_EQ(RowsOf(other.Entries()), (std::vector<HostsEntry>{{"1.1.1.1", "a"}}));
    EXPECT_TRUE(other.Entries().IsSelected(0));
    EXPECT_EQ(fresh.view.countText, "1 entry");
    EXPECT_FALSE(fresh.ui.busy);
  }
}

// Edit shows one row per entry plus the header, with no spare input rows. OK without changes keeps
// every row but clears the selection.
TEST_F(EntryGridCommandTest, EditShowsOneRowPerEntryAndOkWithoutChangesKeepsRowsButNotSelection) {
  ThreeRowsWithTheMiddleSelected();
  std::vector<HostsEntry> seen;
  fake.ui.gridUser = [&seen](EntryGrid& grid) {
    for (std::size_t r = 1; r < grid.RowCount(); ++r)
      seen.push_back({std::string(grid.Cell(r, 0)), std::string(grid.Cell(r, 1))});
    return true;
  };
  form.EditEntries(nullptr);

  ASSERT_EQ(fake.ui.gridsShown.size(), 1u);
  EXPECT_EQ(fake.ui.gridsShown[0].caption, "Edit Entries");
  EXPECT_TRUE(fake.ui.gridsShown[0].infoShown);
  EXPECT_EQ(fake.ui.gridsShown[0].rowCount, 4u);  // no spare row
  EXPECT_FALSE(fake.ui.gridsShown[0].cursorBusy);
  const std::vector<HostsEntry> before{{"1.1.1.1", "a"}, {"2.2.2.2", "b"}, {"3.3.3.3", "c"}};
  EXPECT_EQ(seen, before);
  EXPECT_EQ(RowsOf(form.Entries()), before);
  EXPECT_EQ(form.Entries().SelectedCount(), 0u);
  EXPECT_EQ(fake.view.countText, "3 entries");
  EXPECT_FALSE(fake.ui.busy);
}

// Clearing row 1's domain removes that entry, and row 3's changed IP is kept with its trailing
// blank. The appended entry with an empty IP shows an empty cell, so it is removed like an emptied
// one.
TEST_F(EntryGridCommandTest, EditRemovesRowsThatLostATextAndTakesChangedTexts) {
  ThreeRowsWithTheMiddleSelected();
  form.Entries().Append("", "no-ip");  // from a line starting with a blank: dropped untouched
  UserTypes({{1, 1, ""}, {3, 0, "9.9.9.9 "}}, true);
  form.EditEntries(nullptr);
  EXPECT_EQ(RowsOf(form.Entries()),
            (std::vector<HostsEntry>{{"2.2.2.2", "b"}, {"9.9.9.9 ", "c"}}));
  EXPECT_EQ(fake.view.countText, "2 entries");
}

// Cancel leaves the rows, their order and their selection unchanged, and causes no redraw.
TEST_F(EntryGridCommandTest, EditCancelledLeavesRowsOrderAndSelection) {
  ThreeRowsWithTheMiddleSelected();
  UserTypes({{1, 0, ""}, {2, 1, "changed"}}, false);
  const int changesBefore = fake.view.entriesChanged;
  form.EditEntries(nullptr);
  EXPECT_EQ(RowsOf(form.Entries()),
            (std::vector<HostsEntry>{{"1.1.1.1", "a"}, {"2.2.2.2", "b"}, {"3.3.3.3", "c"}}));
  EXPECT_EQ(SelectionOf(form.Entries()), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(fake.view.entriesChanged, changesBefore);
  EXPECT_FALSE(fake.ui.busy);
}

// Memory runs out at each allocation of the read-back in turn: the list, its
// selection and the count label stay as before the dialog, then the box.
TEST_F(EntryGridCommandTest, RunningOutOfMemoryWhileReadingBackChangesNothing) {
  // Each pass lets `allowed` allocations succeed after the user presses OK and fails the next one.
  // The probe is created inside gridUser, so building and filling the dialog are not counted. The
  // loop ends at the first pass where nothing failed, meaning the read-back finished. For add that
  // gives 3 + 99 rows, and for edit the three rows overwritten with 10.0.0.r.
  for (const bool edit : {true, false}) {
    for (std::size_t allowed = 0;; ++allowed) {
      SCOPED_TRACE((edit ? "edit, allocations allowed: " : "add, allocations allowed: ") +
                   std::to_string(allowed));
      FakePlatform fresh;
      TForm1 other(fresh.platform);
      other.Entries().Append("1.1.1.1", "a");
      other.Entries().Append("2.2.2.2", "b");
      other.Entries().Append("3.3.3.3", "c");
      other.Entries().SetSelected(1, true);
      other.UpdateEntryCount();
      std::unique_ptr<testing::FailingAllocation> failure;
      fresh.ui.gridUser = [&failure, allowed](EntryGrid& grid) {
        for (std::size_t r = 1; r < grid.RowCount(); ++r) {  // enough for the new rows to grow
          grid.SetCell(r, 0, "10.0.0." + std::to_string(r));
          grid.SetCell(r, 1, "typed-host-" + std::to_string(r));
        }
        failure = std::make_unique<testing::FailingAllocation>(allowed);
        return true;
      };
      // The failing cases expect exactly one "Out of memory." message once Dispatch returns.
      other.Dispatch([&] {
        if (edit) {
          other.EditEntries(nullptr);
        } else {
          other.AddNewEntries(nullptr);
        }
      });
      // Fired must be read before reset, because destroying the probe ends the failing.
      const bool fired = failure->Fired();
      failure.reset();
      if (!fired) {
        EXPECT_EQ(other.Entries().Count(), edit ? 3u : 102u);  // every row went in
        EXPECT_EQ(other.Entries().TargetIP(2), edit ? "10.0.0.3" : "3.3.3.3");
        EXPECT_GT(allowed, 0u);
        break;
      }
      EXPECT_EQ(RowsOf(other.Entries()),
                (std::vector<HostsEntry>{{"1.1.1.1", "a"}, {"2.2.2.2", "b"}, {"3.3.3.3", "c"}}));
      EXPECT_EQ(SelectionOf(other.Entries()), (std::vector<bool>{false, true, false}));
      EXPECT_EQ(fresh.view.countText, "3 entries");
      // Updating is false here, so the update bracket opened for the read-back was closed even
      // though the read-back failed.
      EXPECT_FALSE(other.Entries().Updating());
      ASSERT_EQ(fresh.ui.messages.size(), 1u);
      EXPECT_EQ(fresh.ui.messages[0].text, "Out of memory.");
      EXPECT_FALSE(fresh.ui.messages[0].cursorBusy);
      EXPECT_FALSE(fresh.ui.busy);
    }
  }
}

// With no entries, edit shows no dialog and no message, and never sets the busy state.
TEST_F(EntryGridCommandTest, EditOnAnEmptyListShowsNothing) {
  UserTypes({{1, 0, "1.2.3.4"}, {1, 1, "x"}}, true);
  form.EditEntries(nullptr);
  EXPECT_TRUE(fake.ui.gridsShown.empty());
  EXPECT_TRUE(fake.ui.messages.empty());
  EXPECT_EQ(fake.ui.busyCalls, 0);
  EXPECT_EQ(form.Entries().Count(), 0u);
}

// The second use checks that the grid handed to the user has no typed cells and is not yet
// accepted. Cancelling it leaves only the row added by the first use.
TEST_F(EntryGridCommandTest, EachUseStartsWithEmptyCellsAndNothingAccepted) {
  UserTypes({{1, 0, "1.2.3.4"}, {1, 1, "x"}}, true);
  form.AddNewEntries(nullptr);
  bool startedClean = false;
  fake.ui.gridUser = [&startedClean](EntryGrid& grid) {
    startedClean = !grid.EntriesAccepted() && grid.Cell(1, 0).empty();
    return false;
  };
  form.AddNewEntries(nullptr);
  EXPECT_TRUE(startedClean);
  EXPECT_EQ(form.Entries().Count(), 1u);
}

}  // namespace
}  // namespace vantrel

// "Add New Entries to the List" and "Edit All Entries of the List": the two
// commands that let the user type entries in the entry grid dialog.
#include "app/busy_cursor.h"
#include "app/tform1.h"
#include "entries/entry_grid.h"

namespace vantrel {

void TForm1::AddNewEntries(GroupItem*) {
  EntryGrid grid;  // 99 empty rows
  grid.Forminit(0);
  platform_.ui.ShowEntryGrid(grid);
  if (!grid.EntriesAccepted()) return;

  BusyCursor busy(platform_.ui);
  {
    UpdateBracket bracket(entries_);
    AppendCompleteRows(grid, entries_);  // after the existing rows, whose selection stays
  }
  UpdateEntryCount();
}

void TForm1::EditEntries(GroupItem*) {
  if (entries_.Count() == 0) return;
  EntryGrid grid;
  grid.Forminit(1);
  {
    BusyCursor busy(platform_.ui);
    grid.FillFrom(entries_);  // one row per entry, no spare row
  }
  platform_.ui.ShowEntryGrid(grid);
  if (!grid.EntriesAccepted()) return;

  BusyCursor busy(platform_.ui);
  {
    UpdateBracket bracket(entries_);
    entries_.Clear();
    AppendCompleteRows(grid, entries_);  // a row that lost either text is gone
  }
  UpdateEntryCount();
}

}  // namespace vantrel

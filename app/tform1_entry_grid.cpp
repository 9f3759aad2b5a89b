// "Add New Entries to the List" and "Edit All Entries of the List": the two
// commands that let the user type entries in the entry grid dialog.
#include "app/busy_cursor.h"
#include "app/count_refresh_guard.h"
#include "app/tform1.h"
#include "entries/entry_grid.h"

namespace vantrel {
namespace {

// The accepted grid's complete rows go into the list under the busy cursor
// and one bracket, all at once: built aside first, so that running out of
// memory halfway leaves the list as it was. However that ends, the bracket
// closes and the count label matches the rows before the cursor comes back.
void ReadGridBack(TForm1& form, UserInterface& ui, const EntryGrid& grid, bool replace) {
  BusyCursor busy(ui);
  const CountRefreshGuard refresh(form, &busy, CountRefreshGuard::Order::CountFirst);
  UpdateBracket bracket(form.Entries());
  EntryList rows = CompleteRows(grid);
  if (replace) {
    form.Entries().ReplaceRows(std::move(rows));
  } else {
    form.Entries().AppendRows(std::move(rows));
  }
}

}  // namespace

void TForm1::AddNewEntries(GroupItem*) {
  EntryGrid grid;  // 99 empty rows
  grid.Forminit(0);
  platform_.ui.ShowEntryGrid(grid);
  if (!grid.EntriesAccepted()) return;
  // After the existing rows, which keep their order and selection.
  ReadGridBack(*this, platform_.ui, grid, false);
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
  // The list is rebuilt from the complete rows: a row that lost a text is gone.
  ReadGridBack(*this, platform_.ui, grid, true);
}

}  // namespace vantrel

// The list-editing commands that need no dialog: the selection, removal of
// the selected rows and removal of double entries.
#include <string>

#include "app/busy_cursor.h"
#include "app/count_refresh_guard.h"
#include "app/tform1.h"
#include "entries/duplicate_removal.h"

namespace vantrel {
namespace {

// "1 double entry removed from list.", "3 double entries removed from list."
std::string DoubleEntriesRemovedText(std::size_t removed) {
  return std::to_string(removed) +
         (removed == 1 ? " double entry removed from list." : " double entries removed from list.");
}

}  // namespace

void TForm1::btnselallClick(GroupItem*) { entries_.SelectAll(); }

void TForm1::btnselnoneClick(GroupItem*) { entries_.DeselectAll(); }

void TForm1::btninvertClick(GroupItem*) { entries_.InvertSelection(); }

void TForm1::btnremoveClick(GroupItem*) {
  if (entries_.SelectedCount() == 0) return;
  if (!platform_.ui.Confirm("Are you sure you want to remove the selected entries?")) return;
  // The label follows the rows however the removal ends.
  const CountRefreshGuard refresh(*this, nullptr, CountRefreshGuard::Order::CountFirst);
  UpdateBracket bracket(entries_);
  entries_.DeleteSelected();
}

void TForm1::RemoveDoubleEntries(GroupItem*) {
  if (entries_.Count() == 0) return;
  BusyCursor cursor(platform_.ui);
  KeyList keys = BuildKeyList(entries_, platform_.collation);
  const std::size_t removed = entries_.Count() - keys.Count();
  if (removed == 0) {
    cursor.Restore();
    platform_.ui.ShowInformation("No duplicates found in list.");
    return;
  }
  // Worded first: once the rows are replaced, running out of memory must not
  // keep the user from learning it.
  const std::string message = DoubleEntriesRemovedText(removed);
  {
    // However the rebuild ends, the label matches the rows, then the cursor is back.
    const CountRefreshGuard refresh(*this, &cursor, CountRefreshGuard::Order::CountFirst);
    RebuildFromKeys(entries_, keys);  // all or nothing
  }
  platform_.ui.ShowInformation(message);
}

}  // namespace vantrel

// The "Import and Export" group: moving entries between the list and text
// files the user picks.
#include "app/app_error.h"
#include "app/busy_cursor.h"
#include "app/tform1.h"

namespace vantrel {
namespace {

constexpr const char* kHostsFilter = "Hosts Files (*.txt)|*.txt";

}  // namespace

// Shared by import and merge: with `append` false the list is cleared before the read, and with
// true the file's rows follow the existing ones.
void TForm1::LoadChosenFile(const char* title, bool append) {
  PrepareFileDialog(od, title, kHostsFilter);
  if (!platform_.ui.Execute(od)) return;
  LoadHostsFile(od.fileName, append);
}

void TForm1::ImportHostfile(GroupItem*) { LoadChosenFile("Import Hosts File...", false); }

void TForm1::MergeHostsFile(GroupItem*) { LoadChosenFile("Merge Entries from...", true); }

void TForm1::ExportHostfile(GroupItem*) {
  PrepareFileDialog(sd, "Export Hosts File...", kHostsFilter);
  if (!platform_.ui.Execute(sd)) return;
  // The chosen name is kept for both the write and the closing message.
  const std::string fileName = sd.fileName;
  BusyCursor busy(platform_.ui);
  const Outcome saved = SaveHostsFile(fileName);
  // The cursor comes back before a failure is thrown or the message is shown.
  busy.Restore();
  // A failed write throws with the writer's own text, and the success message is skipped.
  if (!saved) throw AppError(saved.error);
  platform_.ui.ShowInformation("Entries exported as " + fileName);
}

}  // namespace vantrel

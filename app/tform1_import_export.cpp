// The "Import and Export" group: moving entries between the list and text
// files the user picks.
#include "app/app_error.h"
#include "app/busy_cursor.h"
#include "app/tform1.h"

namespace vantrel {
namespace {

constexpr const char* kHostsFilter = "Hosts Files (*.txt)|*.txt";

// Sets what every use of a shared dialog sets; the last chosen name stays.
void PrepareDialog(FileDialog& dialog, const char* title, const std::string& folder) {
  dialog.title = title;
  dialog.filter = kHostsFilter;
  dialog.initialFolder = folder;
}

}  // namespace

void TForm1::LoadChosenFile(const char* title, bool append) {
  PrepareDialog(od, title, ExecutableFolder());
  if (!platform_.ui.Execute(od)) return;
  LoadHostsFile(od.fileName, append);
}

void TForm1::ImportHostfile(GroupItem*) { LoadChosenFile("Import Hosts File...", false); }

void TForm1::MergeHostsFile(GroupItem*) { LoadChosenFile("Merge Entries from...", true); }

void TForm1::ExportHostfile(GroupItem*) {
  PrepareDialog(sd, "Export Hosts File...", ExecutableFolder());
  if (!platform_.ui.Execute(sd)) return;
  const std::string fileName = sd.fileName;
  BusyCursor busy(platform_.ui);
  const Outcome saved = SaveHostsFile(fileName);
  busy.Restore();
  if (!saved) throw AppError(saved.error);
  platform_.ui.ShowInformation("Entries exported as " + fileName);
}

}  // namespace vantrel

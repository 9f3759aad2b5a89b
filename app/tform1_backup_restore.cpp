// Backup and restore: byte-exact copies of the hosts file to and from ".hfb"
// files the user names.
#include <optional>
#include <string>
#include <utility>

#include "app/busy_cursor.h"
#include "app/hosts_file_replacement.h"
#include "app/tform1.h"
#include "hostsfile/backup.h"
#include "hostsfile/existence.h"

namespace vantrel {
namespace {

// The dialog filter: a description and its pattern, separated by a bar.
constexpr const char* kBackupFilter = "Hosts Files (*.hfb)|*.hfb";

}  // namespace

void TForm1::BackupHostfile(GroupItem*) {
  // With no hosts file there is nothing to back up, and the command ends before any dialog.
  if (!PathExists(platform_.files, HostsFilePath)) return;
  PrepareFileDialog(sd, "Backup Windows Hosts File as...", kBackupFilter);
  if (!platform_.ui.Execute(sd)) return;
  // The overwrite check and the write both use this derived name, not the dialog's raw choice.
  const std::string backupName = BackupFileName(sd.fileName);
  // Yes deletes nothing: the new backup replaces the old one once complete.
  if (PathExists(platform_.files, backupName) &&
      !platform_.ui.Confirm(
          "This backup exist already.\r\nDo you want to overwrite the existing backup?"))
    return;

  BusyCursor busy(platform_.ui);
  const CopyResult result = WriteBackup(platform_.files, HostsFilePath, backupName);
  // The cursor comes back before any message box appears.
  busy.Restore();
  switch (result) {
    case CopyResult::Copied:
      platform_.ui.ShowInformation("Backup of your Windows Hosts File created.");
      return;
    case CopyResult::SourceUnreadable:
      platform_.ui.ShowError("Unable to read Windows Hosts File!");
      return;
    case CopyResult::TargetUnwritable:
    // A taken target gets the same message as an unwritable one here, while the restore reports it
    // separately.
    case CopyResult::TargetTaken:
      platform_.ui.ShowError("Unable to write backup file!");
      return;
    case CopyResult::CopyFailed:
      // Breaking out instead of returning lets the final error below be reached.
      break;
  }
  platform_.ui.ShowError("Unable to copy entries from Windows Hosts File!");
}

void TForm1::RestoreHostfile(GroupItem*) {
  PrepareFileDialog(od, "Restore Windows Hosts File...", kBackupFilter);
  // Cancelling ends the command before the hosts file or its protection is touched.
  if (!platform_.ui.Execute(od)) return;
  // An existing hosts file keeps its whole attribute set, whatever the
  // outcome; a missing one is created with normal attributes.
  ReplaceSystemHostsFile(HostsFileReplacement::Restore(
      "Sorry, we are unable to change the Windows Hosts File protection in order to restore the "
      "backup!",
      [this]() -> std::optional<NotReplaced> {
        // Holds whatever name CopyFileSafely leaves in it, and each failure passes that name on.
        std::string parked;
        switch (CopyFileSafely(platform_.files, od.fileName, HostsFilePath, &parked)) {
          case CopyResult::Copied:
            // An empty optional tells the replacement that the hosts file was replaced.
            return std::nullopt;
          case CopyResult::SourceUnreadable:
            return NotReplaced::Error("Unable to read Windows Hosts File Backup!", std::move(parked));
          case CopyResult::TargetUnwritable:
            return NotReplaced::Error("Unable to restore Windows Hosts File Backup!", std::move(parked));
          case CopyResult::TargetTaken:
            // A taken target is reported through AnotherProgramsFile rather than an error text.
            return NotReplaced::AnotherProgramsFile(std::move(parked));
          case CopyResult::CopyFailed:
            break;
        }
        // Reached for CopyFailed.
        return NotReplaced::Error("Unable to copy entries from Backup to Windows Hosts File!",
                                  std::move(parked));
      },
      "Windows Hosts File restored from backup."));
}

}  // namespace vantrel

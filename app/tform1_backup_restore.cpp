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

constexpr const char* kBackupFilter = "Hosts Files (*.hfb)|*.hfb";

const char* BackupFailureText(CopyResult result) {
  switch (result) {
    case CopyResult::SourceUnreadable: return "Unable to read Windows Hosts File!";
    case CopyResult::TargetUnwritable:
    case CopyResult::TargetTaken: return "Unable to write backup file!";
    default: return "Unable to copy entries from Windows Hosts File!";
  }
}

const char* RestoreFailureText(CopyResult result) {
  switch (result) {
    case CopyResult::SourceUnreadable: return "Unable to read Windows Hosts File Backup!";
    case CopyResult::TargetUnwritable: return "Unable to restore Windows Hosts File Backup!";
    default: return "Unable to copy entries from Backup to Windows Hosts File!";
  }
}

}  // namespace

void TForm1::BackupHostfile(GroupItem*) {
  if (!PathExists(platform_.files, HostsFilePath)) return;
  PrepareFileDialog(sd, "Backup Windows Hosts File as...", kBackupFilter);
  if (!platform_.ui.Execute(sd)) return;
  const std::string backupName = BackupFileName(sd.fileName);
  // Yes deletes nothing: the new backup replaces the old one once complete.
  if (PathExists(platform_.files, backupName) &&
      !platform_.ui.Confirm(
          "This backup exist already.\r\nDo you want to overwrite the existing backup?"))
    return;

  BusyCursor busy(platform_.ui);
  const CopyResult result = WriteBackup(platform_.files, HostsFilePath, backupName);
  busy.Restore();
  if (result != CopyResult::Copied) {
    platform_.ui.ShowError(BackupFailureText(result));
    return;
  }
  platform_.ui.ShowInformation("Backup of your Windows Hosts File created.");
}

void TForm1::RestoreHostfile(GroupItem*) {
  PrepareFileDialog(od, "Restore Windows Hosts File...", kBackupFilter);
  if (!platform_.ui.Execute(od)) return;
  // An existing hosts file keeps its whole attribute set, whatever the
  // outcome; a missing one is created with normal attributes.
  ReplaceSystemHostsFile(HostsFileReplacement::Restore(
      "Sorry, we are unable to change the Windows Hosts File protection in order to restore the "
      "backup!",
      [this]() -> std::optional<NotReplaced> {
        std::string parked;
        const CopyResult result =
            CopyFileSafely(platform_.files, od.fileName, HostsFilePath, &parked);
        if (result == CopyResult::Copied) return std::nullopt;
        if (result == CopyResult::TargetTaken)
          return NotReplaced::AnotherProgramsFile(std::move(parked));
        return NotReplaced{NotReplaced::Kind::Error, RestoreFailureText(result), std::move(parked)};
      },
      "Windows Hosts File restored from backup."));
}

}  // namespace vantrel

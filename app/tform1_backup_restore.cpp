// Backup and restore: byte-exact copies of the hosts file to and from ".hfb"
// files the user names.
#include <cstdint>
#include <optional>

#include "app/busy_cursor.h"
#include "app/tform1.h"
#include "hostsfile/backup.h"
#include "hostsfile/existence.h"
#include "hostsfile/protection.h"

namespace vantrel {
namespace {

constexpr const char* kBackupFilter = "Hosts Files (*.hfb)|*.hfb";

const char* BackupFailureText(CopyResult result) {
  switch (result) {
    case CopyResult::SourceUnreadable: return "Unable to read Windows Hosts File!";
    case CopyResult::TargetUnwritable: return "Unable to write backup file!";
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
  // An existing hosts file has its attributes remembered and its protection
  // cleared before the copy; a missing one is created with normal attributes.
  std::optional<std::uint32_t> remembered;
  if (PathExists(platform_.files, HostsFilePath)) {
    remembered = UnprotectRemembering(platform_.files, HostsFilePath);
    if (!remembered) {
      platform_.ui.ShowError(
          "Sorry, we are unable to change the Windows Hosts File protection in order to restore "
          "the backup!");
      return;
    }
  }

  BusyCursor busy(platform_.ui);
  const CopyResult result = CopyFileSafely(platform_.files, od.fileName, HostsFilePath);
  // Written back whatever the outcome: a failed restore leaves the hosts file
  // as it was, still protected if it was. When that fails, the status shows
  // the file as it now is.
  const bool attributesBack =
      !remembered || platform_.files.SetAttributes(HostsFilePath, *remembered);
  if (result == CopyResult::Copied || !attributesBack) SetHostfileStatus();
  busy.Restore();
  if (result != CopyResult::Copied) {
    platform_.ui.ShowError(RestoreFailureText(result));
    return;
  }
  platform_.resolverCache.Flush();  // the restored names count at once
  platform_.ui.ShowInformation(
      "Windows Hosts File restored from backup.\r\nYou may need to restart you pc in order to "
      "apply the changes to your system.");
}

}  // namespace vantrel

// The first group's status line, its action item and reading the system
// hosts file.
#include <optional>

#include "app/hosts_file_replacement.h"
#include "app/tform1.h"
#include "hostsfile/default_hosts_file.h"
#include "hostsfile/hosts_status.h"
#include "hostsfile/protection.h"

namespace vantrel {

void TForm1::SetHostfileStatus() {
  const HostsStatusTexts& texts =
      StatusTextsFor(DetectHostsFileState(platform_.files, HostsFilePath));
  GroupItem& status = RzGroupBar1.GroupStatus().Items()[0];
  GroupItem& action = RzGroupBar1.GroupStatus().Items()[1];
  // Both items change in one repaint.
  const PanelUpdate update(RzGroupBar1);
  status.SetCaption(texts.statusCaption);
  status.SetFontColor(texts.statusColor);
  action.SetCaption(texts.actionCaption);
  action.SetTag(texts.actionCode);
  action.SetHint(texts.actionHint);
}

void TForm1::ProtectHostsFile(GroupItem* sender) {
  // The action is the one the last refresh offered; the file is not looked
  // at again first.
  switch (sender != nullptr ? sender->Tag() : -1) {
    case kActionUnprotect:
      if (!SetReadOnlyFlag(platform_.files, HostsFilePath, false))
        platform_.ui.ShowError("Sorry, we are unable to unprotect your hosts file!");
      break;
    case kActionProtect:
      if (!SetReadOnlyFlag(platform_.files, HostsFilePath, true))
        platform_.ui.ShowError("Sorry, we are unable to protect your hosts file!");
      break;
    case kActionCreate:
      CreateNewHostsFile();
      return;  // the replacement refreshed the status, whatever came of it
    default:
      break;
  }
  SetHostfileStatus();
}

void TForm1::CreateNewHostsFile() {
  // Only a missing file is created: one that appeared since the status was
  // shown is not touched, its protection included.
  ReplaceSystemHostsFile(HostsFileReplacement::Create(
      [this]() -> std::optional<NotReplaced> {
        switch (CreateDefaultHostsFile(platform_.files, HostsFilePath)) {
          case DefaultHostsResult::Created:
            return std::nullopt;
          case DefaultHostsResult::AlreadyThere:
            return NotReplaced::Information(
                "A hosts file has appeared in the meantime, so it was left as it is.");
          case DefaultHostsResult::Failed:
            break;
        }
        return NotReplaced::Error("Sorry, we are unable to create a new hosts file!");
      },
      "New Default Hosts File created."));
}

void TForm1::ReplaceSystemHostsFile(const HostsFileReplacement& replacement) {
  ReplaceHostsFile(platform_, HostsFilePath, [this] { SetHostfileStatus(); }, replacement);
}

void TForm1::ReadWindowsHostsFile(GroupItem*) {
  LoadCurrentHostfile();  // a failure ends the command here, without a refresh
  SetHostfileStatus();
}

}  // namespace vantrel

// The status line and the action item at the top of the command panel.
#include "app/tform1.h"
#include "hostsfile/hosts_status.h"

namespace vantrel {

void TForm1::SetHostfileStatus() {
  const HostsStatusTexts& texts =
      StatusTextsFor(DetectHostsFileState(platform_.files, HostsFilePath));
  GroupItem& status = RzGroupBar1.GroupStatus().Items()[0];
  GroupItem& action = RzGroupBar1.GroupStatus().Items()[1];
  status.SetCaption(texts.statusCaption);
  status.SetFontColor(texts.statusColor);
  action.SetCaption(texts.actionCaption);
  action.SetTag(texts.actionCode);
  action.SetHint(texts.actionHint);
}

}  // namespace vantrel

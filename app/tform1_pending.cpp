// Commands whose behaviour is still to come. Each is already reachable
// through its panel item and, until then, does nothing.
#include "app/tform1.h"

namespace vantrel {

void TForm1::ProtectHostsFile(GroupItem*) {}
void TForm1::ReadWindowsHostsFile(GroupItem*) {}
void TForm1::WriteWindowsHostsFile(GroupItem*) {}
void TForm1::BackupHostfile(GroupItem*) {}
void TForm1::RestoreHostfile(GroupItem*) {}
void TForm1::AddNewEntries(GroupItem*) {}
void TForm1::EditEntries(GroupItem*) {}

}  // namespace vantrel

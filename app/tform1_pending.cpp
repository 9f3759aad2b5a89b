// Commands whose behaviour is still to come. Each is already reachable
// through its panel item and, until then, does nothing.
#include "app/tform1.h"

namespace vantrel {

void TForm1::btnselallClick(GroupItem*) {}
void TForm1::btnselnoneClick(GroupItem*) {}
void TForm1::btninvertClick(GroupItem*) {}
void TForm1::btnremoveClick(GroupItem*) {}
void TForm1::RemoveDoubleEntries(GroupItem*) {}

}  // namespace vantrel

/*
 * Tests ItemTooltip. An item added as static text (last AddItem argument true) never gets a
 * tooltip, even with a hint. Any other item shows its hint up to the first "|", or nothing when
 * the hint is empty.
 */
#include "app/item_tooltip.h"

#include <gtest/gtest.h>

#include "app/tform1.h"

namespace vantrel {
namespace {

TEST(ItemTooltip, ShowsTheHintUpToTheFirstBarAndNothingForStaticText) {
  CommandPanel panel;
  CommandGroup& group = panel.GroupStatus();
  GroupItem& status = group.AddItem("PROTECTED", "a hint", nullptr, true);
  GroupItem& action = group.AddItem("Protect", "", &TForm1::ProtectHostsFile);

  EXPECT_EQ(ItemTooltip(status), "");  // static text never shows one
  EXPECT_EQ(ItemTooltip(action), "");  // no hint, no tooltip
  struct Case {
    const char* hint;
    const char* shown;
  };
  for (const Case c : {Case{"Read the file", "Read the file"}, Case{"Short|Long text", "Short"},
                       Case{"a|b|c", "a"}, Case{"|only long", ""}}) {
    action.SetHint(c.hint);
    EXPECT_EQ(ItemTooltip(action), c.shown) << c.hint;
  }
}

}  // namespace
}  // namespace vantrel

// The command panel model tells its view of changes and notes on each part
// what changed, so the view can repaint and tell screen readers no more than
// it must.
#include "app/command_panel.h"

#include <gtest/gtest.h>

#include "app/tform1.h"
#include "support/allocation_probe.h"
#include "support/panel_items.h"

namespace vantrel {
namespace {

GroupItem& ActionItemOf(CommandPanel& panel) {
  return testing::PanelItem(panel, &TForm1::ProtectHostsFile);
}

class CommandPanelTest : public ::testing::Test {
 protected:
  CommandPanelTest() {
    BuildCommandPanel(panel);
    panel.SetOnChanged([this] {
      ++told;
      changesWhenTold = panel.Changes();
    });
  }

  GroupItem& Status() { return testing::StatusLine(panel); }
  GroupItem& Action() { return ActionItemOf(panel); }

  CommandPanel panel;
  int told = 0;
  PanelChanges changesWhenTold = 0;
};

TEST_F(CommandPanelTest, EachSetterNotesItsOwnChangeOnItsPartAndTellsTheView) {
  const struct {
    const char* what;
    void (*change)(CommandPanel&);
    PanelChanges noted;
  } cases[] = {
      {"caption", [](CommandPanel& p) { ActionItemOf(p).SetCaption("Unprotect"); }, kCaptionChanged},
      {"hint", [](CommandPanel& p) { ActionItemOf(p).SetHint("Click|more"); }, kHintChanged},
      {"colour", [](CommandPanel& p) { ActionItemOf(p).SetFontColor(0x0000FFu); }, kColorChanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel.ClearChanges();
    told = 0;
    c.change(panel);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(changesWhenTold, c.noted);
    EXPECT_EQ(Action().Changes(), c.noted);
    EXPECT_EQ(Status().Changes(), 0);
    // The same value again is no change.
    panel.ClearChanges();
    c.change(panel);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(panel.Changes(), 0);
  }
  panel.ClearChanges();
  panel.GroupImport().SetOpened(false);
  EXPECT_EQ(panel.GroupImport().Changes(), kOpenedChanged);
  EXPECT_EQ(panel.GroupStatus().Changes(), 0);
  EXPECT_EQ(changesWhenTold, kOpenedChanged);
}

TEST_F(CommandPanelTest, TheViewIsToldOnceWhenTheOutermostUpdateEndsWithEveryChange) {
  panel.ClearChanges();
  {
    const PanelUpdate outer(panel);
    Status().SetCaption("PROTECTED");
    {
      const PanelUpdate inner(panel);
      Action().SetHint("Click to unprotect the Windows hosts file.");
    }
    EXPECT_EQ(told, 0);
    Status().SetFontColor(0x00FF00u);
  }
  EXPECT_EQ(told, 1);
  EXPECT_EQ(changesWhenTold, kCaptionChanged | kHintChanged | kColorChanged);
  EXPECT_EQ(Status().Changes(), kCaptionChanged | kColorChanged);
  EXPECT_EQ(Action().Changes(), kHintChanged);
  // Clearing forgets every part's changes, and needs no memory.
  {
    const testing::FailingAllocation failure(0);
    panel.ClearChanges();
    EXPECT_FALSE(failure.Fired());
  }
  EXPECT_EQ(panel.Changes(), 0);
  EXPECT_EQ(Status().Changes(), 0);
  EXPECT_EQ(Action().Changes(), 0);
  // An update without changes tells nothing.
  { const PanelUpdate idle(panel); }
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace vantrel

// Running out of memory while a status refresh changes the command panel:
// whichever allocation fails, the program keeps running with its list, and
// the panel shows the model as it is once the refresh ends.
#include <windows.h>

#include <gtest/gtest.h>

#include "error_box_answers.h"
#include "main_window_fixture.h"
#include "support/allocation_probe.h"
#include "support/panel_items.h"

namespace vantrel::win32::testing {
namespace {

class StatusRefreshMemoryTest : public RunningMainWindowTest {
 protected:
  void SetUp() override { StartWithRows(5); }
};

TEST_F(StatusRefreshMemoryTest, EachAllocationOfTheRefreshMayFailWithoutEndingTheProgram) {
  const ErrorBoxAnswers boxes;  // a window's own failure would show a real box
  const GroupBar& bar = *window.PanelWindow();
  for (std::size_t allowed = 0;; ++allowed) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    // The file changes between protected and not, so every refresh has
    // captions and a colour to change.
    files.files[form.HostsFilePath] =
        vantrel::testing::FakeFile{"127.0.0.1 localhost\n", allowed % 2 == 0 ? 0x21u : 0x20u};
    ui.messages.clear();
    bool fired = false;
    {
      const vantrel::testing::FailingAllocation failure(allowed);
      form.Dispatch([&] { form.SetHostfileStatus(); });
      fired = failure.Fired();
    }
    PumpMessages();
    ASSERT_NE(window.Handle(), nullptr);
    EXPECT_EQ(form.Entries().Count(), 5u);
    EXPECT_EQ(WindowText(window.lblcount()), "5 entries");
    // Shown and told: nothing is left over for a later refresh.
    EXPECT_EQ(form.RzGroupBar1.Changes(), 0);
    ASSERT_EQ(bar.Layout().Groups().size(), 3u);
    EXPECT_EQ(bar.Layout().Groups()[0].items.size(), form.RzGroupBar1.GroupStatus().Items().size());
    if (!fired) {
      EXPECT_GT(allowed, 0u) << "no allocation was made to fail";
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(vantrel::testing::StatusLine(form.RzGroupBar1).Caption(), allowed % 2 == 0 ? "PROTECTED" : "UNPROTECTED");
      break;
    }
    // The command's own failure is told as such, in its box.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Out of memory.");
  }
  EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
}  // namespace vantrel::win32::testing

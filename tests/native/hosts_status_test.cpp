// The status line and action item follow the hosts file's state.
#include "hostsfile/hosts_status.h"

#include <gtest/gtest.h>

#include <ostream>

#include "app/tform1.h"
#include "support/case_name.h"
#include "support/fake_platform.h"
#include "support/panel_items.h"

namespace vantrel {
namespace {

using testing::FakeFile;
using testing::FakePlatform;

using testing::kHosts;

// One row of the status table: the attributes the fake hosts file gets, or none for no file at
// all, and what the status line and the action item must then show: caption, font colour, tag and
// hint.
struct StatusCase {
  const char* name;
  std::optional<std::uint32_t> attributes;  // none: no file at the path
  const char* status;
  std::uint32_t color;
  const char* action;
  std::int32_t tag;
  const char* hint;
};

// What a failure names the case by: the state and the attributes behind it.
void PrintTo(const StatusCase& c, std::ostream* out) {
  *out << c.name << " (";
  if (c.attributes) {
    *out << "attributes 0x" << std::hex << *c.attributes << std::dec;
  } else {
    *out << "no file";
  }
  *out << ")";
}

// Each case gets a fresh fake platform and a form built over it. The fake is declared before the
// form, so it already exists when the form is constructed from fake.platform.
class HostsStatusTest : public ::testing::TestWithParam<StatusCase> {
 protected:
  FakePlatform fake;
  TForm1 form{fake.platform};
};

TEST_P(HostsStatusTest, SetsBothItemsFromTheTable) {
  const StatusCase& c = GetParam();
  // A file is placed only when the case gives attributes, so the Missing case leaves the path
  // empty. The bytes do not matter here; only the attributes decide the state.
  if (c.attributes) fake.files.files[kHosts] = FakeFile{"127.0.0.1 localhost\r\n", *c.attributes};
  form.HostsFilePath = kHosts;
  // HostsFilePath is set first because SetHostfileStatus reads whatever is at that path.
  form.SetHostfileStatus();

  const GroupItem& status = testing::StatusLine(form.RzGroupBar1);
  EXPECT_EQ(status.Caption(), c.status);
  EXPECT_EQ(status.FontColor(), c.color);
  EXPECT_TRUE(status.Bold());
  // The action item is found by the command it runs, so the lookup stays the same while its
  // caption, tag and hint change with the state.
  const GroupItem& action = testing::PanelItem(form.RzGroupBar1, &TForm1::ProtectHostsFile);
  EXPECT_EQ(action.Caption(), c.action);
  EXPECT_EQ(action.Tag(), c.tag);
  EXPECT_EQ(action.Hint(), c.hint);
  // The rest stay as designed.
  EXPECT_EQ(testing::PanelItem(form.RzGroupBar1, &TForm1::ReadWindowsHostsFile).Caption(),
            "Read Windows Hosts File");
}

// Each instance is named by testing::CaseName, and a failing case prints itself through PrintTo
// above.
INSTANTIATE_TEST_SUITE_P(
    States, HostsStatusTest,
    ::testing::Values(
        StatusCase{"Missing", std::nullopt, "NO HOSTS FILE", 0xFF, "Create New Hosts File", 2,
                   "Click to create a new default Windows hosts file."},
        StatusCase{"Folder", 0x10, "NO HOSTS FILE", 0xFF, "Create New Hosts File", 2,
                   "Click to create a new default Windows hosts file."},
        StatusCase{"ReadOnlyFolder", 0x11, "NO HOSTS FILE", 0xFF, "Create New Hosts File", 2,
                   "Click to create a new default Windows hosts file."},
        StatusCase{"Protected", 0x21, "PROTECTED", 0x8000, "Unprotect Hosts File", 0,
                   "Click to unprotect the Windows hosts file."},
        StatusCase{"ProtectedHiddenSystem", 0x27, "PROTECTED", 0x8000, "Unprotect Hosts File", 0,
                   "Click to unprotect the Windows hosts file."},
        StatusCase{"Unprotected", 0x20, "UNPROTECTED", 0xFF, "Protect Hosts File", 1,
                   "Click to protect the Windows hosts file."},
        StatusCase{"UnprotectedNoBits", 0x0, "UNPROTECTED", 0xFF, "Protect Hosts File", 1,
                   "Click to protect the Windows hosts file."}),
    testing::CaseName());

// The form starts from a protected file; the file is then erased and the status refreshed again.
// After that refresh the line must be red, the action's tag must be 2 as in the Missing case, and
// the view must have been told exactly once.
TEST(HostsStatusRefresh, FollowsTheFileAndTellsTheView) {
  FakePlatform fake;
  TForm1 form(fake.platform);
  form.HostsFilePath = kHosts;
  fake.files.files[kHosts] = FakeFile{"", 0x21};
  form.SetHostfileStatus();
  // The count is taken after the first refresh, so only the second refresh's notifications are
  // compared.
  const int changesBefore = fake.view.panelChanged;

  fake.files.files.erase(kHosts);
  form.SetHostfileStatus();
  // Here the items are reached by index: item 0 is the status line and item 1 is the action item.
  const auto& items = form.RzGroupBar1.GroupStatus().Items();
  EXPECT_EQ(items[0].Caption(), "NO HOSTS FILE");
  EXPECT_EQ(items[0].FontColor(), kColorRed);
  EXPECT_EQ(items[1].Tag(), 2);
  EXPECT_EQ(fake.view.panelChanged, changesBefore + 1);  // both items in one repaint
}

}  // namespace
}  // namespace vantrel

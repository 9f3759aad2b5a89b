// The panel's group states and status items in the running program, through
// the real settings file and the prefix's real hosts file.
#include "end_to_end_fixture.h"

namespace vantrel::win32::testing {
namespace {

using PanelStateEndToEnd = EndToEndTest;

// Closing only the Editing group and leaving through the exit button must write one line per group
// into the settings file, 1 for opened and 0 for closed, with Editing stored as Group2.
TEST_F(PanelStateEndToEnd, GroupStatesSurviveExitAndANewWindow) {
  form().RzGroupBar1.GroupEditing().SetOpened(false);
  SendMessageA(window->btnexit(), BM_CLICK, 0, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindow(window->Handle()));
  EXPECT_EQ(ReadBytes(SettingsPath()), "[GroupState]\r\nGroup0=1\r\nGroup1=1\r\nGroup2=0\r\n");

  // Reopening builds a new window that reads the states back from the file, so the checks below
  // prove they came from disk.
  Close();
  Open();
  EXPECT_TRUE(form().RzGroupBar1.GroupStatus().Opened());
  EXPECT_TRUE(form().RzGroupBar1.GroupImport().Opened());
  EXPECT_FALSE(form().RzGroupBar1.GroupEditing().Opened());
}

TEST_F(PanelStateEndToEnd, TheCloseBoxStoresNothing) {
  // The seeded file keeps an unrelated section and closes Group1, so after reopening the Import
  // group starts closed.
  WriteBytes(SettingsPath(), "[Other]\r\nkeep=me\r\n[GroupState]\r\nGroup1=0\r\n");
  Close();
  Open();
  EXPECT_FALSE(form().RzGroupBar1.GroupImport().Opened());
  form().RzGroupBar1.GroupStatus().SetOpened(false);
  // Leaving through WM_CLOSE rather than the exit button must leave the file byte for byte as
  // seeded, even though Status was just closed.
  SendMessageA(window->Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window->Handle()));
  EXPECT_EQ(ReadBytes(SettingsPath()), "[Other]\r\nkeep=me\r\n[GroupState]\r\nGroup1=0\r\n");
}

// Runs for real only under an unprivileged user (see wine_tests_read_only).
using ReadOnlyEnforcedEndToEnd = EndToEndTest;

TEST_F(ReadOnlyEnforcedEndToEnd, AReadOnlySettingsFileShowsTheErrorAndKeepsTheWindowOpen) {
  // Where this user can still write a read-only file, the failure cannot happen, so the test is
  // skipped.
  if (!ReadOnlyIsEnforced(folder)) GTEST_SKIP() << "read-only is not enforced for this user";
  WriteBytes(SettingsPath(), "[GroupState]\r\nGroup0=1\r\n");
  SetFileAttributesA(SettingsPath().c_str(), FILE_ATTRIBUTE_READONLY);

  SendMessageA(window->btnexit(), BM_CLICK, 0, 0);
  PumpMessages();
  // The failed write must show exactly one error naming the settings path, and the window must
  // stay open.
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].kind, "error");
  EXPECT_EQ(ui->messages[0].text, "Unable to write to " + SettingsPath() + ".");
  EXPECT_TRUE(IsWindow(window->Handle()));
  // Clearing the attribute again keeps the file writable after the test.
  SetFileAttributesA(SettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
}

using HostsFileStatusEndToEnd = HostsFileEndToEndTest;

TEST_F(HostsFileStatusEndToEnd, StatusItemsFollowTheRealHostsFile) {
  EXPECT_EQ(hostsPath, [] {
    char folder[MAX_PATH];
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\drivers\\etc\\hosts";
  }());

  // Each call to SetHostfileStatus reads the file's attributes again, so the status items follow
  // every change made here.
  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  form().SetHostfileStatus();
  EXPECT_EQ(Status(), "UNPROTECTED");
  EXPECT_EQ(Action(), "Protect Hosts File");

  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_READONLY);
  form().SetHostfileStatus();
  EXPECT_EQ(Status(), "PROTECTED");
  EXPECT_EQ(vantrel::testing::StatusLine(form().RzGroupBar1).FontColor(), 0x008000u);

  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The read-only attribute is cleared first, or DeleteFileA could refuse to remove the file.
  ASSERT_TRUE(DeleteFileA(hostsPath.c_str()));
  form().SetHostfileStatus();
  EXPECT_EQ(Status(), "NO HOSTS FILE");
  EXPECT_EQ(Action(), "Create New Hosts File");

  // A folder in the file's place counts as no hosts file.
  ASSERT_TRUE(CreateDirectoryA(hostsPath.c_str(), nullptr));
  form().SetHostfileStatus();
  EXPECT_EQ(Status(), "NO HOSTS FILE");
}

}  // namespace
}  // namespace vantrel::win32::testing

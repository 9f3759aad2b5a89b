// The first group's commands on the prefix's real hosts file, clicked in the
// running program.
#include "end_to_end_fixture.h"
#include "file_holder.h"
#include "file_times.h"

#include <commctrl.h>

#include <chrono>

#include "hostsfile/default_hosts_file.h"
#include "platform/safe_write.h"
#include "win32/handles.h"

namespace vantrel::win32::testing {
namespace {

constexpr const char* kWrittenAndProtected =
    "Windows Hosts File written and protected.\r\nYou may need to restart you pc in order to "
    "apply the changes to your system.";

class HostsFileCommandsEndToEnd : public HostsFileEndToEndTest {
 protected:
  void Click(ItemHandler command) {
    ui->messages.clear();
    vantrel::testing::ClickCommand(form(), command);
  }
  void ClickAction() { Click(&TForm1::ProtectHostsFile); }
  void ClickRead() { Click(&TForm1::ReadWindowsHostsFile); }
  void ClickWrite() { Click(&TForm1::WriteWindowsHostsFile); }
  DWORD Attributes() { return GetFileAttributesA(hostsPath.c_str()); }
  // A protected hosts file of `bytes`, and one row in the list to write.
  void ProtectedHostsAndOneRow(const std::string& bytes) {
    WriteBytes(hostsPath, bytes);
    SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_READONLY);
    form().SetHostfileStatus();
    form().Entries().Append("127.0.0.1", "localhost");
  }
  // True while part of the panel still waits for its paint.
  bool PanelWaitsForPaint() { return GetUpdateRect(window->RzGroupBar1(), nullptr, FALSE) != FALSE; }
};

TEST_F(HostsFileCommandsEndToEnd, ProtectAndUnprotectShowAtOnceInTheStatusItems) {
  WriteBytes(hostsPath, "127.0.0.1 localhost\r\n");
  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
  form().SetHostfileStatus();
  ASSERT_EQ(Status(), "UNPROTECTED");

  ClickAction();
  EXPECT_EQ(Attributes(), DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY});
  EXPECT_EQ(Status(), "PROTECTED");
  EXPECT_EQ(Action(), "Unprotect Hosts File");
  EXPECT_FALSE(PanelWaitsForPaint()) << "the new status is painted before the click returns";

  ClickAction();
  EXPECT_EQ(Attributes(), DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN});
  EXPECT_EQ(Status(), "UNPROTECTED");
  EXPECT_FALSE(PanelWaitsForPaint());
  EXPECT_TRUE(ui->messages.empty());
}

TEST_F(HostsFileCommandsEndToEnd, CreatesTheDefaultFileWhenThereIsNone) {
  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(DeleteFileA(hostsPath.c_str()));
  form().SetHostfileStatus();
  ASSERT_EQ(Action(), "Create New Hosts File");

  ClickAction();
  EXPECT_EQ(ReadBytes(hostsPath), DefaultHostsText);
  EXPECT_EQ(Attributes() & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "New Default Hosts File created.");
  EXPECT_EQ(Status(), "UNPROTECTED");
  EXPECT_EQ(form().Entries().Count(), 0u);  // not read into the list
}

// A power cut in the middle of replacing the hosts file left the old bytes
// parked beside it, the new ones in the write's temporary file, and no hosts
// file. The next write into the folder (here: "Create New Hosts File", then
// the write of the list) removes that temporary file, never the parked one.
TEST_F(HostsFileCommandsEndToEnd, AParkedOldHostsFileSurvivesTheNextWrite) {
  const std::string etc = hostsPath.substr(0, hostsPath.find_last_of('\\') + 1);
  const std::string unplaced = etc + "~vantrel-0123456789ab.tmp";
  const std::string parked = ParkedName(unplaced, 0);
  struct RemovedAfterwards {
    std::string path;
    ~RemovedAfterwards() { DeleteFileW(WideFromUtf8(path).c_str()); }
  } const cleanUp[] = {{unplaced}, {parked}};
  WriteBytes(parked, "10.0.0.1 old.example\r\n");
  WriteBytes(unplaced, "0.0.0.0 new.example\r\n");
  for (const std::string& path : {parked, unplaced}) SetLastWritten(path, -std::chrono::hours(2));
  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(DeleteFileA(hostsPath.c_str()));
  form().SetHostfileStatus();
  ASSERT_EQ(Action(), "Create New Hosts File");

  ClickAction();
  form().Entries().Append("127.0.0.1", "localhost");
  ClickWrite();
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, kWrittenAndProtected);
  EXPECT_EQ(ReadBytes(hostsPath), "127.0.0.1 localhost\r\n");
  EXPECT_EQ(ReadBytes(parked), "10.0.0.1 old.example\r\n") << "the old hosts file is gone";
  EXPECT_EQ(GetFileAttributesW(WideFromUtf8(unplaced).c_str()), INVALID_FILE_ATTRIBUTES)
      << "the write left what the power cut left";
}

TEST_F(HostsFileCommandsEndToEnd, WriteThenReadGivesBackTheRowsProtected) {
  WriteBytes(hostsPath, "# old\r\n10.0.0.1 old.example\r\n");
  form().SetHostfileStatus();
  form().Entries().Append("127.0.0.1", "localhost");
  form().Entries().Append("0.0.0.0", "ads.example");

  ClickWrite();
  EXPECT_EQ(ReadBytes(hostsPath), "127.0.0.1 localhost\r\n0.0.0.0 ads.example\r\n");
  EXPECT_TRUE(Attributes() & FILE_ATTRIBUTE_READONLY);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].kind, "information");
  EXPECT_EQ(Status(), "PROTECTED");

  form().Entries().Clear();
  ClickRead();
  PumpMessages();
  ASSERT_EQ(form().Entries().Count(), 2u);
  EXPECT_EQ(form().Entries().Row(1), (HostsEntry{"0.0.0.0", "ads.example"}));
  EXPECT_EQ(ListView_GetItemCount(window->lvhosts()), 2);
  EXPECT_EQ(WindowText(window->lblcount()), "2 entries");
}

// Another program holds the hosts file, shared with nobody, while the write
// runs: a moment (a third of the second that is waited) is waited out, a
// hold far beyond that second fails as before.
TEST_F(HostsFileCommandsEndToEnd, AHostsFileHeldForAMomentIsWrittenAndProtected) {
  ProtectedHostsAndOneRow("10.0.0.1 old.example\r\n");
  {
    const OtherProcessHold holder(hostsPath, std::chrono::milliseconds(300));
    ClickWrite();
  }
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, kWrittenAndProtected);
  EXPECT_EQ(ReadBytes(hostsPath), "127.0.0.1 localhost\r\n");
  EXPECT_TRUE(Attributes() & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Status(), "PROTECTED");
}

TEST_F(HostsFileCommandsEndToEnd, AHostsFileHeldLongMakesTheWriteFailAndStaysProtected) {
  ProtectedHostsAndOneRow("10.0.0.1 kept.example\r\n");
  {
    // Held until the command has given up.
    const OtherProcessHold holder(hostsPath, kHoldUntilReleased);
    ClickWrite();
  }
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Unable to write to the Windows hosts file!");
  EXPECT_EQ(ReadBytes(hostsPath), "10.0.0.1 kept.example\r\n");
  EXPECT_TRUE(Attributes() & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Status(), "PROTECTED");
  EXPECT_EQ(Action(), "Unprotect Hosts File");
}

}  // namespace
}  // namespace vantrel::win32::testing

// Backup and restore through the real dialogs, on the prefix's real hosts
// file, which each test puts back as it found it.
#include "end_to_end_fixture.h"
#include "file_dialog_answers.h"
#include "file_holder.h"

#include <chrono>

namespace vantrel::win32::testing {
namespace {

// The exact text the program shows after a successful backup; the tests compare it whole, so any
// change to the wording must be made here too.
const std::string kBackupCreated = "Backup of your Windows Hosts File created.";
const std::string kRestored =
    "Windows Hosts File restored from backup.\r\nYou may need to restart you pc in order to "
    "apply the changes to your system.";
// CR LF, a lone LF, NUL bytes, bytes above 127 and no line break at the end.
const std::string kTrickyBytes = std::string("127.0.0.1 a\r\n\0\0x\n\xe9\xff tail", 23);

// Each test runs against the prefix's real hosts file, so SetUp records its bytes and attributes
// before anything touches them, and TearDown writes both back.
class BackupRestoreEndToEnd : public EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    dialogs.Attach(*ui);
    hostsPath = form().HostsFilePath;
    saved = ReadBytes(hostsPath);
    savedAttributes = GetFileAttributesA(hostsPath.c_str());
  }
  void TearDown() override {
    // The base fixture is torn down first. The saved attributes are set last, so a read-only or
    // hidden original is what stays in place.
    EndToEndTest::TearDown();
    WriteBytes(hostsPath, saved);
    SetFileAttributesA(hostsPath.c_str(), savedAttributes);
  }

  // Old messages are cleared so each check sees only this command's messages. Exactly one dialog
  // answer is queued, and messages are pumped so the command's posted work finishes before the
  // caller checks results.
  void Click(ItemHandler command, const std::string& answer) {
    ui->messages.clear();
    dialogs.answers = {answer};
    vantrel::testing::ClickCommand(form(), command);
    PumpMessages();
  }
  void Backup(const std::string& answer) { Click(&TForm1::BackupHostfile, answer); }
  void Restore(const std::string& answer) { Click(&TForm1::RestoreHostfile, answer); }
  void ExpectOneMessage(const std::string& kind, const std::string& text) {
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].kind, kind);
    EXPECT_EQ(ui->messages[0].text, text);
    // The check also demands that the busy state has ended, so a command that reports its message
    // but stays busy still fails.
    EXPECT_FALSE(ui->Busy());
  }
  // Reads the caption of the status line in the group bar, such as "PROTECTED" or "NO HOSTS FILE".
  std::string Status() { return vantrel::testing::StatusLine(form().RzGroupBar1).Caption(); }
  DWORD HostsAttributes() { return GetFileAttributesA(hostsPath.c_str()); }

  FileDialogAnswers dialogs;
  std::string hostsPath;
  std::string saved;
  DWORD savedAttributes = 0;
};

TEST_F(BackupRestoreEndToEnd, BackupIsAByteForByteCopyOfTheHostsFile) {
  // The dialog answers "first.txt", but the file checked below is "first.hfb": the backup is
  // expected under the .hfb extension whatever extension was typed.
  Backup(folder + "\\first.txt");
  EXPECT_EQ(dialogs.titles.back(), "Backup Windows Hosts File as...");
  ExpectOneMessage("information", kBackupCreated);
  EXPECT_EQ(ReadBytes(folder + "\\first.hfb"), saved);

  // An old backup that is hidden is replaced after Yes by a plain new file.
  WriteBytes(hostsPath, kTrickyBytes);
  SetFileAttributesA((folder + "\\first.hfb").c_str(), FILE_ATTRIBUTE_HIDDEN);
  ui->confirmAnswers = {true};
  Backup(folder + "\\first.txt");
  // The confirm message comes first and the success message second, so Yes must lead to the backup
  // being written.
  ASSERT_EQ(ui->messages.size(), 2u);
  EXPECT_EQ(ui->messages[0].kind, "confirm");
  EXPECT_EQ(ui->messages[1].text, kBackupCreated);
  EXPECT_EQ(ReadBytes(folder + "\\first.hfb"), kTrickyBytes);
  // Only the hidden bit is tested: the replaced backup must be a plain file, not one that keeps
  // the old hidden flag.
  EXPECT_EQ(GetFileAttributesA((folder + "\\first.hfb").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(ReadBytes(hostsPath), kTrickyBytes);
}

TEST_F(BackupRestoreEndToEnd, RestoreOverAProtectedHostsFileKeepsItProtected) {
  const std::string backup = folder + "\\new.hfb";
  WriteBytes(backup, kTrickyBytes);
  ASSERT_TRUE(SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  const DWORD before = HostsAttributes();

  Restore(backup);
  EXPECT_EQ(dialogs.titles.back(), "Restore Windows Hosts File...");
  ExpectOneMessage("information", kRestored);
  EXPECT_EQ(ReadBytes(hostsPath), kTrickyBytes);
  EXPECT_EQ(HostsAttributes(), before);
  EXPECT_EQ(Status(), "PROTECTED");
}

TEST_F(BackupRestoreEndToEnd, RestoreWithoutAHostsFileCreatesAnUnprotectedOne) {
  const std::string backup = folder + "\\new.hfb";
  WriteBytes(backup, kTrickyBytes);
  SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_READONLY);  // not carried over
  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(DeleteFileA(hostsPath.c_str()));
  // The status is refreshed after the delete, because the form does not notice the missing file on
  // its own.
  form().SetHostfileStatus();
  ASSERT_EQ(Status(), "NO HOSTS FILE");

  Restore(backup);
  ExpectOneMessage("information", kRestored);
  EXPECT_EQ(ReadBytes(hostsPath), kTrickyBytes);
  EXPECT_EQ(HostsAttributes() & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(Status(), "UNPROTECTED");
  SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(BackupRestoreEndToEnd, ABackupHeldOpenElsewhereLeavesTheHostsFileUntouched) {
  const std::string backup = folder + "\\held.hfb";
  WriteBytes(backup, kTrickyBytes);
  // Making the hosts file read-only first lets the final check show that a failed restore leaves
  // both its bytes and its attributes alone.
  ASSERT_TRUE(SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_READONLY));
  const DWORD before = HostsAttributes();
  {
    // Even a reader that lets others read and write shuts out a copy that
    // shares nothing.
    UniqueHandle reader(CreateFileA(backup.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    ASSERT_NE(reader.get(), INVALID_HANDLE_VALUE);
    Restore(backup);
  }
  ExpectOneMessage("error", "Unable to read Windows Hosts File Backup!");
  EXPECT_EQ(ReadBytes(hostsPath), saved);
  EXPECT_EQ(HostsAttributes(), before);
}

TEST_F(BackupRestoreEndToEnd, AHostsFileHeldOpenElsewhereCannotBeBackedUp) {
  UniqueHandle reader(CreateFileA(hostsPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(reader.get(), INVALID_HANDLE_VALUE);
  Backup(folder + "\\x.txt");
  ExpectOneMessage("error", "Unable to read Windows Hosts File!");
  // Neither the .hfb file nor any other entry may exist in the temp folder, so a failed read
  // leaves no partial or temporary file behind.
  EXPECT_EQ(GetFileAttributesA((folder + "\\x.hfb").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 0);
}

// Another program holds the hosts file, shared with nobody, while the
// backup runs: a moment (a third of the second that is waited) is waited
// out, a hold that outlasts the command fails as before.
TEST_F(BackupRestoreEndToEnd, AHostsFileHeldForAMomentIsBackedUp) {
  WriteBytes(hostsPath, kTrickyBytes);
  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_READONLY);
  {
    // The hold lasts 300 ms, which is shorter than the time the command waits, so the backup
    // should succeed once the hold ends.
    const OtherProcessHold holder(hostsPath, std::chrono::milliseconds(300));
    Backup(folder + "\\held.hfb");
  }
  ExpectOneMessage("information", kBackupCreated);
  EXPECT_EQ(ReadBytes(folder + "\\held.hfb"), kTrickyBytes);
  EXPECT_EQ(ReadBytes(hostsPath), kTrickyBytes);
  EXPECT_TRUE(HostsAttributes() & FILE_ATTRIBUTE_READONLY);
}

TEST_F(BackupRestoreEndToEnd, AHostsFileHeldLongMakesTheBackupFail) {
  WriteBytes(hostsPath, kTrickyBytes);
  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_READONLY);
  // The status is refreshed after the file is made read-only, so "PROTECTED" at the end shows that
  // the failure did not change it.
  form().SetHostfileStatus();
  {
    // Held until the command has given up.
    const OtherProcessHold holder(hostsPath, kHoldUntilReleased);
    Backup(folder + "\\held.hfb");
  }
  ExpectOneMessage("error", "Unable to read Windows Hosts File!");
  // No backup file may be created when the source could not be read.
  EXPECT_EQ(GetFileAttributesA((folder + "\\held.hfb").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ReadBytes(hostsPath), kTrickyBytes);
  EXPECT_TRUE(HostsAttributes() & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Status(), "PROTECTED");
}

}  // namespace
}  // namespace vantrel::win32::testing

// Vantrel in a folder whose name the ANSI code page (1252 here) cannot
// spell: the settings file beside the real executable, the file dialogs that
// open in that folder, and the files that the commands read and write there.
#include <windows.h>

#include "app/window_rules.h"
#include "end_to_end_fixture.h"
#include "file_dialog_answers.h"
#include "platform/windows_path.h"
#include "started_program.h"

namespace vantrel::win32::testing {
namespace {

const std::string kFolderName = "Vantrel Łódź 日本";
const std::string kFileName = "Łódź 日本";

std::string MakeFolderIn(const vantrel::testing::TempFolder& temp) {
  const std::string folder = Utf8FromWide(temp.Path().wstring()) + "\\" + kFolderName;
  EXPECT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr)) << GetLastError();
  return folder;
}

// Starts the program, presses Exit and waits for the program to end, which
// it does only when the settings could be written.
void RunAndExit(const std::string& exe) {
  const Started app = Start(exe, FolderOf(exe));
  ASSERT_TRUE(app.process);
  const HWND window = WaitForMainWindow(app, 15000);
  ASSERT_NE(window, nullptr) << "no main window within 15 s";
  const HWND exit = FindWindowExW(window, nullptr, nullptr, L"Exit");
  ASSERT_NE(exit, nullptr);
  PostMessageW(exit, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitForExit(app, 10000)) << "Exit did not end the program";
}

TEST(AnyFolderNameProgram, SettingsAreWrittenOnExitAndReadAtTheNextStart) {
  const vantrel::testing::TempFolder temp;
  const std::string folder = MakeFolderIn(temp);
  const std::string exe = folder + "\\Vantrel.exe";
  ASSERT_TRUE(CopyFileW(WideFromUtf8(WinePath(VANTREL_EXE_UNIX_PATH)).c_str(),
                        WideFromUtf8(exe).c_str(), FALSE));
  const std::string settings = folder + "\\Vantrel.ini";

  RunAndExit(exe);
  EXPECT_EQ(ReadBytes(settings), "[GroupState]\r\nGroup0=1\r\nGroup1=1\r\nGroup2=1\r\n");

  // Read back at the start, the group stays closed and is stored as such.
  WriteBytes(settings, "[GroupState]\r\nGroup0=1\r\nGroup1=0x0\r\nGroup2=1\r\n");
  RunAndExit(exe);
  EXPECT_EQ(ReadBytes(settings), "[GroupState]\r\nGroup0=1\r\nGroup1=0\r\nGroup2=1\r\n");
}

class AnyFolderName : public HostsFileEndToEndTest {
 protected:
  void SetUp() override {
    folder = MakeFolderIn(temp);
    HostsFileEndToEndTest::SetUp();
    dialogs.Attach(*ui);
  }

  void Click(ItemHandler command, const std::string& answer) {
    ui->messages.clear();
    dialogs.answers = {answer};
    vantrel::testing::ClickCommand(form(), command);
    PumpMessages();
  }
  void ExpectOneMessage(const std::string& kind, const std::string& text) {
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].kind, kind);
    EXPECT_EQ(ui->messages[0].text, text);
  }

  FileDialogAnswers dialogs;
};

TEST_F(AnyFolderName, ImportMergeAndExportThroughTheDialogs) {
  const std::string source = folder + "\\" + kFileName + ".txt";
  WriteBytes(source, "0.0.0.0 ads.example\r\n");

  // A bare name is found only in the folder the dialog opened in: the
  // executable's.
  Click(&TForm1::ImportHostfile, kFileName + ".txt");
  EXPECT_EQ(form().Entries().Count(), 1u);
  const std::string target = folder + "\\日本 export.txt";
  Click(&TForm1::ExportHostfile, target);
  ExpectOneMessage("information", "Entries exported as " + target);
  EXPECT_EQ(ReadBytes(target), "0.0.0.0 ads.example\r\n");

  // The second export replaces the file of that name.
  Click(&TForm1::MergeHostsFile, source);
  EXPECT_EQ(form().Entries().Count(), 2u);
  Click(&TForm1::ExportHostfile, target);
  EXPECT_EQ(ReadBytes(target), "0.0.0.0 ads.example\r\n0.0.0.0 ads.example\r\n");

  Click(&TForm1::ExportHostfile, "");  // offers the last name again, then cancels
  EXPECT_EQ(dialogs.offered.back(), "日本 export.txt");
}

TEST_F(AnyFolderName, BackupAndRestoreThroughTheDialogs) {
  const std::string backup = folder + "\\" + kFileName + ".hfb";
  Click(&TForm1::BackupHostfile, folder + "\\" + kFileName + ".txt");
  ExpectOneMessage("information", "Backup of your Windows Hosts File created.");
  EXPECT_EQ(ReadBytes(backup), saved);

  // The existing backup is found under its name and replaced after Yes.
  ui->confirmAnswers = {true};
  Click(&TForm1::BackupHostfile, folder + "\\" + kFileName);
  ASSERT_EQ(ui->messages.size(), 2u);
  EXPECT_EQ(ui->messages[0].kind, "confirm");

  WriteBytes(backup, "127.0.0.1 restored.example\r\n");
  Click(&TForm1::RestoreHostfile, backup);
  ExpectOneMessage("information",
                   "Windows Hosts File restored from backup.\r\nYou may need to restart you pc in "
                   "order to apply the changes to your system.");
  EXPECT_EQ(ReadBytes(hostsPath), "127.0.0.1 restored.example\r\n");
}

TEST_F(AnyFolderName, AFailingOpenNamesThePathInItsMessage) {
  const std::string source = folder + "\\" + kFileName + ".txt";
  WriteBytes(source, "1.2.3.4 a\r\n");
  const UniqueHandle writer(CreateFileW(WideFromUtf8(source).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
  ASSERT_NE(writer.get(), INVALID_HANDLE_VALUE);

  Click(&TForm1::ImportHostfile, source);
  ExpectOneMessage("error", WithClosingFullStop("Cannot open file \"" + source + "\". " +
                                                SystemErrorText(ERROR_SHARING_VIOLATION)));
}

}  // namespace
}  // namespace vantrel::win32::testing

// Import, merge and export through the real file dialogs (answered by a
// script) on real files.
#include <deque>

#include "app/window_rules.h"
#include "end_to_end_fixture.h"
#include "file_dialog_answers.h"

namespace vantrel::win32::testing {
namespace {

// File dialogs are answered in order from `answers`, while the names they offered and their titles
// are recorded; the three members are references into `dialogs`.
class ImportExportEndToEnd : public EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    dialogs.Attach(*ui);
  }

  // Messages are cleared first so that each command's messages stand alone. Queued messages are
  // pumped, and the count label is returned as the visible row count.
  std::string Click(ItemHandler command) {
    ui->messages.clear();
    vantrel::testing::ClickCommand(form(), command);
    PumpMessages();
    return WindowText(window->lblcount());
  }
  std::string Import() { return Click(&TForm1::ImportHostfile); }
  std::string Export() { return Click(&TForm1::ExportHostfile); }
  std::string Merge() { return Click(&TForm1::MergeHostsFile); }

  FileDialogAnswers dialogs;
  std::deque<std::string>& answers = dialogs.answers;
  std::vector<std::string>& offered = dialogs.offered;
  std::vector<std::string>& titles = dialogs.titles;
};

TEST_F(ImportExportEndToEnd, ImportMergeAndExportRealFiles) {
  const std::string source = folder + "\\lists.txt";
  // The file has a comment line, a trailing inline comment, and a tab separator; import keeps the
  // two rows, and merging the same file appends them again, duplicates included.
  WriteBytes(source, "# ads\r\n0.0.0.0 ads.example # tracker\n127.0.0.1\tlocalhost\r\n");

  answers = {source};
  EXPECT_EQ(Import(), "2 entries");
  EXPECT_EQ(titles.back(), "Import Hosts File...");
  answers = {source};
  EXPECT_EQ(Merge(), "4 entries");
  EXPECT_EQ(titles.back(), "Merge Entries from...");
  EXPECT_EQ(form().Entries().Row(3), (HostsEntry{"127.0.0.1", "localhost"}));

  const std::string target = folder + "\\exported";  // no extension is added
  answers = {target};
  Export();
  EXPECT_EQ(titles.back(), "Export Hosts File...");
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].kind, "information");
  EXPECT_EQ(ui->messages[0].text, "Entries exported as " + target);
  EXPECT_EQ(ReadBytes(target),
            "0.0.0.0 ads.example\r\n127.0.0.1 localhost\r\n0.0.0.0 ads.example\r\n"
            "127.0.0.1 localhost\r\n");

  // The save dialog offers the name chosen last time (in its folder);
  // cancelling changes nothing.
  answers = {""};
  // An empty answer cancels the dialog: no message appears and the list is unchanged.
  Export();
  EXPECT_EQ(offered.back(), "exported");
  EXPECT_TRUE(ui->messages.empty());
  EXPECT_EQ(form().Entries().Count(), 4u);
}

TEST_F(ImportExportEndToEnd, AFileHeldOpenForWritingFailsToImportWithTheSystemsText) {
  // A handle of this test keeps the file open for writing. Merge's failed open keeps the one
  // existing row and reports the path with the system's sharing-violation text and a closing full
  // stop, then leaves the ui not busy.
  const std::string source = folder + "\\busy.txt";
  WriteBytes(source, "1.2.3.4 a\r\n");
  form().Entries().Append("9.9.9.9", "kept-by-merge");
  UniqueHandle writer(CreateFileA(source.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(writer.get(), INVALID_HANDLE_VALUE);

  answers = {source};
  EXPECT_EQ(Merge(), "1 entry");  // merge keeps what was there
  ASSERT_EQ(ui->messages.size(), 1u);
  const std::string expected = "Cannot open file \"" + source + "\". " +
                               SystemErrorText(ERROR_SHARING_VIOLATION);
  EXPECT_EQ(ui->messages[0].text, WithClosingFullStop(expected));
  EXPECT_FALSE(ui->Busy());

  answers = {source};
  EXPECT_EQ(Import(), "0 entries");  // import had emptied the list first
}

}  // namespace
}  // namespace vantrel::win32::testing

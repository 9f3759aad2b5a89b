// The "Import and Export" commands with scripted dialog answers.
#include <gtest/gtest.h>

#include <functional>

#include "app/tform1.h"
#include "support/fake_platform.h"

namespace vantrel {
namespace {

using testing::FakeFile;
using testing::FakePlatform;

// The filter that every import, merge and export dialog must offer.
const std::string kFilter = "Hosts Files (*.txt)|*.txt";

// Every test starts with a two-entry file in C:\data and a list holding one old row whose count
// text reads "1 entry". A command that touches neither the list nor the view leaves both exactly
// as set here.
class ImportExportTest : public ::testing::Test {
 protected:
  ImportExportTest() {
    fake.files.AddFolder("C:\\Tools");
    fake.files.AddFolder("C:\\data");
    fake.files.files["C:\\data\\a.txt"] = FakeFile{"1.1.1.1 a\r\n2.2.2.2 b\r\n"};
    form.Entries().Append("9.9.9.9", "old");
    // The count text is set by hand, so it changes only if a command refreshes the view.
    fake.view.countText = "1 entry";
  }

  FakePlatform fake;
  TForm1 form{fake.platform};
};

TEST_F(ImportExportTest, EachDialogIsSetUpBeforeItIsShown) {
  struct Case {
    void (TForm1::*command)(GroupItem*);
    FileDialog::Kind kind;
    std::string title;
  };
  const std::vector<Case> cases = {
      {&TForm1::ImportHostfile, FileDialog::Kind::Open, "Import Hosts File..."},
      {&TForm1::MergeHostsFile, FileDialog::Kind::Open, "Merge Entries from..."},
      {&TForm1::ExportHostfile, FileDialog::Kind::Save, "Export Hosts File..."},
  };
  for (const Case& c : cases) {
    // The list is cleared for each case, so index 0 is always the dialog this command showed.
    fake.ui.dialogsShown.clear();
    (form.*c.command)(nullptr);
    ASSERT_EQ(fake.ui.dialogsShown.size(), 1u);
    const FileDialog& shown = fake.ui.dialogsShown[0];
    EXPECT_EQ(shown.kind, c.kind);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.filter, kFilter);
    EXPECT_EQ(shown.initialFolder, "C:\\Tools");
  }
}

// The initial folder is the executable's path without its last part. "C:\Tools\Vantrel.exe" gives
// "C:\Tools", and a name without an extension is dropped the same way. "E:\Vantrel.exe" gives
// "E:\", and a UNC path loses only the file name.
TEST_F(ImportExportTest, TheInitialFolderIsTheExecutablesFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\Tools\\Vantrel.exe", "C:\\Tools"},
      {"C:\\a.b\\Vantrel", "C:\\a.b"},
      {"E:\\Vantrel.exe", "E:\\"},  // a drive's root keeps its backslash
      {"\\\\server\\share\\Vantrel.exe", "\\\\server\\share"},
  };
  for (const auto& [exe, folder] : cases) {
    fake.system.executablePath = exe;
    fake.ui.dialogsShown.clear();
    form.ImportHostfile(nullptr);
    ASSERT_EQ(fake.ui.dialogsShown.size(), 1u);
    EXPECT_EQ(fake.ui.dialogsShown[0].initialFolder, folder) << exe;
  }
}

TEST_F(ImportExportTest, CancellingChangesNothing) {
  for (auto command : {&TForm1::ImportHostfile, &TForm1::MergeHostsFile, &TForm1::ExportHostfile}) {
    const auto filesBefore = fake.files.files.size();
    // An empty choice is a cancelled dialog.
    fake.ui.dialogChoices = {""};
    form.Dispatch([&] { (form.*command)(nullptr); });
    // Zero busy calls means a cancel returns before the busy cursor is ever turned on.
    EXPECT_EQ(fake.ui.busyCalls, 0);
    EXPECT_TRUE(fake.ui.messages.empty());
    EXPECT_EQ(form.Entries().Count(), 1u);
    EXPECT_EQ(fake.view.countText, "1 entry");
    EXPECT_EQ(fake.files.files.size(), filesBefore);
  }
}

TEST_F(ImportExportTest, ImportReplacesAndMergeAppends) {
  // Three choices, one for each dialog shown. Import replaces the single old row with the file's
  // two, then each merge appends the same two: 2 + 2 + 2 = 6, with the file's second row last.
  fake.ui.dialogChoices = {"C:\\data\\a.txt", "C:\\data\\a.txt", "C:\\data\\a.txt"};
  form.ImportHostfile(nullptr);
  ASSERT_EQ(form.Entries().Count(), 2u);
  EXPECT_EQ(form.Entries().Row(0), (HostsEntry{"1.1.1.1", "a"}));
  form.MergeHostsFile(nullptr);
  form.MergeHostsFile(nullptr);
  EXPECT_EQ(form.Entries().Count(), 6u);
  EXPECT_EQ(form.Entries().Row(5), (HostsEntry{"2.2.2.2", "b"}));
  EXPECT_EQ(fake.view.countText, "6 entries");
  EXPECT_FALSE(fake.ui.busy);
  EXPECT_TRUE(fake.ui.messages.empty());
}

TEST_F(ImportExportTest, EachDialogOffersTheNameLastChosenInIt) {
  // Import and merge share one dialog, so merge offers the name chosen in import. Merge's empty
  // choice cancels and does not clear that name. Export's dialog offers nothing the first time and
  // "C:\data\out" the second.
  fake.ui.dialogChoices = {"C:\\data\\a.txt", "", "C:\\data\\out", ""};
  form.ImportHostfile(nullptr);
  form.MergeHostsFile(nullptr);  // shares od with import
  form.ExportHostfile(nullptr);
  form.ExportHostfile(nullptr);
  ASSERT_EQ(fake.ui.dialogsShown.size(), 4u);
  EXPECT_EQ(fake.ui.dialogsShown[0].fileName, "");
  EXPECT_EQ(fake.ui.dialogsShown[1].fileName, "C:\\data\\a.txt");
  EXPECT_EQ(fake.ui.dialogsShown[2].fileName, "");
  EXPECT_EQ(fake.ui.dialogsShown[3].fileName, "C:\\data\\out");
}

// The file is written under the exact chosen name, with no ".txt" added, and an existing file is
// replaced without a question. Each row becomes IP, blank, domain, CR LF, so the empty-IP row is "
// x\r\n". Two busy calls are the cursor turned on and then off, and the message comes after the
// cursor is back.
TEST_F(ImportExportTest, ExportWritesTheNameAsTypedAndReportsIt) {
  form.Entries().Append("", "x");
  fake.files.files["C:\\data\\out"] = FakeFile{"replaced without a question"};
  fake.ui.dialogChoices = {"C:\\data\\out"};
  form.ExportHostfile(nullptr);
  EXPECT_EQ(fake.files.files["C:\\data\\out"].bytes, "9.9.9.9 old\r\n x\r\n");
  EXPECT_FALSE(fake.files.Exists("C:\\data\\out.txt"));
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].kind, "information");
  EXPECT_EQ(fake.ui.messages[0].text, "Entries exported as C:\\data\\out");
  EXPECT_FALSE(fake.ui.messages[0].cursorBusy);
  EXPECT_EQ(fake.ui.busyCalls, 2);
}

// Even with no rows, export creates the file, with zero bytes.
TEST_F(ImportExportTest, AnEmptyListExportsAsAnEmptyFile) {
  form.Entries().Clear();
  fake.ui.dialogChoices = {"C:\\data\\empty.txt"};
  form.ExportHostfile(nullptr);
  ASSERT_TRUE(fake.files.Exists("C:\\data\\empty.txt"));
  EXPECT_EQ(fake.files.files["C:\\data\\empty.txt"].bytes, "");
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].text, "Entries exported as C:\\data\\empty.txt");
}

// The fake refuses to create over this existing file. Only the error is shown, with no success
// message after it, and neither the old bytes nor the list change.
TEST_F(ImportExportTest, ExportFailureShowsOnlyTheErrorAndKeepsTheOldFile) {
  fake.files.files["C:\\data\\ro.txt"] = FakeFile{"old", 0x21};
  fake.ui.dialogChoices = {"C:\\data\\ro.txt"};
  form.Dispatch([&] { form.ExportHostfile(nullptr); });
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].kind, "error");
  EXPECT_EQ(fake.ui.messages[0].text, "Cannot create file \"C:\\data\\ro.txt\". Access is denied.");
  EXPECT_FALSE(fake.ui.messages[0].cursorBusy);
  EXPECT_EQ(fake.files.files["C:\\data\\ro.txt"].bytes, "old");
  EXPECT_EQ(form.Entries().Count(), 1u);
}

// Merging from a file that is gone reports the error and keeps the list. Importing from it empties
// the list and updates the count, so import clears the list before it reads. messages[1] is
// import's error.
TEST_F(ImportExportTest, AFileThatVanishedAfterTheChoiceEmptiesOnlyOnImport) {
  fake.ui.dialogChoices = {"C:\\data\\gone.txt", "C:\\data\\gone.txt"};
  form.Dispatch([&] { form.MergeHostsFile(nullptr); });
  EXPECT_EQ(form.Entries().Count(), 1u);
  form.Dispatch([&] { form.ImportHostfile(nullptr); });
  EXPECT_EQ(form.Entries().Count(), 0u);
  EXPECT_EQ(fake.view.countText, "0 entries");
  ASSERT_EQ(fake.ui.messages.size(), 2u);
  EXPECT_EQ(fake.ui.messages[1].text,
            "Cannot open file \"C:\\data\\gone.txt\". The system cannot find the file specified.");
  EXPECT_FALSE(fake.ui.busy);
}

// An empty IP and a '#' inside a domain both survive the trip: export writes them and import reads
// back the same three rows in order.
TEST_F(ImportExportTest, ExportThenImportGivesBackTheRows) {
  form.Entries().Append("", "empty-ip");
  form.Entries().Append("::1", "a#b");
  const std::vector<HostsEntry> rows = {form.Entries().Row(0), form.Entries().Row(1),
                                        form.Entries().Row(2)};
  fake.ui.dialogChoices = {"C:\\data\\round.txt", "C:\\data\\round.txt"};
  form.ExportHostfile(nullptr);
  form.Entries().Clear();
  form.ImportHostfile(nullptr);
  ASSERT_EQ(form.Entries().Count(), 3u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(form.Entries().Row(i), rows[i]);
}

}  // namespace
}  // namespace vantrel

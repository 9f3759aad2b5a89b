// LoadHostsFile, LoadCurrentHostfile and SaveHostsFile through the main
// window's logic, on the in-memory file system.
#include <gtest/gtest.h>

#include "app/tform1.h"
#include "entries/hosts_text_writer.h"
#include "support/allocation_probe.h"
#include "support/entry_rows.h"
#include "support/fake_platform.h"

namespace vantrel {
namespace {

using testing::FakeFile;
using testing::FakeFileSystem;
using testing::FakeUserInterface;

using namespace std::string_literals;

// Path of the list file; its folder is added by the fixture so that saves and reads can reach it.
const std::string kFile = "C:\\data\\list.txt";

// Notes what the reader could see at the moment the file is read.
class WatchingFileSystem : public FakeFileSystem {
 public:
  // Records the cursor state and row count before delegating, so a test can tell what had already
  // happened when the bytes were read.
  bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) override {
    busyWhileReading = ui->busy;
    rowsWhileReading = list->Count();
    return FakeFileSystem::ReadWholeFile(path, bytes, error);
  }
  // Both pointers must be set before any read, which the fixture does in its constructor.
  const FakeUserInterface* ui = nullptr;
  const EntryList* list = nullptr;
  bool busyWhileReading = false;
  // Starts at 99 so that a read that never happens cannot pass a check for zero rows.
  std::size_t rowsWhileReading = 99;
};

class HostsFileIoTest : public ::testing::Test {
 protected:
  // Two old rows and a stale label let each test see whether the rows and the label changed.
  HostsFileIoTest() {
    files.AddFolder("C:\\data");
    form.Entries().Append("9.9.9.9", "old1");
    form.Entries().Append("9.9.9.8", "old2");
    view.countText = "stale";
    files.ui = &ui;
    files.list = &form.Entries();
  }

  testing::FakePlatform fake;
  FakeUserInterface& ui = fake.ui;
  testing::FakeMainView& view = fake.view;
  WatchingFileSystem files;
  Platform platform = fake.PlatformWith(files);
  TForm1 form{platform};

  std::vector<HostsEntry> Rows() { return testing::RowsOf(form.Entries()); }
};

// The row with a third field keeps only its first two fields, and the comment line gives no row.
TEST_F(HostsFileIoTest, ReplaceModeEmptiesTheListBeforeReadingUnderTheBusyCursor) {
  files.files[kFile] = FakeFile{"# c\r\n1.1.1.1 a\r\n2.2.2.2 b extra\n"};
  form.LoadHostsFile(kFile, false);
  EXPECT_TRUE(files.busyWhileReading);
  EXPECT_EQ(files.rowsWhileReading, 0u);
  EXPECT_EQ(Rows(), (std::vector<HostsEntry>{{"1.1.1.1", "a"}, {"2.2.2.2", "b"}}));
  EXPECT_EQ(view.countText, "2 entries");
  EXPECT_FALSE(ui.busy);
  EXPECT_TRUE(ui.messages.empty());
}

// 500 rows go in after the two existing ones inside a single update bracket, so the view hears of
// the change once.
TEST_F(HostsFileIoTest, AppendModeAddsAfterTheRowsWithOneRedraw) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "0.0.0.0 h" + std::to_string(i) + "\n";
  files.files[kFile] = FakeFile{text};
  const int redrawsBefore = view.entriesChanged;
  form.LoadHostsFile(kFile, true);
  EXPECT_EQ(view.entriesChanged, redrawsBefore + 1);  // one bracket for all rows
  ASSERT_EQ(form.Entries().Count(), 502u);
  EXPECT_EQ(form.Entries().Row(0), (HostsEntry{"9.9.9.9", "old1"}));
  EXPECT_EQ(form.Entries().Row(2), (HostsEntry{"0.0.0.0", "h0"}));
  // Rows are not compared with those already there, so loading the same file again adds all 500:
  // 502 + 500 = 1002.
  form.LoadHostsFile(kFile, true);  // no comparison with rows present
  EXPECT_EQ(form.Entries().Count(), 1002u);
  EXPECT_EQ(view.countText, "1002 entries");
}

TEST_F(HostsFileIoTest, AFileWithoutEntriesEmptiesTheListInReplaceMode) {
  // None of the three texts gives a row, so replace mode leaves the list empty and the label reads
  // "0 entries".
  for (const std::string& bytes : {""s, "# only a comment\r\n"s, "\xFF\xFE#\0 \0a\0"s}) {
    files.files[kFile] = FakeFile{bytes};
    form.Entries().Append("1.1.1.1", "x");
    form.LoadHostsFile(kFile, false);
    EXPECT_EQ(form.Entries().Count(), 0u);
    EXPECT_EQ(view.countText, "0 entries");
  }
}

TEST_F(HostsFileIoTest, AFileThatCannotBeOpenedReachesTheErrorBoxAfterCleanUp) {
  files.files["C:\\data\\locked.txt"] = FakeFile{"1.1.1.1 a\n", 0x20, true};
  struct Case {
    std::string path;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"C:\\data\\missing.txt", "The system cannot find the file specified."},
      {"C:\\data", "Access is denied."},  // a folder chosen as the file
      {"C:\\data\\locked.txt", testing::kSharingViolationText},
  };
  // Every failure is tried in both modes: replace mode has already emptied the list when the open
  // fails, while append mode keeps the single row, and the label matches either way.
  for (const Case& c : cases) {
    for (const bool append : {false, true}) {
      form.Entries().Clear();
      form.Entries().Append("9.9.9.9", "kept");
      view.countText = "stale";
      ui.messages.clear();
      // Dispatch lets the failure reach the error box, as it would for a command started from the
      // window.
      form.Dispatch([&] { form.LoadHostsFile(c.path, append); });

      ASSERT_EQ(ui.messages.size(), 1u) << c.path;
      EXPECT_EQ(ui.messages[0].kind, "error");
      EXPECT_EQ(ui.messages[0].text, "Cannot open file \"" + c.path + "\". " + c.reason);
      EXPECT_FALSE(ui.messages[0].cursorBusy);
      EXPECT_EQ(form.Entries().Count(), append ? 1u : 0u) << c.path;
      EXPECT_EQ(view.countText, append ? "1 entry" : "0 entries") << c.path;
    }
  }
}

// Whichever allocation of a read fails, the read ends the way every read
// does: bracket closed, cursor back, label matching the rows, then the box.
TEST_F(HostsFileIoTest, RunningOutOfMemoryWhileReadingStillCleansUp) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "0.0.0.0 h" + std::to_string(i) + "\n";
  files.files[kFile] = FakeFile{text};
  // Allocations allowed grow by one per round until the failure no longer fires; each round checks
  // that the update bracket is closed, the cursor is back and the label matches the rows left.
  for (std::size_t allowed = 0;; ++allowed) {
    ui.messages.clear();
    view.countText = "stale";
    bool fired = false;
    {
      testing::FailingAllocation failure(allowed);
      form.Dispatch([&] { form.LoadHostsFile(kFile, true); });
      fired = failure.Fired();
    }
    EXPECT_FALSE(form.Entries().Updating()) << allowed;
    EXPECT_FALSE(ui.busy) << allowed;
    EXPECT_EQ(view.countText, std::to_string(form.Entries().Count()) + " entries") << allowed;
    if (!fired) {
      EXPECT_GT(allowed, 0u) << "no allocation was made to fail";
      break;
    }
    // Each failed round shows exactly one "Out of memory." box, with the cursor already back.
    ASSERT_EQ(ui.messages.size(), 1u) << allowed;
    EXPECT_EQ(ui.messages[0].text, "Out of memory.");
    EXPECT_FALSE(ui.messages[0].cursorBusy);
  }
  // The last round read the file through, so it showed no message.
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HostsFileIoTest, TheErrorBoxAddsAFullStopToASystemTextWithout) {
  // The system text has no full stop, so the message ends with one added.
  files.notFound = "File not found";
  form.Dispatch([&] { form.LoadHostsFile("C:\\x", false); });
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Cannot open file \"C:\\x\". File not found.");
}

TEST_F(HostsFileIoTest, CurrentHostfileIsReadOnlyWhenItExistsAsAFile) {
  form.HostsFilePath = "C:\\windows\\system32\\drivers\\etc\\hosts";
  // With no file at the path, the call leaves rows, label, cursor and messages untouched.
  form.LoadCurrentHostfile();  // missing: nothing at all happens
  EXPECT_EQ(form.Entries().Count(), 2u);
  EXPECT_EQ(view.countText, "stale");
  EXPECT_EQ(ui.busyCalls, 0);
  EXPECT_TRUE(ui.messages.empty());

  // A folder at the path is treated as missing: still no busy cursor and no change.
  files.AddFolder(form.HostsFilePath);  // a folder of that name counts as missing
  form.LoadCurrentHostfile();
  EXPECT_EQ(form.Entries().Count(), 2u);
  EXPECT_EQ(ui.busyCalls, 0);

  files.files[form.HostsFilePath] = FakeFile{"127.0.0.1 localhost\r\n", 0x21};
  form.LoadCurrentHostfile();
  EXPECT_EQ(Rows(), (std::vector<HostsEntry>{{"127.0.0.1", "localhost"}}));
  EXPECT_EQ(view.countText, "1 entry");
}

// A list of a few megabytes goes out in several pieces; a disk that fills up
// halfway leaves the old file as it was and no temporary file behind.
TEST_F(HostsFileIoTest, SaveStreamsLargeListsAndKeepsTheOldFileWhenTheDiskFills) {
  form.Entries().Clear();
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    const std::string ip = "10.0." + std::to_string(i % 256) + ".1";
    const std::string domain = "host" + std::to_string(i) + ".example.com";
    form.Entries().Append(ip, domain);
    expected += ip + " " + domain + "\r\n";
  }
  // Over 3 MiB of text, so the save has to go out in several pieces.
  ASSERT_GT(expected.size(), 3u << 20);

  EXPECT_TRUE(form.SaveHostsFile(kFile));
  EXPECT_EQ(files.files[kFile].bytes, expected);

  files.files[kFile] = FakeFile{"old\r\n"};
  // Half the needed space makes the save fail midway; the old file must stay and no temporary file
  // may remain.
  files.diskSpace = expected.size() / 2;
  EXPECT_EQ(form.SaveHostsFile(kFile).error, "Stream write error");
  EXPECT_EQ(files.files[kFile].bytes, "old\r\n");
  EXPECT_EQ(files.files.size(), 2u);  // the folder and the file
}

TEST_F(HostsFileIoTest, SaveWritesTheRowsAsOneBlockAndReplacesTheOldFile) {
  files.files[kFile] = FakeFile{"old contents that are longer than the new ones\r\n"};
  form.Entries().Append("", "x");
  EXPECT_TRUE(form.SaveHostsFile(kFile));
  // The longer old contents are replaced, not overwritten in place, so none of their tail is left.
  EXPECT_EQ(files.files[kFile].bytes, "9.9.9.9 old1\r\n9.9.9.8 old2\r\n x\r\n");
  EXPECT_EQ(files.files.size(), 2u);  // the folder and the file: no temporary left

  // An empty list still creates the file, with no bytes.
  form.Entries().Clear();
  EXPECT_TRUE(form.SaveHostsFile("C:\\data\\empty"));
  ASSERT_TRUE(files.Exists("C:\\data\\empty"));
  EXPECT_EQ(files.files["C:\\data\\empty"].bytes, "");
}

TEST_F(HostsFileIoTest, SaveFailureCarriesTheTargetPathAndSystemText) {
  // A read-only target makes the save fail with the path and the system's text, leaving the old
  // bytes.
  files.files[kFile] = FakeFile{"old", 0x21};  // read-only
  EXPECT_EQ(form.SaveHostsFile(kFile).error,
            "Cannot create file \"" + kFile + "\". Access is denied.");
  EXPECT_EQ(files.files[kFile].bytes, "old");
}

}  // namespace
}  // namespace vantrel

// Backup and restore of the hosts file, with scripted dialogs and injected
// file-system faults.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/tform1.h"
#include "hostsfile/backup.h"
#include "support/fake_platform.h"
#include "support/panel_items.h"

namespace vantrel {
namespace {

using testing::FakeFile;
using testing::FakeFileSystem;

using testing::kHosts;
// The hosts file's starting bytes; the fixture stores them with attributes 0x21, read-only and
// archive, which the tests treat as protected.
const std::string kHostsBytes = "# hosts\r\n127.0.0.1 localhost\r\n";
// Where the backup lands when the user chooses C:\backups\x.txt or C:\backups\x, since the
// extension is replaced with .hfb.
const std::string kBackup = "C:\\backups\\x.hfb";
const std::string kOldBackup = "old backup bytes";
const std::string kOverwriteQuestion =
    "This backup exist already.\r\nDo you want to overwrite the existing backup?";
const std::string kRestored =
    "Windows Hosts File restored from backup.\r\nYou may need to restart you pc in order to "
    "apply the changes to your system.";

// Runs a test's hook when a copy opens its source, in the middle of a command.
class HookedFileSystem : public FakeFileSystem {
 public:
  // Runs before each exclusive open, so a test can throw or set a fault once a command is already
  // under way, after any earlier steps such as clearing protection.
  std::function<void()> onOpen;
  std::unique_ptr<ReadableFile> OpenExclusive(const std::string& path, std::string& error) override {
    if (onOpen) onOpen();
    return FakeFileSystem::OpenExclusive(path, error);
  }
  // Folders are kept in the same map as files, so these names include the folders the fixture
  // adds.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& [name, file] : files) names.insert(name);
    return names;
  }
};

// Notes whether the busy cursor was showing at each status refresh.
class StatusWatchingView : public testing::FakeMainView {
 public:
  explicit StatusWatchingView(testing::FakeUserInterface& ui) : ui_(ui) {}
  std::vector<bool> busyAtPanelChange;
  // Records, for each refresh of the panel, whether the busy cursor was showing, so a test can
  // check that refreshing came before the cursor was put back.
  void PanelChanged() noexcept override { busyAtPanelChange.push_back(ui_.busy); }

 private:
  testing::FakeUserInterface& ui_;
};

class BackupRestoreTest : public ::testing::Test {
 protected:
  // Sets up three folders and a protected hosts file; the status is set to stale and the watch
  // list cleared afterwards, so any refresh seen later comes from a command.
  BackupRestoreTest() {
    files.AddFolder("C:\\windows\\system32\\drivers\\etc");
    files.AddFolder("C:\\Tools");
    files.AddFolder("C:\\backups");
    files.files[kHosts] = FakeFile{kHostsBytes, 0x21};
    form.HostsFilePath = kHosts;
    StatusItem().SetCaption("stale");  // shows whether a command refreshed the status
    view.busyAtPanelChange.clear();
  }

  GroupItem& StatusItem() { return testing::StatusLine(form.RzGroupBar1); }
  // Gives the file dialog a single answer, where an empty answer cancels it, queues the answers to
  // any yes/no questions, and runs the command through the form's Dispatch.
  void Backup(const std::string& choice, std::deque<bool> answers = {}) {
    ui.dialogChoices = {choice};
    ui.confirmAnswers = std::move(answers);
    form.Dispatch([this] { form.BackupHostfile(nullptr); });
  }
  void Restore(const std::string& choice) {
    ui.dialogChoices = {choice};
    form.Dispatch([this] { form.RestoreHostfile(nullptr); });
  }
  // The one box the command showed last, with the default cursor back.
  void ExpectLastMessage(const std::string& kind, const std::string& text) {
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().kind, kind);
    EXPECT_EQ(ui.messages.back().text, text);
    EXPECT_FALSE(ui.messages.back().cursorBusy);
    EXPECT_FALSE(ui.busy);
  }

  testing::FakePlatform fake;
  testing::FakeUserInterface& ui = fake.ui;
  HookedFileSystem files;
  StatusWatchingView view{ui};
  Platform platform = fake.PlatformWith(files, view);
  // Declared last so the fake platform, the file system and the view all exist before the form is
  // built on them.
  TForm1 form{platform};
};

TEST(BackupFileName, ReplacesTheExtensionOfTheLastPathPart) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\b\\x.txt", "C:\\b\\x.hfb"},
      {"C:\\b\\x", "C:\\b\\x.hfb"},
      {"C:\\a.b\\x", "C:\\a.b\\x.hfb"},  // a dot in a folder name is no extension
      {"C:\\b\\x.tar.gz", "C:\\b\\x.tar.hfb"},
      {"C:\\b\\x.hfb", "C:\\b\\x.hfb"},
      {"C:\\b\\x.", "C:\\b\\x.hfb"},
      {"C:x.txt", "C:x.hfb"},
      {"a.b:x", "a.b:x.hfb"},  // ":" ends the folder part too
  };
  // Only the part after the last backslash or colon can carry an extension; the last dot there and
  // what follows it are replaced, so x.tar.gz gives x.tar.hfb and a trailing dot gives x.hfb.
  for (const auto& [chosen, backup] : cases) EXPECT_EQ(BackupFileName(chosen), backup) << chosen;
}

TEST_F(BackupRestoreTest, EachDialogIsSetUpBeforeItIsShown) {
  form.sd.fileName = "C:\\backups\\last.txt";
  Backup("");
  Restore("");
  ASSERT_EQ(ui.dialogsShown.size(), 2u);
  const FileDialog& save = ui.dialogsShown[0];
  EXPECT_EQ(save.kind, FileDialog::Kind::Save);
  EXPECT_EQ(save.title, "Backup Windows Hosts File as...");
  EXPECT_EQ(save.fileName, "C:\\backups\\last.txt");  // the name chosen last is offered
  const FileDialog& open = ui.dialogsShown[1];
  EXPECT_EQ(open.kind, FileDialog::Kind::Open);
  EXPECT_EQ(open.title, "Restore Windows Hosts File...");
  for (const FileDialog& dialog : ui.dialogsShown) {
    EXPECT_EQ(dialog.filter, "Hosts Files (*.hfb)|*.hfb");
    EXPECT_EQ(dialog.initialFolder, "C:\\Tools");
  }
  // Cancelling either changes nothing.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.busyCalls, 0);
  // The three folders and the hosts file: cancelling created no file.
  EXPECT_EQ(files.Names().size(), 4u);
  EXPECT_EQ(StatusItem().Caption(), "stale");
}

TEST_F(BackupRestoreTest, BackupAndRestoreCopyEveryByte) {
  // Empty content, NUL bytes, a missing final line break and high bytes: the copy must move bytes
  // exactly and never treat them as lines or text.
  const std::string contents[] = {
      "",
      "a\r\nb\r\n\r\n",
      std::string("1.2.3.4 a\0b\r\n\0\0", 16),
      "no line break at the end \t ",
      std::string(3000, '\xff'),
  };
  for (const std::string& bytes : contents) {
    files.files.erase(kBackup);
    files.files[kHosts] = FakeFile{bytes, 0x20};
    ui.messages.clear();
    Backup("C:\\backups\\x.txt");
    ExpectLastMessage("information", "Backup of your Windows Hosts File created.");
    EXPECT_EQ(files.files[kBackup].bytes, bytes);
    EXPECT_FALSE(files.Exists("C:\\backups\\x.txt"));

    files.files[kHosts] = FakeFile{"other", 0x20};
    Restore(kBackup);
    ExpectLastMessage("information", kRestored);
    EXPECT_EQ(files.files[kHosts].bytes, bytes);
    // Three folders, the hosts file and the backup: the command left nothing else behind.
    EXPECT_EQ(files.Names().size(), 5u);  // no temporary file left behind
  }
}

TEST_F(BackupRestoreTest, BackupWithoutAHostsFileDoesNothing) {
  files.files.erase(kHosts);
  Backup("C:\\backups\\x.txt");
  EXPECT_TRUE(ui.dialogsShown.empty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(files.Exists(kBackup));
}

TEST_F(BackupRestoreTest, BackupNeverRefreshesTheStatusNorTouchesTheHostsFile) {
  Backup("C:\\backups\\x");
  ExpectLastMessage("information", "Backup of your Windows Hosts File created.");
  EXPECT_EQ(StatusItem().Caption(), "stale");
  EXPECT_EQ(files.files[kHosts].bytes, kHostsBytes);
  EXPECT_EQ(files.files[kHosts].attributes, 0x21u);
  // The hosts file keeps 0x21 while the backup gets 0x20, so a backup never carries the
  // protection.
  EXPECT_EQ(files.files[kBackup].attributes, 0x20u);  // the copy is not protected
}

TEST_F(BackupRestoreTest, NoToTheOverwriteQuestionChangesNothing) {
  files.files[kBackup] = FakeFile{kOldBackup, 0x20};
  Backup("C:\\backups\\x.txt", {false});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, "confirm");
  EXPECT_EQ(ui.messages[0].text, kOverwriteQuestion);
  // Answering no ends the command before the busy cursor is ever shown.
  EXPECT_EQ(ui.busyCalls, 0);
  EXPECT_EQ(files.files[kBackup].bytes, kOldBackup);
}

TEST_F(BackupRestoreTest, YesReplacesTheOldBackupWithAFileOfNormalAttributes) {
  // 0x26 is hidden, system and archive; after the overwrite the backup must be 0x20 alone, not
  // those bits kept.
  files.files[kBackup] = FakeFile{kOldBackup, 0x26};  // hidden, system, archive
  Backup("C:\\backups\\x.txt", {true});
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, kOverwriteQuestion);
  ExpectLastMessage("information", "Backup of your Windows Hosts File created.");
  EXPECT_EQ(files.files[kBackup].bytes, kHostsBytes);
  EXPECT_EQ(files.files[kBackup].attributes, 0x20u);
}

// Exporting first sets the save dialog's last name; backup offers that name but writes only to its
// .hfb counterpart.
TEST_F(BackupRestoreTest, BackupOffersTheNameLastExportedAndLeavesThatFileAlone) {
  form.Entries().Append("1.1.1.1", "a");
  ui.dialogChoices = {"C:\\backups\\x.txt"};
  form.ExportHostfile(nullptr);
  const std::string exported = files.files["C:\\backups\\x.txt"].bytes;

  Backup("C:\\backups\\x.txt");
  EXPECT_EQ(ui.dialogsShown.back().fileName, "C:\\backups\\x.txt");
  EXPECT_EQ(files.files[kBackup].bytes, kHostsBytes);
  EXPECT_EQ(files.files["C:\\backups\\x.txt"].bytes, exported);
}

// One injected fault: a label for the trace, a step that breaks the file system, and the error the
// command must show.
struct Fault {
  const char* what;
  std::function<void(HookedFileSystem&)> inject;
  std::string message;
};

TEST_F(BackupRestoreTest, AFailedBackupLeavesTheOldBackupAsItWas) {
  const char* kRead = "Unable to read Windows Hosts File!";
  const char* kWrite = "Unable to write backup file!";
  const char* kCopy = "Unable to copy entries from Windows Hosts File!";
  const Fault faults[] = {
      {"hosts file held by another program", [](auto& f) { f.files[kHosts].lockedForWriting = true; }, kRead},
      {"old backup read-only", [](auto& f) { f.files[kBackup].attributes = 0x21; }, kWrite},
      {"old backup held open", [](auto& f) { f.files[kBackup].lockedForWriting = true; }, kWrite},
      {"replacement fails", [](auto& f) { f.failReplace = true; }, kWrite},
      {"folder gone", [](auto& f) { f.files.erase("C:\\backups"); }, kWrite},
      {"short read", [](auto& f) { f.readableBytes = 5; }, kCopy},
      {"disk full", [](auto& f) { f.diskSpace = 5; }, kCopy},
      {"disk full at the flush", [](auto& f) { f.failFlush = true; }, kCopy},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    // Each case starts from a fresh file system holding only the backups folder, the hosts file
    // and an old backup, so one fault cannot leak into the next case.
    files = HookedFileSystem{};
    files.AddFolder("C:\\backups");
    files.files[kHosts] = FakeFile{kHostsBytes, 0x21};
    files.files[kBackup] = FakeFile{kOldBackup, 0x20};
    fault.inject(files);
    const FakeFile oldBackup = files.files[kBackup];
    const auto names = files.Names();
    ui.messages.clear();
    ui.busyCalls = 0;

    Backup("C:\\backups\\x.txt", {true});
    // Two messages: the overwrite question, then the error; two busy calls mean the cursor was
    // shown and taken back.
    ASSERT_EQ(ui.messages.size(), 2u);
    ExpectLastMessage("error", fault.message);
    EXPECT_EQ(ui.busyCalls, 2);
    EXPECT_EQ(files.files[kBackup].bytes, oldBackup.bytes);
    EXPECT_EQ(files.files[kBackup].attributes, oldBackup.attributes);
    EXPECT_EQ(files.files[kHosts].bytes, kHostsBytes);
    // The same set of names as before the command means no temporary file survived the failure.
    EXPECT_EQ(files.Names(), names);
  }
}

TEST_F(BackupRestoreTest, RestoreKeepsEveryAttributeOfTheHostsFile) {
  files.files[kBackup] = FakeFile{std::string("new\r\n\0x", 7), 0x20};
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0x21, "PROTECTED"},
      {0x27, "PROTECTED"},  // hidden and system stay too
      {0x20, "UNPROTECTED"},
  };
  // The hosts file's attributes before the restore must be its attributes after; PROTECTED is
  // expected when the read-only bit 0x01 is set.
  for (const auto& [attributes, status] : cases) {
    files.files[kHosts] = FakeFile{kHostsBytes, attributes};
    StatusItem().SetCaption("stale");
    view.busyAtPanelChange.clear();
    Restore(kBackup);
    ExpectLastMessage("information", kRestored);
    EXPECT_EQ(files.files[kHosts].bytes, files.files[kBackup].bytes);
    EXPECT_EQ(files.files[kHosts].attributes, attributes);
    EXPECT_EQ(StatusItem().Caption(), status);
    // The status is refreshed before the default cursor comes back.
    ASSERT_FALSE(view.busyAtPanelChange.empty());
    for (bool busy : view.busyAtPanelChange) EXPECT_TRUE(busy);
  }
}

// A backup stored as 0x21 still restores to a plain 0x20 hosts file, so attributes come from the
// old hosts file, never from the backup.
TEST_F(BackupRestoreTest, RestoreWithoutAHostsFileCreatesAnUnprotectedOne) {
  files.files.erase(kHosts);
  files.files[kBackup] = FakeFile{kOldBackup, 0x21};
  Restore(kBackup);
  ExpectLastMessage("information", kRestored);
  EXPECT_EQ(files.files[kHosts].bytes, kOldBackup);
  EXPECT_EQ(files.files[kHosts].attributes, 0x20u);
  EXPECT_EQ(StatusItem().Caption(), "UNPROTECTED");
}

// Failing to clear read-only ends the restore before any copy: no busy cursor, no refresh and no
// change to the file.
TEST_F(BackupRestoreTest, ProtectionThatCannotBeClearedStopsRestoreBeforeTheCursor) {
  files.files[kBackup] = FakeFile{kOldBackup, 0x20};
  files.failSetAttributes = true;
  Restore(kBackup);
  ASSERT_EQ(ui.messages.size(), 1u);
  ExpectLastMessage("error",
                    "Sorry, we are unable to change the Windows Hosts File protection in order to "
                    "restore the backup!");
  EXPECT_EQ(ui.busyCalls, 0);
  EXPECT_EQ(files.files[kHosts].bytes, kHostsBytes);
  EXPECT_EQ(files.files[kHosts].attributes, 0x21u);
  EXPECT_EQ(StatusItem().Caption(), "stale");
}

TEST_F(BackupRestoreTest, AFailedRestoreLeavesTheHostsFileAsItWas) {
  const char* kRead = "Unable to read Windows Hosts File Backup!";
  const char* kWrite = "Unable to restore Windows Hosts File Backup!";
  const char* kCopy = "Unable to copy entries from Backup to Windows Hosts File!";
  const Fault faults[] = {
      {"backup held by another program", [](auto& f) { f.files[kBackup].lockedForWriting = true; }, kRead},
      {"backup gone", [](auto& f) { f.files.erase(kBackup); }, kRead},
      {"replacement fails", [](auto& f) { f.failReplace = true; }, kWrite},
      {"short read", [](auto& f) { f.readableBytes = 5; }, kCopy},
      {"disk full", [](auto& f) { f.diskSpace = 0; }, kCopy},
  };
  // Names are taken before the fault is injected, so a fault that deletes the backup still passes
  // the check that no new name appears; where no hosts file existed, none may be created.
  for (const bool hostsExisted : {true, false}) {
    for (const Fault& fault : faults) {
      SCOPED_TRACE(std::string(fault.what) + (hostsExisted ? ", over a protected file" : ", no file"));
      files = HookedFileSystem{};
      files.AddFolder("C:\\windows\\system32\\drivers\\etc");
      if (hostsExisted) files.files[kHosts] = FakeFile{kHostsBytes, 0x27};
      files.files[kBackup] = FakeFile{kOldBackup, 0x20};
      const auto names = files.Names();
      fault.inject(files);
      ui.messages.clear();
      ui.busyCalls = 0;

      Restore(kBackup);
      ASSERT_EQ(ui.messages.size(), 1u);
      ExpectLastMessage("error", fault.message);
      EXPECT_EQ(ui.busyCalls, 2);
      EXPECT_EQ(files.Exists(kHosts), hostsExisted);
      if (hostsExisted) {
        EXPECT_EQ(files.files[kHosts].bytes, kHostsBytes);
        EXPECT_EQ(files.files[kHosts].attributes, 0x27u);  // still protected
      }
      EXPECT_EQ(StatusItem().Caption(), "stale");
      for (const std::string& name : files.Names()) EXPECT_TRUE(names.count(name)) << name;
    }
  }
}

TEST_F(BackupRestoreTest, HostsFileHeldOpenElsewhereCannotBeRestoredOver) {
  files.files[kBackup] = FakeFile{kOldBackup, 0x20};
  files.files[kHosts].lockedForWriting = true;
  Restore(kBackup);
  ExpectLastMessage("error", "Unable to restore Windows Hosts File Backup!");
  EXPECT_EQ(files.files[kHosts].bytes, kHostsBytes);
  EXPECT_EQ(files.files[kHosts].attributes, 0x21u);
}

// No disk space makes the copy fail; the hook, run once the source is opened after protection was
// cleared, makes putting protection back fail too, so the status must say UNPROTECTED to match
// 0x20.
TEST_F(BackupRestoreTest, WhenProtectionCannotBeWrittenBackTheStatusTellsTheTruth) {
  files.files[kBackup] = FakeFile{kOldBackup, 0x20};
  files.diskSpace = 0;
  files.onOpen = [this] { files.failSetAttributes = true; };  // after it was cleared
  Restore(kBackup);
  ExpectLastMessage("error", "Unable to copy entries from Backup to Windows Hosts File!");
  EXPECT_EQ(files.files[kHosts].bytes, kHostsBytes);
  EXPECT_EQ(files.files[kHosts].attributes, 0x20u);
  EXPECT_EQ(StatusItem().Caption(), "UNPROTECTED");
}

// A failed allocation thrown from inside the copy still ends in one error message, with the old
// bytes and read-only protection back.
TEST_F(BackupRestoreTest, RunningOutOfMemoryStillPutsTheProtectionBack) {
  files.files[kBackup] = FakeFile{kOldBackup, 0x20};
  files.onOpen = [] { throw std::bad_alloc(); };
  Restore(kBackup);
  ASSERT_EQ(ui.messages.size(), 1u);
  ExpectLastMessage("error", "Unable to copy entries from Backup to Windows Hosts File!");
  EXPECT_EQ(files.files[kHosts].bytes, kHostsBytes);
  EXPECT_EQ(files.files[kHosts].attributes, 0x21u);
}

}  // namespace
}  // namespace vantrel

// The first group's commands on the system hosts file: the action item
// (protect, unprotect, create the default file), reading and writing.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/tform1.h"
#include "entries/hosts_text_reader.h"
#include "hostsfile/default_hosts_file.h"
#include "support/allocation_probe.h"
#include "support/fake_platform.h"
#include "support/panel_items.h"

namespace vantrel {
namespace {

using testing::FakeFile;
using testing::FakeFileSystem;
using testing::FakeUserInterface;

using testing::kEtc;
using testing::kHosts;
// Closing text appended to every successful write message and to the message for a file that was
// written but left unprotected, so the expected strings are built from it.
const std::string kRestart =
    "\r\nYou may need to restart you pc in order to apply the changes to your system.";

// A file the command writes, and another program's turn once it is closed.
class WatchedFile : public WritableFile {
 public:
  // Wraps a file the command created so that a test's callback runs once that file has been
  // closed.
  WatchedFile(std::unique_ptr<WritableFile> file, std::function<void()> afterClose)
      : file_(std::move(file)), afterClose_(std::move(afterClose)) {}
  // The wrapped file is released first, so the callback always sees it closed; running the
  // callback before the reset would let the test act while the command still held the file.
  ~WatchedFile() override {
    file_.reset();
    if (afterClose_) afterClose_();
  }
  WatchedFile(const WatchedFile&) = delete;
  WatchedFile& operator=(const WatchedFile&) = delete;
  std::size_t Write(const char* data, std::size_t size) override {
    return file_->Write(data, size);
  }
  bool Flush() override { return file_->Flush(); }
  bool KeepWhenClosed() override { return file_->KeepWhenClosed(); }

 private:
  // Owned file that every write, flush and keep request is forwarded to unchanged.
  std::unique_ptr<WritableFile> file_;
  std::function<void()> afterClose_;
};

// Attribute writes can fail by call number (1 is the first); a test can
// also step in when the save starts (its probe of the target), at each
// attribute write and once a file the command created is closed.
class FaultyFileSystem : public FakeFileSystem {
 public:
  // Attribute writes are counted from 1 and every call counts, failing or not; for example {2}
  // lets the first write through and refuses the second.
  std::set<int> failingAttributeWrites;
  int attributeWrites = 0;
  // Runs at the start of a save, when the target is probed; the memory test arms its allocation
  // failure here.
  std::function<void()> onProbe;
  // Runs before each attribute write is counted or refused, so it still runs for a write that is
  // set to fail.
  std::function<void()> onAttributeWrite;
  // Handed to each created file that gets wrapped, and run once that file is closed.
  std::function<void()> afterClose;
  std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::string& error) override {
    return Watched(FakeFileSystem::CreateNew(path, error));
  }
  std::unique_ptr<WritableFile> CreateTemporary(const std::string& path,
                                                std::string& error) override {
    return Watched(FakeFileSystem::CreateTemporary(path, error));
  }
  // Counting happens after the hook, so a hook sees the count of earlier writes only.
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    if (onAttributeWrite) onAttributeWrite();
    if (failingAttributeWrites.count(++attributeWrites)) return false;
    return FakeFileSystem::SetAttributes(path, attributes);
  }
  bool ProbeWritable(const std::string& path, std::string& error) override {
    if (onProbe) onProbe();
    return FakeFileSystem::ProbeWritable(path, error);
  }

 private:
  // A failed creation (null file) or an unset callback passes through unwrapped, so only files
  // that really opened get the close callback.
  std::unique_ptr<WritableFile> Watched(std::unique_ptr<WritableFile> file) {
    if (!file || !afterClose) return file;
    return std::make_unique<WatchedFile>(std::move(file), afterClose);
  }
};

// Notes the status line as it stood when each message box came up.
class WatchingUserInterface : public FakeUserInterface {
 public:
  // Reads the status line on demand; the fixture points it at its own Status before the form is
  // created.
  std::function<std::string()> status;
  std::vector<std::string> statusAtMessage;
  // The status is recorded before the base class records the message, so each entry shows the line
  // as it stood while the box was up.
  void ShowError(const std::string& text) override {
    statusAtMessage.push_back(status());
    FakeUserInterface::ShowError(text);
  }
  void ShowInformation(const std::string& text) override {
    statusAtMessage.push_back(status());
    FakeUserInterface::ShowInformation(text);
  }
};

class HostsFileCommandsTest : public ::testing::Test {
 protected:
  // The etc folder must exist before the form starts, and the status hook is wired before
  // FormCreate so that any message shown during start-up can already read the line.
  HostsFileCommandsTest() {
    files.AddFolder(kEtc);
    ui.status = [this] { return Status(); };
    form.FormCreate();
  }

  // Refreshes the status after storing the file, so the status line and the action item match it;
  // tests that change the file any other way leave both as they were.
  void PutHosts(const std::string& bytes, std::uint32_t attributes) {
    files.files[kHosts] = FakeFile{bytes, attributes};
    form.SetHostfileStatus();
  }
  // The action item is found by its handler, and its caption and tag change with the status, so it
  // is looked up afresh on each call.
  GroupItem& ActionItem() { return testing::PanelItem(form.RzGroupBar1, &TForm1::ProtectHostsFile); }
  std::string Status() { return testing::StatusLine(form.RzGroupBar1).Caption(); }
  void ClickAction() { form.ClickItem(ActionItem()); }
  void ClickWrite() { testing::ClickCommand(form, &TForm1::WriteWindowsHostsFile); }
  void ClickRead() { testing::ClickCommand(form, &TForm1::ReadWindowsHostsFile); }
  // Messages become "kind: text" strings so that a whole sequence can be compared in one check.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& message : ui.messages) texts.push_back(message.kind + ": " + message.text);
    return texts;
  }

  // Members are built in declaration order: files and ui must exist before platform takes them,
  // and platform before form.
  testing::FakePlatform fake;
  FaultyFileSystem files;
  WatchingUserInterface ui;
  testing::FakeMainView& view = fake.view;
  Platform platform = fake.PlatformWith(files, ui);
  TForm1 form{platform};
};

// The default text must end every line, the last one included, in CR LF: a line without it fails
// the search and ends the test.
TEST(DefaultHostsText, IsSeventeenCommentsAnEmptyLineAndLocalhost) {
  std::vector<std::string_view> lines;
  std::string_view rest = DefaultHostsText;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    ASSERT_NE(end, std::string_view::npos) << "every line ends in CR LF";
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  // 17 comment lines, one empty line and the localhost line make 19.
  ASSERT_EQ(lines.size(), 19u);
  for (std::size_t i = 0; i < 17; ++i) {
    EXPECT_EQ(lines[i].substr(0, 1), "#") << i;
    EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string_view::npos) << i;
  }
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], "127.0.0.1     localhost");

  // Parsed, the comments and the empty line give no entries, so only the localhost line is left.
  EntryList list;
  AppendHostsText(DefaultHostsText, list);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Row(0), (HostsEntry{"127.0.0.1", "localhost"}));
}

TEST_F(HostsFileCommandsTest, ProtectAndUnprotectChangeOnlyTheReadOnlyBit) {
  // 0x26 is hidden, system and archive; protecting adds only 0x01 (0x27), and unprotecting takes
  // just that bit off again.
  PutHosts("x", 0x26);  // hidden, system, archive
  ASSERT_EQ(Status(), "UNPROTECTED");
  ClickAction();
  EXPECT_EQ(files.files[kHosts].attributes, 0x27u);
  EXPECT_EQ(Status(), "PROTECTED");
  EXPECT_EQ(ActionItem().Caption(), "Unprotect Hosts File");
  ClickAction();
  EXPECT_EQ(files.files[kHosts].attributes, 0x26u);
  EXPECT_EQ(Status(), "UNPROTECTED");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.busyCalls, 0);  // the action never changes the cursor
}

// The stored action decides, whatever happened to the file since.
TEST_F(HostsFileCommandsTest, ActionFailuresAreWordedAndTheStatusRefreshed) {
  // Each case refreshes with shownAttributes, then changes the file behind the form's back, so the
  // action chosen at the refresh is the one that runs.
  struct Case {
    const char* name;
    std::uint32_t shownAttributes;  // what the last refresh saw
    std::function<void(FaultyFileSystem&)> meanwhile;
    std::vector<std::string> messages;
    std::string statusAfter;
  };
  // A file that is already read-only when protect runs is not an error: no message, and the
  // refresh shows PROTECTED.
  const std::vector<Case> cases = {
      {"unprotect, file gone", 0x21, [](FaultyFileSystem& fs) { fs.files.erase(kHosts); },
       {"error: Sorry, we are unable to unprotect your hosts file!"}, "NO HOSTS FILE"},
      {"protect, file gone", 0x20, [](FaultyFileSystem& fs) { fs.files.erase(kHosts); },
       {"error: Sorry, we are unable to protect your hosts file!"}, "NO HOSTS FILE"},
      {"protect, attributes refused", 0x20, [](FaultyFileSystem& fs) { fs.failSetAttributes = true; },
       {"error: Sorry, we are unable to protect your hosts file!"}, "UNPROTECTED"},
      {"protect, already protected meanwhile", 0x20,
       [](FaultyFileSystem& fs) { fs.files[kHosts].attributes = 0x21; }, {}, "PROTECTED"},
  };
  // Messages and the refusal flag are reset each round, because the fixture is shared across
  // cases.
  for (const Case& c : cases) {
    ui.messages.clear();
    files.failSetAttributes = false;
    PutHosts("x", c.shownAttributes);
    c.meanwhile(files);
    ClickAction();
    EXPECT_EQ(Texts(), c.messages) << c.name;
    EXPECT_EQ(Status(), c.statusAfter) << c.name;
  }
}

TEST_F(HostsFileCommandsTest, CreateWritesTheDefaultFileUnprotectedAndLeavesTheList) {
  // The list row is added to prove that creating the default file neither fills nor empties the
  // list.
  form.Entries().Append("1.1.1.1", "kept");
  form.SetHostfileStatus();
  ASSERT_EQ(ActionItem().Caption(), "Create New Hosts File");
  ClickAction();
  EXPECT_EQ(files.files[kHosts].bytes, DefaultHostsText);
  // 0x17 covers read-only, hidden, system and directory, so only the archive bit 0x20 may be set
  // on the new file.
  EXPECT_EQ(files.files[kHosts].attributes & 0x17u, 0u);  // nothing but maybe archive
  EXPECT_EQ(Texts(), std::vector<std::string>{"information: New Default Hosts File created."});
  EXPECT_EQ(Status(), "UNPROTECTED");
  EXPECT_EQ(form.Entries().Count(), 1u);
  EXPECT_EQ(ui.busyCalls, 0);
}

TEST_F(HostsFileCommandsTest, CreateNeverOverwritesAndReportsWhatHappened) {
  struct Case {
    const char* name;
    std::function<void(FaultyFileSystem&)> meanwhile;
    std::string message;
    std::string statusAfter;
    // A folder left in the hosts file's place still exists under that name, so its case expects an
    // empty string rather than none.
    std::optional<std::string> bytesAfter;  // none: no file
  };
  const std::vector<Case> cases = {
      {"a file appeared", [](FaultyFileSystem& fs) { fs.files[kHosts] = FakeFile{"mine\r\n", 0x20}; },
       "information: A hosts file has appeared in the meantime, so it was left as it is.",
       "UNPROTECTED", "mine\r\n"},
      {"a read-only file appeared",
       [](FaultyFileSystem& fs) { fs.files[kHosts] = FakeFile{"mine\r\n", 0x21}; },
       "information: A hosts file has appeared in the meantime, so it was left as it is.",
       "PROTECTED", "mine\r\n"},
      {"a folder in its place", [](FaultyFileSystem& fs) { fs.AddFolder(kHosts); },
       "error: Sorry, we are unable to create a new hosts file!", "NO HOSTS FILE", ""},
      {"no etc folder", [](FaultyFileSystem& fs) { fs.files.erase(kEtc); },
       "error: Sorry, we are unable to create a new hosts file!", "NO HOSTS FILE", std::nullopt},
      {"disk full", [](FaultyFileSystem& fs) { fs.diskSpace = 100; },
       "error: Sorry, we are unable to create a new hosts file!", "NO HOSTS FILE", std::nullopt},
  };
  // Each round starts with only the etc folder and unlimited disk space, so the refresh offers
  // creation (tag 2) before the case changes anything.
  for (const Case& c : cases) {
    files.files.clear();
    files.AddFolder(kEtc);
    files.diskSpace = SIZE_MAX;
    ui.messages.clear();
    form.SetHostfileStatus();
    ASSERT_EQ(ActionItem().Tag(), 2) << c.name;
    c.meanwhile(files);
    ClickAction();
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(Status(), c.statusAfter) << c.name;
    EXPECT_EQ(files.Exists(kHosts), c.bytesAfter.has_value()) << c.name;
    if (c.bytesAfter) {
      EXPECT_EQ(files.files[kHosts].bytes, *c.bytesAfter) << c.name;
    }
  }
}

// A default file whose write fails goes through the file the command still
// holds, never by its name: once that file is closed, the name may hold
// another program's hosts file.
TEST_F(HostsFileCommandsTest, AFailedCreateRemovesItsFileWithoutNamingIt) {
  // The disk is limited to 100 bytes so that the write of the default text fails after the file
  // has been created.
  files.diskSpace = 100;
  // As soon as the command's file is closed, another program's file takes the name; it must still
  // be there afterwards, so the cleanup cannot go through the name once the file is closed.
  files.afterClose = [this] { files.files[kHosts] = FakeFile{"theirs\r\n", 0x20}; };
  form.SetHostfileStatus();
  ClickAction();
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"error: Sorry, we are unable to create a new hosts file!"});
  EXPECT_EQ(files.files[kHosts].bytes, "theirs\r\n");
  // The status now describes the other program's unprotected file, which shows that the refresh
  // looked at the file on disk.
  EXPECT_EQ(Status(), "UNPROTECTED");
}

TEST_F(HostsFileCommandsTest, ReadFillsTheListThenRefreshesTheStatus) {
  form.Entries().Append("9.9.9.9", "old");
  // With no hosts file the read reports nothing and keeps the rows, yet the status is still
  // refreshed.
  ClickRead();  // no hosts file: the list stays, the status is refreshed
  EXPECT_EQ(form.Entries().Count(), 1u);
  EXPECT_EQ(Status(), "NO HOSTS FILE");

  // A successful read replaces the rows; the comment line adds none.
  files.files[kHosts] = FakeFile{"# c\r\n127.0.0.1 localhost\r\n", 0x21};
  ClickRead();
  ASSERT_EQ(form.Entries().Count(), 1u);
  EXPECT_EQ(form.Entries().Row(0), (HostsEntry{"127.0.0.1", "localhost"}));
  EXPECT_EQ(view.countText, "1 entry");
  EXPECT_EQ(Status(), "PROTECTED");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HostsFileCommandsTest, AReadThatFailsSkipsTheRefresh) {
  // The status is refreshed while the file is unprotected, then the file is swapped for a
  // protected one held open, with no refresh in between.
  PutHosts("1.1.1.1 a\r\n", 0x20);
  files.files[kHosts] = FakeFile{"1.1.1.1 a\r\n", 0x21, true};  // protected and held open
  ClickRead();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "Cannot open file \"" + kHosts + "\". " + testing::kSharingViolationText);
  // A status still showing UNPROTECTED proves that the failed read did not refresh it.
  EXPECT_EQ(Status(), "UNPROTECTED");
}

TEST_F(HostsFileCommandsTest, WriteReplacesTheFileProtectsItAndRefreshesAfterTheMessage) {
  PutHosts("# old comment\r\n1.1.1.1 old\r\n", 0x20);
  form.Entries().Append("127.0.0.1", "localhost");
  ClickWrite();
  // Both old lines are gone; only the list's row is written, with a CR LF ending.
  EXPECT_EQ(files.files[kHosts].bytes, "127.0.0.1 localhost\r\n");
  EXPECT_EQ(files.files[kHosts].attributes & kAttributeReadOnly, kAttributeReadOnly);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"information: Windows Hosts File written and protected." +
                                     kRestart});
  // The box comes up after the busy cursor is back, and the status recorded at that moment shows
  // the refresh comes after the box.
  EXPECT_FALSE(ui.messages[0].cursorBusy);
  EXPECT_EQ(ui.statusAtMessage, std::vector<std::string>{"UNPROTECTED"});  // refreshed after it
  EXPECT_EQ(Status(), "PROTECTED");
  // Two busy calls: one to set the busy cursor and one to put it back.
  EXPECT_EQ(ui.busyCalls, 2);
  EXPECT_EQ(files.files.size(), 2u);  // the folder and the hosts file: no temporary left
}

TEST_F(HostsFileCommandsTest, WriteWithoutAHostsFileCreatesItProtected) {
  // An empty address still produces the separating space, so the line begins with a space.
  form.Entries().Append("", "x");
  ClickWrite();
  EXPECT_EQ(files.files[kHosts].bytes, " x\r\n");
  EXPECT_EQ(files.files[kHosts].attributes & kAttributeReadOnly, kAttributeReadOnly);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"information: Windows Hosts File written and protected." +
                                     kRestart});
  EXPECT_EQ(Status(), "PROTECTED");
}

TEST_F(HostsFileCommandsTest, WriteFailuresLeaveTheFileAsItWas) {
  const std::string old = "1.1.1.1 old\r\n";
  struct Case {
    const char* name;
    bool emptyList;
    std::function<void(FaultyFileSystem&)> fault;
    std::string message;
    std::uint32_t attributesAfter;
    std::string statusAfter;
    int busyCalls;
  };
  const std::vector<Case> cases = {
      {"empty list", true, [](FaultyFileSystem&) {},
       "error: No entries in your hosts file list, nothing to write.", 0x21, "PROTECTED", 0},
      {"protection cannot be cleared", false,
       [](FaultyFileSystem& fs) { fs.failingAttributeWrites = {1}; },
       "error: Unable to change Windows hosts file protection in order to write!", 0x21,
       "PROTECTED", 0},
      {"held open by another program", false,
       [](FaultyFileSystem& fs) { fs.files[kHosts].lockedForWriting = true; },
       "error: Unable to write to the Windows hosts file!", 0x21, "PROTECTED", 2},
      {"disk full", false, [](FaultyFileSystem& fs) { fs.diskSpace = 3; },
       "error: Unable to write to the Windows hosts file!", 0x21, "PROTECTED", 2},
      {"replace refused", false, [](FaultyFileSystem& fs) { fs.failReplace = true; },
       "error: Unable to write to the Windows hosts file!", 0x21, "PROTECTED", 2},
      // The protection cannot be put back: the status line must say so.
      {"attributes not restored", false,
       [](FaultyFileSystem& fs) {
         // Clearing the protection (write 1) succeeds, the replace fails, and putting the
         // protection back (write 2) fails, so the old bytes stay but are left at 0x20.
         fs.failReplace = true;
         fs.failingAttributeWrites = {2};
       },
       "error: Unable to write to the Windows hosts file!", 0x20, "UNPROTECTED", 2},
  };
  // Each round gets a fresh file system, which also resets the attribute counter and clears the
  // hooks, and starts from the old file protected (0x21).
  for (const Case& c : cases) {
    files = FaultyFileSystem();
    files.AddFolder(kEtc);
    ui.messages.clear();
    ui.busyCalls = 0;
    PutHosts(old, 0x21);
    form.Entries().Clear();
    if (!c.emptyList) form.Entries().Append("127.0.0.1", "localhost");
    c.fault(files);
    ClickWrite();
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_FALSE(ui.messages[0].cursorBusy) << c.name;
    EXPECT_EQ(files.files[kHosts].bytes, old) << c.name;
    EXPECT_EQ(files.files[kHosts].attributes, c.attributesAfter) << c.name;
    EXPECT_EQ(Status(), c.statusAfter) << c.name;
    // The empty list and the protection that cannot be cleared fail before the busy cursor is set,
    // so they show 0 busy calls instead of 2.
    EXPECT_EQ(ui.busyCalls, c.busyCalls) << c.name;
    EXPECT_EQ(files.files.size(), 2u) << c.name << ": no temporary file left";
  }
}

// Memory runs out at each allocation of the save in turn (the writer's
// buffer, the temporary file's name, the failure's text...): every time the
// write fails as any failed save does.
TEST_F(HostsFileCommandsTest, RunningOutOfMemoryWhileSavingIsAFailedWrite) {
  const std::string old = "1.1.1.1 old\r\n";
  // Each round lets one more allocation succeed after the probe arms the failure; the loop ends at
  // the first round in which the armed failure never fires.
  for (std::size_t allowed = 0;; ++allowed) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    files = FaultyFileSystem();
    files.AddFolder(kEtc);
    ui.messages.clear();
    PutHosts(old, 0x21);
    form.Entries().Clear();
    form.Entries().Append("127.0.0.1", "localhost");
    std::unique_ptr<testing::FailingAllocation> failure;
    bool fired = false;
    // Arming at the probe lets the attribute write that clears the protection run first with
    // normal allocation.
    files.onProbe = [&] { failure = std::make_unique<testing::FailingAllocation>(allowed); };
    // Past the save (at the protection put back on) the failure is disarmed,
    // so every round ends in the save or succeeds.
    files.onAttributeWrite = [&] {
      if (failure) fired = failure->Fired();
      failure.reset();
    };
    ClickWrite();
    // Disarms any failure still armed, so the checks below allocate normally.
    failure.reset();
    EXPECT_EQ(files.files.size(), 2u) << "no temporary file left";
    // Whether the save failed or succeeded, the file ends up protected with its attributes at
    // 0x21.
    EXPECT_EQ(files.files[kHosts].attributes, 0x21u);
    EXPECT_EQ(Status(), "PROTECTED");
    // Once the new bytes are in place, nothing turns the write into a failure.
    if (files.files[kHosts].bytes != old) {
      EXPECT_EQ(files.files[kHosts].bytes, "127.0.0.1 localhost\r\n");
      EXPECT_EQ(Texts(), std::vector<std::string>{
                             "information: Windows Hosts File written and protected." + kRestart});
    } else {
      EXPECT_EQ(Texts(), std::vector<std::string>{"error: Unable to write to the Windows hosts file!"});
      EXPECT_FALSE(ui.messages[0].cursorBusy);
    }
    // A failure that never fired means the save got through every allocation, so the new bytes
    // must be in place; allowed above 0 shows at least one round did fail.
    if (!fired) {
      EXPECT_EQ(files.files[kHosts].bytes, "127.0.0.1 localhost\r\n");
      EXPECT_GT(allowed, 0u);
      break;
    }
  }
}

TEST_F(HostsFileCommandsTest, WrittenButNotProtectedSaysSoAndRefreshes) {
  PutHosts("old\r\n", 0x20);
  form.Entries().Append("127.0.0.1", "localhost");
  // The first attribute write clears the protection, and the second, which would put it back, is
  // refused.
  files.failingAttributeWrites = {2};  // clear, then protect (the replace keeps the set)
  ClickWrite();
  EXPECT_EQ(files.files[kHosts].bytes, "127.0.0.1 localhost\r\n");
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "error: Windows Hosts File written, but we are unable to change the "
                         "Windows hosts file protection!" +
                         kRestart});
  // The file keeps the attributes it had once the protection was cleared, so the refresh shows
  // UNPROTECTED.
  EXPECT_EQ(Status(), "UNPROTECTED");
}

}  // namespace
}  // namespace vantrel

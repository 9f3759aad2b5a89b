// The DNS client's cache is flushed once the hosts file holds new bytes, and
// before the message that reports it; never when nothing was written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "hostsfile/default_hosts_file.h"
#include "support/fake_platform.h"
#include "support/panel_items.h"

namespace vantrel {
namespace {

using testing::FakeFile;
using testing::FakeFileSystem;

using testing::kEtc;
using testing::kHosts;
// A backup holding a single line, offered as the restore dialog's choice.
const std::string kBackup = "C:\\backups\\x.hfb";
const std::string kRestart =
    "\r\nYou may need to restart you pc in order to apply the changes to your system.";

// Attribute writes from call number `failFrom` on fail (1 is the first).
class FileSystemFailingLate : public FakeFileSystem {
 public:
  // 0 turns the failing off; writes are counted only while it is nonzero.
  int failFrom = 0;
  int writes = 0;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    // With failFrom 2 the first attribute write goes through and every later one fails.
    if (failFrom != 0 && ++writes >= failFrom) return false;
    return FakeFileSystem::SetAttributes(path, attributes);
  }
};

// The main window's logic over fakes, with a record of each flush.
struct Scene {
  // The etc and backups folders exist, but there is no hosts file until a case adds one.
  Scene() {
    files.AddFolder(kEtc);
    files.AddFolder("C:\\backups");
    files.files[kBackup] = FakeFile{"10.0.0.1 restored\r\n", 0x20};
    // What the user would see of the system at the moment of the flush.
    fake.resolverCache.onFlush = [this] {
      // Records the hosts bytes and how many messages have been shown at the moment of the flush,
      // so "after 0 messages" proves the flush came before the report.
      const auto hosts = files.files.find(kHosts);
      events.push_back("flush with hosts \"" +
                       (hosts == files.files.end() ? std::string("(none)") : hosts->second.bytes) +
                       "\" after " + std::to_string(fake.ui.messages.size()) + " messages");
    };
    // Runs only after the flush hook is in place, so nothing that happens during creation goes
    // unrecorded.
    form.FormCreate();
  }

  void Click(ItemHandler command) { testing::ClickCommand(form, command); }
  std::vector<std::string> EventsAndMessages() {
    std::vector<std::string> all = events;
    for (const auto& message : fake.ui.messages) all.push_back(message.kind + ": " + message.text);
    return all;
  }

  // Declaration order is construction order: files and fake must exist before platform refers to
  // them, and platform before form.
  FileSystemFailingLate files;
  testing::FakePlatform fake;
  // Built from the failing file system rather than the fake's own, so the counting overrides are
  // the ones the form uses.
  Platform platform{files,         fake.system, fake.version,   fake.profile,
                    fake.ui,       fake.view,   fake.collation, fake.resolverCache};
  TForm1 form{platform};
  std::vector<std::string> events;
};

// Each command that puts new bytes into the hosts file.
TEST(ResolverFlushTest, ReplacingFlushesOnceTheFileHoldsTheNewBytesAndBeforeTheMessage) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> arrange;
    ItemHandler command;
    std::vector<std::string> eventsAndMessages;
  };
  // 0x21 is read-only plus archive, so writing has to clear the protection first and set it again
  // afterwards.
  const auto protectedHostsAndOneRow = [](Scene& t) {
    t.files.files[kHosts] = FakeFile{"old\r\n", 0x21};
    t.form.Entries().Append("127.0.0.1", "blocked.example");
  };
  // The list's single row is written with a CRLF ending.
  const std::string flushedList = "flush with hosts \"127.0.0.1 blocked.example\r\n\" after 0 messages";
  const Case cases[] = {
      {"write", protectedHostsAndOneRow, &TForm1::WriteWindowsHostsFile,
       {flushedList, "information: Windows Hosts File written and protected." + kRestart}},
      {"write, when only the protection could not be set",
       [&](Scene& t) {
         protectedHostsAndOneRow(t);
         t.files.failFrom = 2;  // clearing the read-only bit works, setting it again fails
       },
       &TForm1::WriteWindowsHostsFile,
       {flushedList,
        "error: Windows Hosts File written, but we are unable to change the Windows hosts file "
        "protection!" +
            kRestart}},
      {"restore",
       [](Scene& t) {
         t.files.files[kHosts] = FakeFile{"old\r\n", 0x21};
         // The restore dialog returns the backup path.
         t.fake.ui.dialogChoices = {kBackup};
       },
       &TForm1::RestoreHostfile,
       {"flush with hosts \"10.0.0.1 restored\r\n\" after 0 messages",
        "information: Windows Hosts File restored from backup." + kRestart}},
      {"create the default file",
       // No hosts file: the action item offers to create one.
       [](Scene& t) { t.form.SetHostfileStatus(); }, &TForm1::ProtectHostsFile,
       {"flush with hosts \"" + std::string(DefaultHostsText) + "\" after 0 messages",
        "information: New Default Hosts File created."}},
  };
  // A fresh scene per case, so recorded events never carry over.
  for (const Case& c : cases) {
    Scene scene;
    c.arrange(scene);
    scene.Click(c.command);
    EXPECT_EQ(scene.EventsAndMessages(), c.eventsAndMessages) << c.name;
  }
}

// Every way a command can end without new bytes in the hosts file.
TEST(ResolverFlushTest, NothingIsFlushedWhenTheHostsFileKeepsItsBytes) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> run;
  };
  // Refreshing the status after placing the file lets the commands act on that file.
  const auto withHosts = [](Scene& t, std::uint32_t attributes) {
    t.files.files[kHosts] = FakeFile{"old\r\n", attributes};
    t.form.SetHostfileStatus();
  };
  const Case cases[] = {
      {"write with an empty list",
       [&](Scene& t) { withHosts(t, 0x21), t.Click(&TForm1::WriteWindowsHostsFile); }},
      {"write when the protection cannot be cleared",
       [&](Scene& t) {
         withHosts(t, 0x21);
         t.form.Entries().Append("1.2.3.4", "a");
         // The very first attribute write, clearing read-only, fails, so nothing is written.
         t.files.failFrom = 1;
         t.Click(&TForm1::WriteWindowsHostsFile);
       }},
      {"write failing on a full disk",
       [&](Scene& t) {
         withHosts(t, 0x21);
         t.form.Entries().Append("1.2.3.4", "a");
         // Too little free space for the new content makes the write itself fail.
         t.files.diskSpace = 2;
         t.Click(&TForm1::WriteWindowsHostsFile);
       }},
      {"restore cancelled",
       [&](Scene& t) { withHosts(t, 0x21), t.Click(&TForm1::RestoreHostfile); }},
      {"restore failing on a full disk",
       [&](Scene& t) {
         withHosts(t, 0x21);
         t.fake.ui.dialogChoices = {kBackup};
         t.files.diskSpace = 2;
         t.Click(&TForm1::RestoreHostfile);
       }},
      {"default file that cannot be created (no etc folder)",
       [&](Scene& t) {
         // Without the etc folder the default file cannot be created.
         t.files.files.erase(kEtc);
         t.form.SetHostfileStatus();
         t.Click(&TForm1::ProtectHostsFile);
       }},
      {"default file offered, but a hosts file appeared meanwhile",
       [&](Scene& t) {
         t.form.SetHostfileStatus();
         // The file appears after the status was computed, so the offer to create one is out of
         // date when it is clicked.
         t.files.files[kHosts] = FakeFile{"theirs\r\n", 0x20};
         t.Click(&TForm1::ProtectHostsFile);
       }},
      {"protect", [&](Scene& t) { withHosts(t, 0x20), t.Click(&TForm1::ProtectHostsFile); }},
      {"unprotect", [&](Scene& t) { withHosts(t, 0x21), t.Click(&TForm1::ProtectHostsFile); }},
      {"read", [&](Scene& t) { withHosts(t, 0x21), t.Click(&TForm1::ReadWindowsHostsFile); }},
      {"backup",
       [&](Scene& t) {
         withHosts(t, 0x21);
         t.fake.ui.dialogChoices = {"C:\\backups\\new.hfb"};
         t.Click(&TForm1::BackupHostfile);
       }},
  };
  for (const Case& c : cases) {
    Scene fresh;
    c.run(fresh);
    // Counts flushes directly, so a flush that left no event would still be caught.
    EXPECT_EQ(fresh.fake.resolverCache.flushes, 0) << c.name;
  }
}

}  // namespace
}  // namespace vantrel

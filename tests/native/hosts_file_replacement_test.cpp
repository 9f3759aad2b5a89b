// The one way the system hosts file is replaced: the steps every command
// that writes it shares, whatever its content step does.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "app/hosts_file_replacement.h"
#include "app/tform1.h"
#include "support/fake_platform.h"
#include "support/panel_items.h"
#include "support/panel_items.h"

namespace vantrel {
namespace {

using testing::FakeFile;

using testing::kEtc;
using testing::kHosts;
const std::string kBackup = "C:\\backups\\x.hfb";

// The backup that restore reads and, for a command that needs one, a
// protected hosts file to replace.
void AddBackupAndHostsFile(testing::FakePlatform& fake, bool hostsFile) {
  fake.files.AddFolder(kEtc);
  fake.files.AddFolder("C:\\backups");
  fake.files.files[kBackup] = FakeFile{"10.0.0.1 restored\r\n", 0x20};
  if (hostsFile) fake.files.files[kHosts] = FakeFile{"1.1.1.1 old\r\n", 0x21};
}

// Every command that puts new bytes into the hosts file.
struct Command {
  const char* name;
  bool fileBefore;  // "Create New Hosts File" is offered only without one
  std::function<void(testing::FakePlatform&, TForm1&)> run;
};
const Command kCommands[] = {
    {"write", true,
     [](testing::FakePlatform&, TForm1& form) {
       form.Entries().Append("127.0.0.1", "new");
       testing::ClickCommand(form, &TForm1::WriteWindowsHostsFile);
     }},
    {"restore", true,
     [](testing::FakePlatform& fake, TForm1& form) {
       fake.ui.dialogChoices = {kBackup};
       testing::ClickCommand(form, &TForm1::RestoreHostfile);
     }},
    {"create", false,
     [](testing::FakePlatform&, TForm1& form) {
       testing::ClickCommand(form, &TForm1::ProtectHostsFile);
     }},
};

// Each command, once it has put its bytes in place, and once its content
// step failed. The status line shows, for each, what the file is after the
// command.
TEST(HostsFileReplacement, EveryReplacingCommandFlushesOnceAndRollsBackOnFailure) {
  for (const Command& command : kCommands) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(std::string(command.name) + (fails ? ", failing" : ""));
      testing::FakePlatform fake;
      AddBackupAndHostsFile(fake, command.fileBefore);
      TForm1 form(fake.platform);
      form.FormCreate();
      if (fails) fake.files.diskSpace = 2;

      command.run(fake, form);
      EXPECT_EQ(fake.resolverCache.flushes, fails ? 0 : 1);
      EXPECT_FALSE(fake.ui.busy);
      ASSERT_EQ(fake.ui.messages.size(), 1u);
      EXPECT_EQ(fake.ui.messages[0].kind, fails ? "error" : "information");
      if (fails && command.fileBefore) {
        EXPECT_EQ(fake.files.files[kHosts].bytes, "1.1.1.1 old\r\n");
        EXPECT_EQ(fake.files.files[kHosts].attributes, 0x21u);  // protected again
      }
      const bool protectedNow =
          fake.files.Exists(kHosts) && (fake.files.files[kHosts].attributes & kAttributeReadOnly) != 0;
      const std::string status = testing::StatusLine(form.RzGroupBar1).Caption();
      EXPECT_EQ(status == "PROTECTED", protectedNow) << status;
    }
  }
}

// What another program or a replace that stopped halfway left at the hosts
// file's name is what the user is told about and what the status line
// shows: a hosts file that another program created while the command ran
// (none was there as it began) stays as it is, and nothing claims that the
// command's bytes are in place; a hosts file whose old bytes stayed parked
// is named, so that the user can put it back.
TEST(HostsFileReplacement, AnotherProgramsFileStaysAndAParkedOldFileIsNamed) {
  const std::string theirs = "10.1.1.1 theirs\r\n";
  const std::string taken =
      "error: Another program created the Windows hosts file in the meantime, so it was left as "
      "it is and nothing was written to it.";
  struct Case {
    const Command& command;
    bool fileBefore;
    bool halfway;        // the replace parks the old file and can put neither back
    std::string message;  // a parked file's name follows
    std::string status;
  };
  const Command& write = kCommands[0];
  const Command& restore = kCommands[1];
  const Command& create = kCommands[2];
  const Case cases[] = {
      {write, false, false, taken, "PROTECTED"},
      {restore, false, false, taken, "PROTECTED"},
      {create, false, false,
       "information: A hosts file has appeared in the meantime, so it was left as it is.",
       "PROTECTED"},
      {write, true, true, "error: Unable to write to the Windows hosts file!", "NO HOSTS FILE"},
      {restore, true, true, "error: Unable to restore Windows Hosts File Backup!", "NO HOSTS FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command.name) +
                 (c.halfway ? ", halfway" : ", another program's file"));
    testing::FakePlatform fake;
    AddBackupAndHostsFile(fake, c.fileBefore);
    TForm1 form(fake.platform);
    form.FormCreate();
    const auto theirsAppears = [&] { fake.files.files[kHosts] = FakeFile{theirs, 0x21}; };
    fake.files.replaceStopsHalfway = c.halfway;
    if (&c.command == &create)
      theirsAppears();  // once the status line offered to create one
    else if (!c.halfway)
      fake.files.onReplace = theirsAppears;  // as the new file moves into place

    c.command.run(fake, form);
    std::string parked;
    for (const auto& [path, file] : fake.files.files) {
      if (path.size() > 8 && path.compare(path.size() - 8, 8, ".tmp.old") == 0) parked = path;
    }
    ASSERT_EQ(fake.ui.messages.size(), 1u);
    const std::string shown = fake.ui.messages[0].kind + ": " + fake.ui.messages[0].text;
    if (c.halfway) {
      ASSERT_EQ(parked.substr(0, kEtc.size() + 1), kEtc + "\\");
      EXPECT_EQ(fake.files.files[parked].bytes, "1.1.1.1 old\r\n");
      EXPECT_FALSE(fake.files.Exists(kHosts));
      EXPECT_EQ(shown, c.message +
                           "\r\nThe Windows hosts file is missing now: its previous content is "
                           "in \"" + parked + "\". Rename that file to hosts to bring it back.");
    } else {
      EXPECT_EQ(parked, "");
      EXPECT_EQ(fake.files.files[kHosts].bytes, theirs);
      EXPECT_EQ(fake.files.files[kHosts].attributes, 0x21u);
      EXPECT_EQ(shown, c.message);
    }
    EXPECT_EQ(fake.resolverCache.flushes, 0);
    EXPECT_FALSE(fake.ui.busy);
    EXPECT_EQ(testing::StatusLine(form.RzGroupBar1).Caption(), c.status);
  }
}

// A content step that throws (no command's does today) still leaves the
// file's protection as it was, and the status line true, before the
// exception reaches the unexpected-error box.
TEST(HostsFileReplacement, AContentStepThatThrowsHasTheProtectionPutBackFirst) {
  for (const bool attributesRefused : {false, true}) {
    SCOPED_TRACE(attributesRefused ? "protection cannot be put back" : "protection put back");
    testing::FakePlatform fake;
    fake.files.AddFolder(kEtc);
    fake.files.files[kHosts] = FakeFile{"1.1.1.1 old\r\n", 0x21};
    std::vector<std::string> events;
    const HostsFileReplacement replacement = HostsFileReplacement::Write(
        "not cleared",
        [&]() -> std::optional<NotReplaced> {
          events.push_back(fake.files.files[kHosts].attributes == 0x20 ? "write, unprotected"
                                                                       : "write, protected");
          fake.files.failSetAttributes = attributesRefused;
          throw std::runtime_error("content step");
        },
        "done", "done, unprotected");
    const auto refresh = [&] { events.push_back("refresh"); };

    EXPECT_THROW(ReplaceHostsFile(fake.platform, kHosts, refresh, replacement), std::runtime_error);
    EXPECT_EQ(fake.files.files[kHosts].attributes, attributesRefused ? 0x20u : 0x21u);
    const std::vector<std::string> expected =
        attributesRefused ? std::vector<std::string>{"write, unprotected", "refresh"}
                          : std::vector<std::string>{"write, unprotected"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(fake.ui.messages.empty());
    EXPECT_FALSE(fake.ui.busy);
    EXPECT_EQ(fake.resolverCache.flushes, 0);
  }
}

// A description cannot be written wrong. Its texts come from string literals
// only: a pointer, whether null or into a string that goes away, does not
// convert (an empty text or an array that goes away does not compile:
// tests/compile_refusal/). A content step is never empty: a null pointer
// does not compile, and an empty function is refused when the description
// is made, not when a user clicks.
template <class Text>
concept MakesAText = requires(Text text) { MessageText(text); };
static_assert(MakesAText<const char (&)[5]>);
static_assert(!MakesAText<const char*>);
static_assert(!MakesAText<std::nullptr_t>);
static_assert(!MakesAText<std::string>);

template <class Step>
concept MakesACreation = requires(Step step) { HostsFileReplacement::Create(step, "done"); };
static_assert(MakesACreation<std::optional<NotReplaced> (*)()>);
static_assert(!MakesACreation<std::nullptr_t>);

TEST(HostsFileReplacement, AnEmptyContentStepIsRefusedWhenTheDescriptionIsMade) {
  const std::function<std::optional<NotReplaced>()> empty;
  std::optional<NotReplaced> (*const none)() = nullptr;
  EXPECT_THROW(HostsFileReplacement::Create(empty, "done"), std::invalid_argument);
  EXPECT_THROW(HostsFileReplacement::Write("not cleared", none, "done", "done, unprotected"),
               std::invalid_argument);
  EXPECT_THROW(HostsFileReplacement::Restore("not cleared", empty, "done"), std::invalid_argument);
}

}  // namespace
}  // namespace vantrel

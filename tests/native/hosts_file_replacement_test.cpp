// The one way the system hosts file is replaced: the steps every command
// that writes it shares, whatever its content step does.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/hosts_file_replacement.h"
#include "app/tform1.h"
#include "support/fake_platform.h"
#include "support/panel_items.h"

namespace vantrel {
namespace {

using testing::FakeFile;

const std::string kEtc = "C:\\windows\\system32\\drivers\\etc";
const std::string kHosts = kEtc + "\\hosts";
const std::string kBackup = "C:\\backups\\x.hfb";

// Every command that puts new bytes into the hosts file, once it has, and
// once its content step failed. The status line shows, for each, what the
// file is after the command.
TEST(HostsFileReplacement, EveryReplacingCommandFlushesOnceAndRollsBackOnFailure) {
  struct Command {
    const char* name;
    bool fileBefore;  // "Create New Hosts File" is offered only without one
    std::function<void(testing::FakePlatform&, TForm1&)> run;
  };
  const Command commands[] = {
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
  for (const Command& command : commands) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(std::string(command.name) + (fails ? ", failing" : ""));
      testing::FakePlatform fake;
      fake.files.AddFolder(kEtc);
      fake.files.AddFolder("C:\\backups");
      fake.files.files[kBackup] = FakeFile{"10.0.0.1 restored\r\n", 0x20};
      if (command.fileBefore) fake.files.files[kHosts] = FakeFile{"1.1.1.1 old\r\n", 0x21};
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

}  // namespace
}  // namespace vantrel

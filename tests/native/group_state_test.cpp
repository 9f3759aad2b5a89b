// Which groups are open, stored through TForm1 in the settings file.
#include <gtest/gtest.h>

#include "app/tform1.h"
#include "posix/ini_profile.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing::FakePlatform;
using testing::FakeProfile;
using testing::TempFolder;

// Every key below is read and written under this file name and the section GroupState.
constexpr char kSettings[] = "C:\\Tools\\Vantrel.ini";  // beside C:\Tools\Vantrel.exe

// Reads the open flags of the bar's first three groups in bar order, the order the keys Group0 to
// Group2 follow.
std::array<bool, 3> OpenFlags(TForm1& form) {
  const auto& g = form.RzGroupBar1.Groups();
  return {g[0].Opened(), g[1].Opened(), g[2].Opened()};
}

class GroupStateTest : public ::testing::Test {
 protected:
  // Puts a value straight into the fake profile's store, as an earlier run would have left it,
  // without adding to writes.
  void Store(const std::string& key, const std::string& value) {
    fake.profile.values[FakeProfile::Key(kSettings, "GroupState", key)] = value;
  }
  std::string Stored(const std::string& key) {
    return fake.profile.ReadString(kSettings, "GroupState", key);
  }

  FakePlatform fake;
  TForm1 form{fake.platform};
};

TEST_F(GroupStateTest, LoadOpensOrClosesEachGroupFromItsKey) {
  Store("Group1", "0");
  form.LoadGroupState();
  // Group0 and Group2 have no key yet, so they stay open.
  EXPECT_EQ(OpenFlags(form), (std::array{true, false, true}));

  // A missing key leaves its group open; here "0", "$0" and "-0" each close a group, while "yes"
  // opens it.
  Store("Group0", "$0");
  Store("Group1", "yes");
  Store("Group2", "-0");
  form.LoadGroupState();
  EXPECT_EQ(OpenFlags(form), (std::array{false, true, false}));
}

TEST_F(GroupStateTest, NothingStoredLeavesEveryGroupOpen) {
  form.LoadGroupState();
  EXPECT_EQ(OpenFlags(form), (std::array{true, true, true}));
  EXPECT_TRUE(fake.profile.writes.empty());  // reading writes nothing
}

// Without its own path the program has no settings file: nothing is read,
// and Exit reports the failure instead of writing a stray ".ini" elsewhere.
TEST_F(GroupStateTest, NoExecutablePathMeansNoSettingsFile) {
  // With an empty executable path the settings name would be just ".ini"; the value stored under
  // that name must still be ignored.
  fake.system.executablePath = "";
  fake.profile.values[FakeProfile::Key(".ini", "GroupState", "Group0")] = "0";
  form.LoadGroupState();
  EXPECT_EQ(OpenFlags(form), (std::array{true, true, true}));
  form.ClickExit();
  EXPECT_TRUE(fake.profile.writes.empty());
  EXPECT_FALSE(fake.view.closed);
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].text, "Unable to write to .ini.");
}

TEST_F(GroupStateTest, ExitStoresTheFlagsInOrderAndCloses) {
  // GroupEditing is the third group, as the stored Group2=0 below shows.
  form.RzGroupBar1.GroupEditing().SetOpened(false);
  form.ClickExit();
  // writes records keys in call order, so this pins Group0, Group1, Group2 in turn.
  EXPECT_EQ(fake.profile.writes, (std::vector<std::string>{"Group0", "Group1", "Group2"}));
  EXPECT_EQ(Stored("Group0"), "1");
  EXPECT_EQ(Stored("Group1"), "1");
  EXPECT_EQ(Stored("Group2"), "0");
  EXPECT_TRUE(fake.view.closed);
  EXPECT_TRUE(fake.ui.messages.empty());
}

// Fails from one key on, like a file made read-only between two writes.
class FailingFromKey : public FakeProfile {
 public:
  // Sets failWrites on reaching the failing key, before delegating, so that very write fails; the
  // expectations below show a failed write leaves no entry in writes.
  explicit FailingFromKey(std::string key) : failingKey(std::move(key)) {}
  bool WriteString(const std::string& f, const std::string& s, const std::string& k,
                   const std::string& v) override {
    if (k == failingKey) failWrites = true;
    return FakeProfile::WriteString(f, s, k, v);
  }
  std::string failingKey;
};

TEST(GroupStateSave, AFailedWriteStopsThereAndKeepsTheWindowOpen) {
  FakePlatform fake;
  FailingFromKey profile("Group1");
  Platform platform = fake.PlatformWith(profile);
  TForm1 form(platform);
  form.ClickExit();
  EXPECT_EQ(profile.writes, std::vector<std::string>{"Group0"});  // Group2 never tried
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].kind, "error");
  EXPECT_EQ(fake.ui.messages[0].text, "Unable to write to C:\\Tools\\Vantrel.ini.");
  EXPECT_FALSE(fake.view.closed);

  // A later Exit writes all three keys again.
  profile.failingKey.clear();
  // failWrites stays set once raised, so both it and the key are reset before the retry.
  profile.failWrites = false;
  form.ClickExit();
  // writes keeps the earlier Group0, so the retry adds all three keys after it.
  EXPECT_EQ(profile.writes, (std::vector<std::string>{"Group0", "Group0", "Group1", "Group2"}));
  EXPECT_TRUE(fake.view.closed);
}

// Uses the real IniProfile in a temporary folder: the file is named after the executable, its
// lines end in CRLF, and a second form reading it restores the closed third group.
TEST(GroupStateFile, FirstSaveWritesFourLinesAndALaterLoadRestoresThem) {
  TempFolder folder;
  FakePlatform fake;
  IniProfile profile;
  fake.system.executablePath = folder.File("Vantrel.exe");
  Platform platform = fake.PlatformWith(profile);

  TForm1 first(platform);
  first.RzGroupBar1.GroupEditing().SetOpened(false);
  first.ClickExit();
  EXPECT_EQ(TempFolder::Read(folder.File("Vantrel.ini")),
            "[GroupState]\r\nGroup0=1\r\nGroup1=1\r\nGroup2=0\r\n");

  TForm1 second(platform);
  second.LoadGroupState();
  EXPECT_EQ(OpenFlags(second), (std::array{true, true, false}));
}

}  // namespace
}  // namespace vantrel

/*
 * Drives the main form against a fake platform and checks what reaches the fake's view and UI: the
 * window's place and caption on creation, how the entry count is worded, how an escaping error is
 * shown, the layout of the group bar, and how list changes reach the count label. Each fixture
 * test gets a fresh FakePlatform and a TForm1 built on it, so no state carries over between tests.
 */
#include "app/tform1.h"

#include <gtest/gtest.h>

#include "support/allocation_probe.h"
#include "support/fake_platform.h"

namespace vantrel {
namespace {

using testing::FakePlatform;

class TForm1Test : public ::testing::Test {
 protected:
  FakePlatform fake;
  // Declared after fake so that members are built in this order and fake.platform exists when the
  // form is constructed; the form is also destroyed first.
  TForm1 form{fake.platform};
};

TEST_F(TForm1Test, FormCreateCentresCaptionsCountsAndSetsTheHostsPath) {
  // The work area is read as left, top, right, bottom, so it is 764 by 600. Centring gives left =
  // 60 + (764 - 755) / 2 = 64, with the half pixel dropped, and top = (600 - 568) / 2 = 16.
  fake.system.workArea = {60, 0, 824, 600};
  fake.view.outerSize = {755, 568};
  fake.version.strings = {{"ProductName", "Vantrel"},
                          {"FileVersion", "1.0.0.0"},
                          {"LegalCopyright", "(c) V"},
                          {"Website", "w"}};
  fake.system.systemDirectory = "C:\\WINDOWS\\system32";
  form.FormCreate();
  EXPECT_EQ(fake.view.left, 64);
  EXPECT_EQ(fake.view.top, 16);
  // The caption is ProductName, then "V" before FileVersion, then LegalCopyright and Website, all
  // as set above.
  EXPECT_EQ(fake.view.caption, "Vantrel V1.0.0.0, (c) V - w");
  EXPECT_EQ(fake.view.countText, "0 entries");
  // The hosts path is the system directory with drivers\etc\hosts appended.
  EXPECT_EQ(form.HostsFilePath, "C:\\WINDOWS\\system32\\drivers\\etc\\hosts");
  EXPECT_EQ(form.Entries().Count(), 0u);
}

// Worded without memory: the label can follow the rows when none is left.
TEST(EntryCountText, WordsTheCountWithoutMemory) {
  // The SIZE_MAX row expects the 20-digit or the 10-digit maximum, depending on whether size_t is
  // wider than 32 bits.
  const struct {
    std::size_t count;
    std::string_view text;
  } cases[] = {{0, "0 entries"},
               {1, "1 entry"},
               {2, "2 entries"},
               {1000, "1000 entries"},
               {1000000, "1000000 entries"},
               {SIZE_MAX, SIZE_MAX > 0xFFFFFFFFu ? "18446744073709551615 entries" : "4294967295 entries"}};
  for (const auto& c : cases) {
    const EntryCountText text = [&] {
      // Zero allocations are allowed while the text is built, so the widest count must fit in
      // storage the object already holds.
      const testing::FailingAllocation failure(0);
      const EntryCountText worded(c.count);
      EXPECT_FALSE(failure.Fired()) << c.count;
      return worded;
    }();
    EXPECT_EQ(text.View(), c.text);
    EXPECT_EQ(std::string_view(text.CStr()), c.text);  // ends at a NUL too
  }
}

// Dispatch catches the exception: there is exactly one error message, a full stop is added to its
// text, and the busy cursor set inside the handler is off when the message shows.
TEST_F(TForm1Test, AnEscapingErrorReachesTheErrorBoxWithItsFullStopAndDefaultCursor) {
  form.Dispatch([&] {
    fake.ui.SetBusyCursor(true);
    throw std::runtime_error("Something broke");
  });
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].kind, "error");
  EXPECT_EQ(fake.ui.messages[0].text, "Something broke.");
  EXPECT_FALSE(fake.ui.messages[0].cursorBusy);
}

TEST_F(TForm1Test, PanelHoldsEveryItemWithItsCaptionHintAndHandler) {
  struct Item {
    int group;
    const char* caption;
    const char* hint;
    ItemHandler handler;
  };
  // The first two items get their texts from the status refresh.
  const Item expected[] = {
      {0, "Read Windows Hosts File", "Read the current active Windows hosts file",
       &TForm1::ReadWindowsHostsFile},
      {0, "Write entries to Windows Hosts File",
       "Write the entries in the list as the active Windows hosts file",
       &TForm1::WriteWindowsHostsFile},
      {0, "Backup Windows Hosts File", "Backup the current Windows hosts file",
       &TForm1::BackupHostfile},
      {0, "Restore Windows Hosts File",
       "Restore a backup and set it as the current Windows hosts file", &TForm1::RestoreHostfile},
      {1, "Import Hosts File entries from file", "Import a hosts text file from your harddisk.",
       &TForm1::ImportHostfile},
      {1, "Export Hosts File entries to file",
       "Export the hosts file entries in the list as a text file.", &TForm1::ExportHostfile},
      {1, "Merge Hosts File entries from file",
       "Merge entries from a txt file to the current displayed list of hosts file entries.",
       &TForm1::MergeHostsFile},
      {2, "Add New Entries to the List", "Add new entries to the list.", &TForm1::AddNewEntries},
      {2, "Edit All Entries of the List", "Open the editor to edit the list entries.",
       &TForm1::EditEntries},
      {2, "Select All Entries in the List", "Select all entries in the list",
       &TForm1::btnselallClick},
      {2, "Deselect All Entries of the List", "Deselect all entries", &TForm1::btnselnoneClick},
      {2, "Invert Selection", "Invert the selection", &TForm1::btninvertClick},
      {2, "Remove Selected Entries from List", "Remove the selected entries from the list",
       &TForm1::btnremoveClick},
      {2, "Remove Double Entries from List",
       "Removes double entries from the list. It will also sort the list.",
       &TForm1::RemoveDoubleEntries},
  };
  // The item counts 6, 3 and 7 are the two status-driven items plus the 4 expected rows for group
  // 0, then the 3 rows for group 1 and the 7 rows for group 2.
  const auto& groups = form.RzGroupBar1.Groups();
  EXPECT_EQ(groups[0].Caption(), "Windows Hosts File");
  EXPECT_EQ(groups[1].Caption(), "Import and Export");
  EXPECT_EQ(groups[2].Caption(), "List Editing");
  EXPECT_EQ(groups[0].Items().size(), 6u);
  EXPECT_EQ(groups[1].Items().size(), 3u);
  EXPECT_EQ(groups[2].Items().size(), 7u);

  // Items 0 and 1 of the first group are checked separately below, so the walk through group 0
  // starts at index 2; the other two groups start at 0.
  std::size_t next[3] = {2, 0, 0};
  for (const Item& item : expected) {
    const GroupItem& actual = groups[item.group].Items()[next[item.group]++];
    EXPECT_EQ(actual.Caption(), item.caption);
    EXPECT_EQ(actual.Hint(), item.hint);
    EXPECT_EQ(actual.OnClick(), item.handler) << item.caption;
    EXPECT_FALSE(actual.Bold());
    EXPECT_EQ(actual.FontColor(), kDefaultColor);
  }
  const GroupItem& status = groups[0].Items()[0];
  EXPECT_EQ(status.OnClick(), nullptr);  // the status line is static text
  EXPECT_TRUE(status.Bold());
  // Only the handler of the second status-driven item is fixed here, since its texts come from the
  // status refresh.
  EXPECT_EQ(groups[0].Items()[1].OnClick(), &TForm1::ProtectHostsFile);
}

TEST_F(TForm1Test, ListChangesAndCountReachTheView) {
  form.Entries().Append("1.2.3.4", "a");
  // Appending alone is not expected to reword the count; UpdateEntryCount puts the same text on
  // the view's label and in CountText.
  form.UpdateEntryCount();
  EXPECT_EQ(fake.view.countText, "1 entry");
  EXPECT_EQ(form.CountText(), "1 entry");
  EXPECT_GE(fake.view.entriesChanged, 1);
}

}  // namespace
}  // namespace vantrel

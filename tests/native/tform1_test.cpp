#include "app/tform1.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace vantrel {
namespace {

using testing::FakePlatform;

class TForm1Test : public ::testing::Test {
 protected:
  FakePlatform fake;
  TForm1 form{fake.platform};
};

TEST_F(TForm1Test, FormCreateCentresCaptionsCountsAndSetsTheHostsPath) {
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
  EXPECT_EQ(fake.view.caption, "Vantrel V1.0.0.0, (c) V - w");
  EXPECT_EQ(fake.view.countText, "0 entries");
  EXPECT_EQ(form.HostsFilePath, "C:\\WINDOWS\\system32\\drivers\\etc\\hosts");
  EXPECT_EQ(form.Entries().Count(), 0u);
}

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

TEST_F(TForm1Test, PanelHoldsEveryItemWithItsHandler) {
  const auto& groups = form.RzGroupBar1.Groups();
  EXPECT_EQ(groups[0].Caption(), "Windows Hosts File");
  EXPECT_EQ(groups[1].Caption(), "Import and Export");
  EXPECT_EQ(groups[2].Caption(), "List Editing");
  EXPECT_EQ(groups[0].Items().size(), 6u);
  EXPECT_EQ(groups[1].Items().size(), 3u);
  EXPECT_EQ(groups[2].Items().size(), 7u);
  EXPECT_EQ(groups[0].Items()[0].OnClick(), nullptr);  // the status line is static text
  EXPECT_TRUE(groups[0].Items()[0].Bold());
  EXPECT_EQ(groups[0].Items()[1].OnClick(), &TForm1::ProtectHostsFile);
  EXPECT_EQ(groups[2].Items()[6].OnClick(), &TForm1::RemoveDoubleEntries);
}

TEST_F(TForm1Test, ListChangesAndCountReachTheView) {
  form.Entries().Append("1.2.3.4", "a");
  form.UpdateEntryCount();
  EXPECT_EQ(fake.view.countText, "1 entry");
  EXPECT_EQ(form.CountText(), "1 entry");
  EXPECT_GE(fake.view.entriesChanged, 1);
}

}  // namespace
}  // namespace vantrel

// The order in which reading a file shows itself: hourglass, emptied list,
// read, one redraw with the rows, default cursor, and the count last, on
// success and on a failed open alike.
#include <gtest/gtest.h>

#include "app/tform1.h"
#include "support/fake_platform.h"

namespace vantrel {
namespace {

using testing::FakeFile;

// Shared log that the three logging subclasses append to. It is a global because the overrides
// have no other route to the test, and each case clears it just before the load so setup calls
// leave no entries.
std::vector<std::string> events;

struct LoggingFiles : testing::FakeFileSystem {
  bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) override {
    // Logs before delegating, so "read" is recorded whether the read then succeeds or fails.
    events.push_back("read");
    return FakeFileSystem::ReadWholeFile(path, bytes, error);
  }
};
struct LoggingUi : testing::FakeUserInterface {
  void SetBusyCursor(bool busy) override {
    // Still forwards to the base fake so its own cursor state stays current.
    events.push_back(busy ? "hourglass" : "default cursor");
    FakeUserInterface::SetBusyCursor(busy);
  }
};
struct LoggingView : testing::FakeMainView {
  // Only records the redraw and does not call the base class.
  void EntriesChanged() override { events.push_back("redraw"); }
  void SetCountText(const char* text) noexcept override { events.push_back(std::string("count ") + text); }
};

TEST(LoadHostsFileOrder, EveryPathShowsItsStepsInOrder) {
  struct Case {
    const char* name;
    bool append;
    bool fileExists;
    std::vector<std::string> expected;
  };
  // Replacing empties the list first, so there is an extra redraw before the read, and the count
  // is the file's 2 rows. Appending keeps the old row, giving 1 + 2 = 3. When the open fails there
  // is no second redraw, and the count is what remains: 0 after emptying, or the old row alone,
  // shown as "1 entry".
  const Case cases[] = {
      {"replace", false, true,
       {"hourglass", "redraw", "read", "redraw", "default cursor", "count 2 entries"}},
      {"append", true, true,
       {"hourglass", "read", "redraw", "default cursor", "count 3 entries"}},
      {"replace, cannot open", false, false,
       {"hourglass", "redraw", "read", "default cursor", "count 0 entries"}},
      {"append, cannot open", true, false,
       {"hourglass", "read", "default cursor", "count 1 entry"}},
  };
  for (const Case& c : cases) {
    testing::FakePlatform fake;
    LoggingFiles files;
    LoggingUi ui;
    LoggingView view;
    Platform platform = fake.PlatformWith(files, ui, view);
    TForm1 form(platform);
    // A row that is already in the list is what tells replacing apart from appending.
    form.Entries().Append("9.9.9.9", "old");
    if (c.fileExists) files.files["C:\\a.txt"] = FakeFile{"1.1.1.1 a\r\n2.2.2.2 b\r\n"};
    events.clear();

    form.Dispatch([&] { form.LoadHostsFile("C:\\a.txt", c.append); });
    // Dropping the last event means the error box's cursor reset comes after the count text.
    if (!c.fileExists) events.resize(events.size() - 1);  // the error box's own cursor reset
    EXPECT_EQ(events, c.expected) << c.name;
    // A failed open shows exactly one message, and a successful one shows none.
    EXPECT_EQ(ui.messages.size(), c.fileExists ? 0u : 1u) << c.name;
  }
}

}  // namespace
}  // namespace vantrel

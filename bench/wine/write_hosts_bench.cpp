// "Write entries to Windows Hosts File" on a million rows under Wine, with
// the real file system: the time from the click to its message, and for
// comparison the export of the same list (the same write without the
// protection steps). The hosts file is one in a temporary folder.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/tform1.h"
#include "entries/hosts_text_reader.h"
#include "support/fake_platform.h"
#include "support/hosts_generator.h"
#include "support/temp_folder.h"
#include "win32/win32_file_system.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the command's message box would have come up.
class TimingUserInterface : public vantrel::testing::FakeUserInterface {
 public:
  Clock::time_point messageAt;
  void ShowInformation(const std::string& text) override {
    messageAt = Clock::now();
    FakeUserInterface::ShowInformation(text);
  }
  void ShowError(const std::string& text) override {
    messageAt = Clock::now();
    FakeUserInterface::ShowError(text);
  }
};

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t lines = argc > 1 ? std::stoul(argv[1]) : 1000000;
  vantrel::testing::TempFolder folder;
  vantrel::win32::Win32FileSystem files;
  vantrel::testing::FakePlatform fake;
  TimingUserInterface ui;
  vantrel::Platform platform = fake.PlatformWith(files, ui);
  vantrel::TForm1 form(platform);
  vantrel::AdoptHostsText(vantrel::bench::HostsGenerator().Generate(lines), form.Entries());
  form.HostsFilePath = folder.File("hosts");
  vantrel::testing::TempFolder::Write(form.HostsFilePath, "127.0.0.1 localhost\r\n");
  SetFileAttributesA(form.HostsFilePath.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string exported = folder.File("export.txt");

  std::printf("rows: %zu\n", form.Entries().Count());
  for (int run = 0; run < 3; ++run) {
    ui.messages.clear();
    const auto clicked = Clock::now();
    form.WriteWindowsHostsFile(nullptr);
    const double writeMs = Milliseconds(clicked, ui.messageAt);

    const auto exportStart = Clock::now();
    const bool exportedOk = static_cast<bool>(form.SaveHostsFile(exported));
    const double exportMs = Milliseconds(exportStart, Clock::now());

    std::printf("write to the hosts file, click to message: %.0f ms (target < 1000 ms); "
                "export of the same list: %.0f ms%s\n",
                writeMs, exportMs, exportedOk ? "" : " (export failed)");
    if (ui.messages.size() != 1 || ui.messages[0].kind != "information")
      std::printf("unexpected outcome: %s\n", ui.messages.empty() ? "no message" : ui.messages[0].text.c_str());
  }
  SetFileAttributesA(form.HostsFilePath.c_str(), FILE_ATTRIBUTE_NORMAL);
  return 0;
}

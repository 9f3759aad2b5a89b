// Backup and restore of a hosts file of a million generated lines (about
// 36 MB) through the real main window and the Windows file system: the time
// from the click on the panel item to the command's message box. The dialogs
// answer at once; the hosts file is a copy in a temporary folder.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>

#include "app/tform1.h"
#include "bench_program.h"
#include "support/fake_platform.h"
#include "support/hosts_generator.h"
#include "win32/win32_file_system.h"
#include "win32/win32_user_interface.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers dialogs and questions at once and notes when a message box came up.
class TimingUserInterface : public vantrel::win32::Win32UserInterface {
 public:
  std::deque<std::string> choices;
  std::string lastMessage;
  Clock::time_point messageAt;

  bool Execute(vantrel::FileDialog& dialog) override {
    dialog.fileName = choices.front();
    choices.pop_front();
    return true;
  }
  bool Confirm(const std::string&) override { return true; }
  void ShowInformation(const std::string& text) override { Note(text); }
  void ShowError(const std::string& text) override { Note(text); }

 private:
  void Note(const std::string& text) {
    messageAt = Clock::now();
    lastMessage = text;
  }
};


std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t lines = argc > 1 ? std::stoul(argv[1]) : 1000000;
  const int rounds = 5;

  char tempPath[MAX_PATH];
  GetTempPathA(MAX_PATH, tempPath);
  const std::string folder =
      std::string(tempPath) + "vantrel-backup-bench-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string hosts = folder + "\\hosts";
  const std::string backup = folder + "\\saved.hfb";
  const std::string text = vantrel::bench::HostsGenerator().Generate(lines);
  std::ofstream(hosts, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));

  vantrel::win32::Win32FileSystem files;
  TimingUserInterface ui;
  vantrel::testing::FakeCollation collation;
  vantrel::bench::BenchProgram program(files, ui, collation);
  vantrel::TForm1& form = program.Form();
  form.HostsFilePath = hosts;

  // Times one click from the item to its message box.
  auto click = [&](std::size_t item, const std::string& choice) {
    ui.choices = {choice};
    const auto start = Clock::now();
    form.ClickItem(form.RzGroupBar1.GroupStatus().Items()[item]);
    const double ms = std::chrono::duration<double, std::milli>(ui.messageAt - start).count();
    vantrel::bench::PumpMessages();
    return ms;
  };

  double bestBackup = 1e9, bestRestore = 1e9;
  for (int round = 0; round < rounds; ++round) {
    // The first backup is a new file; the others replace the one before.
    const double backupMs = click(4, folder + "\\saved.txt");
    const std::string backupMessage = ui.lastMessage;
    SetFileAttributesA(hosts.c_str(), FILE_ATTRIBUTE_READONLY);  // restore over a protected file
    const double restoreMs = click(5, backup);
    std::printf("round %d: backup %.1f ms (%s), restore %.1f ms (%s)\n", round + 1, backupMs,
                backupMessage.c_str(), restoreMs,
                ui.lastMessage.substr(0, ui.lastMessage.find('\r')).c_str());
    bestBackup = std::min(bestBackup, backupMs);
    bestRestore = std::min(bestRestore, restoreMs);
  }
  const bool exact = ReadAll(backup) == text && ReadAll(hosts) == text;
  std::printf("%zu lines, %zu bytes; copies byte-exact: %s\n", lines, text.size(),
              exact ? "yes" : "NO");
  std::printf("best of %d: backup %.1f ms, restore %.1f ms (target < 1000 ms each)\n", rounds,
              bestBackup, bestRestore);

  SetFileAttributesA(hosts.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(hosts.c_str());
  DeleteFileA(backup.c_str());
  RemoveDirectoryA(folder.c_str());
  return exact ? 0 : 1;
}

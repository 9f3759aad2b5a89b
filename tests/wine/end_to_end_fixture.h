#pragma once
// The whole program as it runs, but for the message boxes (recorded) and the
// executable's path (a fresh folder per test, for the settings file and the
// dialogs' initial folder). The hosts file is the prefix's real one.
#include <windows.h>

#include <memory>
#include <string>

#include "app/tform1.h"
#include "main_window_fixture.h"
#include "support/panel_items.h"
#include "support/temp_folder.h"
#include "win32/wide_text.h"
#include "win32/win32_file_system.h"
#include "win32/win32_profile.h"
#include "win32/win32_resolver_cache.h"
#include "win32/win32_version_info.h"

namespace vantrel::win32::testing {

class RelocatedSystemInfo : public Win32SystemInfo {
 public:
  std::string executablePath;
  std::string ExecutablePath() override { return executablePath; }
};

// Paths are UTF-8, as in the program.
inline std::filesystem::path WidePath(const std::string& path) { return WideFromUtf8(path); }

inline std::string ReadBytes(const std::string& path) {
  return vantrel::testing::TempFolder::Read(WidePath(path));
}

// Also over a file left read-only.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  SetFileAttributesW(WideFromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  vantrel::testing::TempFolder::Write(WidePath(path), bytes);
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.executablePath = folder + "\\Vantrel.exe";
    Open();
  }
  void TearDown() override { Close(); }

  // Starts the program anew over the same settings and files.
  void Open() {
    ui = std::make_unique<RecordingUserInterface>();
    window = std::make_unique<MainWindow>(*ui);
    platform = std::make_unique<Platform>(Platform{files, system, version, profile, *ui, *window, collation, resolverCache});
    program = std::make_unique<TForm1>(*platform);
    window->SetQuitOnDestroy(false);
    window->Create(*program);
    window->Show(SW_SHOWNORMAL);
    PumpMessages();
  }
  // The window goes before the form whose models it draws.
  void Close() {
    window.reset();
    program.reset();
    platform.reset();
    ui.reset();
  }
  TForm1& form() { return *program; }
  std::string SettingsPath() const { return folder + "\\Vantrel.ini"; }

  vantrel::testing::TempFolder temp;  // removed with its files after the test
  std::string folder = Utf8FromWide(temp.Path().wstring());  // the executable's
  Win32FileSystem files;
  RelocatedSystemInfo system;
  Win32VersionInfo version;
  Win32Profile profile;
  Win32Collation collation;
  Win32ResolverCache resolverCache;
  std::unique_ptr<RecordingUserInterface> ui;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<TForm1> program;
};

// True when the read-only attribute really refuses writes here: not so for
// Wine run as root, which maps it onto permission bits that root bypasses.
inline bool ReadOnlyIsEnforced(const std::string& folder) {
  const std::string probe = folder + "\\read-only-probe";
  WriteBytes(probe, "x");
  SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_READONLY);
  HANDLE handle = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const bool enforced = handle == INVALID_HANDLE_VALUE;
  if (!enforced) CloseHandle(handle);
  SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(probe.c_str());
  return enforced;
}

// Keeps the prefix's hosts file as it was, whatever a test does to it.
class HostsFileEndToEndTest : public EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    hostsPath = form().HostsFilePath;
    saved = ReadBytes(hostsPath);
    savedAttributes = GetFileAttributesA(hostsPath.c_str());
  }
  void TearDown() override {
    EndToEndTest::TearDown();
    RemoveDirectoryA(hostsPath.c_str());
    WriteBytes(hostsPath, saved);
    SetFileAttributesA(hostsPath.c_str(), savedAttributes);
  }
  std::string Status() { return vantrel::testing::StatusLine(form().RzGroupBar1).Caption(); }
  std::string Action() {
    return vantrel::testing::PanelItem(form().RzGroupBar1, &TForm1::ProtectHostsFile).Caption();
  }

  std::string hostsPath;
  std::string saved;
  DWORD savedAttributes = 0;
};

}  // namespace vantrel::win32::testing

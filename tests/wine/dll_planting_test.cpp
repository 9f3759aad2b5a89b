// Vantrel.exe started from a folder that also holds planted DLLs (as a
// Downloads folder might) must not load any of them. A control program in
// the same setting shows that a planted DLL would be noticed.
//
// Wine prefers its own built-in DLLs, so each test tells it, per executable
// name, to take a native uxtheme.dll first. (WINEDLLOVERRIDES in a child's
// environment block has no effect: Wine reads it from the Unix environment.)
// version.dll stays built-in first for Vantrel: Wine's own user32 imports
// it, so a native-first version.dll is loaded into every Wine process before
// its first instruction, unlike on Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "started_program.h"

namespace vantrel::win32 {
namespace {

const char* const kPlantedDlls[] = {"uxtheme.dll", "version.dll", "dnsapi.dll"};

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A fresh folder under the temp folder, removed with its files.
class TempFolder {
 public:
  TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    for (unsigned n = GetTickCount();; ++n) {
      path_ = std::string(base) + "vantrel-planting-" + std::to_string(n);
      if (CreateDirectoryA(path_.c_str(), nullptr)) break;
    }
  }
  ~TempFolder() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileA((path_ + "\\" + found.cFileName).c_str());
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return path_ + "\\" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Copies `exe` as `name` and the marker DLLs into `folder`; returns the exe's
// new path. Its own name keeps the load-order settings away from other runs.
std::string PlantBeside(const TempFolder& folder, const std::string& exe, const std::string& name) {
  const std::string planted = WinePath(VANTREL_PLANTED_UNIX_DIR);
  for (const char* dll : kPlantedDlls) {
    EXPECT_TRUE(CopyFileA((planted + "\\" + dll).c_str(), folder.File(dll).c_str(), FALSE)) << dll;
  }
  const std::string target = folder.File(name);
  EXPECT_TRUE(CopyFileA(exe.c_str(), target.c_str(), FALSE)) << exe;
  return target;
}

// Per-executable DLL load order in Wine's registry, removed again on exit.
class NativeFirst {
 public:
  NativeFirst(const std::string& exeName, const std::vector<std::string>& dlls)
      : key_("Software\\Wine\\AppDefaults\\" + exeName) {
    HKEY overrides = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &overrides, nullptr) != ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot write " << key_;
      return;
    }
    static const char kOrder[] = "native,builtin";
    for (const std::string& dll : dlls) {
      RegSetValueExA(overrides, dll.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder), sizeof(kOrder));
    }
    RegCloseKey(overrides);
  }
  ~NativeFirst() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }
  NativeFirst(const NativeFirst&) = delete;
  NativeFirst& operator=(const NativeFirst&) = delete;

 private:
  std::string key_;
};

TEST(DllPlanting, VantrelIgnoresDllsPlantedBesideIt) {
  const TempFolder folder;
  const std::string name = "vantrel_planting.exe";
  const std::string exe = PlantBeside(folder, WinePath(VANTREL_EXE_UNIX_PATH), name);
  const NativeFirst order(name, {"uxtheme", "dnsapi"});
  const Started app = Start(exe, folder.Path());
  ASSERT_TRUE(app.process);

  const HWND window = WaitForMainWindow(app, 15000);
  DWORD exitCode = 0;
  GetExitCodeProcess(app.process.get(), &exitCode);
  EXPECT_NE(window, nullptr) << "no main window within 15 s; exit code " << exitCode;
  if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitForExit(app, 10000)) << "Vantrel did not end after WM_CLOSE";

  for (const char* dll : kPlantedDlls) {
    EXPECT_FALSE(FileExists(folder.File(dll) + ".loaded")) << "Vantrel loaded the planted " << dll;
  }
}

// dnsapi.dll is loaded only after a write, so the start-up above never
// reaches it: a program that flushes the cache through Vantrel's own code
// stands in, started without Vantrel's restriction of the DLL search.
TEST(DllPlanting, FlushingTheResolverCacheTakesTheSystemsDnsapi) {
  const TempFolder folder;
  const std::string name = "flush_probe.exe";
  const std::string probe = PlantBeside(folder, WinePath(VANTREL_PLANTED_UNIX_DIR) + "\\" + name, name);
  const NativeFirst order(name, {"dnsapi"});
  const Started app = Start(probe, folder.Path());
  ASSERT_TRUE(app.process);
  ASSERT_TRUE(WaitForExit(app, 15000));
  DWORD exitCode = 1;
  GetExitCodeProcess(app.process.get(), &exitCode);
  EXPECT_EQ(exitCode, 0u) << "the system's DNS client did not answer the flush";
  EXPECT_FALSE(FileExists(folder.File("dnsapi.dll") + ".loaded")) << "the flush loaded the planted dnsapi.dll";
}

TEST(DllPlanting, UnprotectedProgramLoadsThePlantedDlls) {
  const TempFolder folder;
  const std::string name = "planting_probe.exe";
  const std::string probe = PlantBeside(folder, WinePath(VANTREL_PLANTED_UNIX_DIR) + "\\" + name, name);
  const NativeFirst order(name, {"uxtheme", "version", "dnsapi"});
  const Started app = Start(probe, folder.Path());
  ASSERT_TRUE(app.process);
  ASSERT_TRUE(WaitForExit(app, 15000));

  for (const char* dll : kPlantedDlls) {
    EXPECT_TRUE(FileExists(folder.File(dll) + ".loaded")) << "the control did not load the planted " << dll;
  }
}

}  // namespace
}  // namespace vantrel::win32

#pragma once
// The real main window with its real controls, for Wine tests. Message boxes
// are recorded instead of shown; everything else is the Windows layer itself
// unless a test swaps a seam.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tform1.h"
#include "pump_messages.h"
#include "support/fake_platform.h"
#include "win32/main_window.h"
#include "win32/win32_collation.h"
#include "win32/win32_system_info.h"
#include "win32/win32_user_interface.h"

namespace vantrel::win32::testing {

class RecordingUserInterface : public Win32UserInterface {
 public:
  struct Message {
    std::string kind;
    std::string text;
  };
  std::vector<Message> messages;
  std::vector<bool> confirmAnswers;

  void ShowError(const std::string& text) override { messages.push_back({"error", text}); }
  void ShowInformation(const std::string& text) override {
    messages.push_back({"information", text});
  }
  bool Confirm(const std::string& text) override {
    messages.push_back({"confirm", text});
    if (confirmAnswers.empty()) return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.erase(confirmAnswers.begin());
    return answer;
  }
};

inline std::string WindowText(HWND hwnd) {
  char text[1024] = {};
  GetWindowTextA(hwnd, text, sizeof(text));
  return text;
}

// A child's rectangle in its parent's client coordinates.
inline RECT ChildRect(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The program's main window over the real Windows layer, but for an
// in-memory file system, fixed version strings and recorded message boxes.
// Start() builds and shows it; subclasses set things up first if they need.
class RunningMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void Start() {
    window.SetQuitOnDestroy(false);
    window.Create(form);
    window.Show(SW_SHOWNORMAL);
    PumpMessages();
  }
  // The running window with rows 10.0.0.i host<i> in its list and count.
  void StartWithRows(int rows) {
    Start();
    for (int i = 0; i < rows; ++i)
      form.Entries().Append("10.0.0." + std::to_string(i), "host" + std::to_string(i));
    form.UpdateEntryCount();
    PumpMessages();
  }

  vantrel::testing::FakePlatform fake;  // files, version strings, settings
  vantrel::testing::FakeFileSystem& files = fake.files;
  vantrel::testing::FakeVersionInfo& version = fake.version;
  vantrel::testing::FakeProfile& profile = fake.profile;
  Win32SystemInfo system;
  RecordingUserInterface ui;
  MainWindow window{ui};
  Win32Collation collation;
  Platform platform = fake.PlatformWith(system, ui, window, collation);
  TForm1 form{platform};
};

}  // namespace vantrel::win32::testing

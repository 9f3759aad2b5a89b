// The real message boxes of the user-interface seam: a UTF-8 text, such as a
// path in a folder that the ANSI code page cannot spell, shows whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "win32/wide_text.h"
#include "win32/win32_user_interface.h"

namespace vantrel::win32::testing {
namespace {

struct ShownBox {
  std::wstring caption;
  std::vector<std::wstring> texts;  // of its child windows
};

BOOL CALLBACK CollectText(HWND child, LPARAM texts) {
  wchar_t text[512] = {};
  GetWindowTextW(child, text, 512);
  reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
  return TRUE;
}

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (std::wstring_view(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Waits for the box that `thread` shows, reads it and presses `button`.
ShownBox AnswerBox(DWORD thread, int button) {
  ShownBox shown;
  for (int round = 0; round < 200; ++round) {
    HWND box = nullptr;
    EnumThreadWindows(thread, FindBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) {
      Sleep(25);
      continue;
    }
    wchar_t caption[64] = {};
    GetWindowTextW(box, caption, 64);
    shown.caption = caption;
    EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&shown.texts));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    break;
  }
  return shown;
}

// Runs `show`, which shows one box on this thread, while another thread
// answers it with `button`.
template <class Show>
ShownBox WhileAnswering(int button, Show show) {
  ShownBox shown;
  std::thread answerer([&shown, button, thread = GetCurrentThreadId()] {
    shown = AnswerBox(thread, button);
  });
  show();
  answerer.join();
  return shown;
}

bool Holds(const ShownBox& box, const std::wstring& text) {
  for (const std::wstring& shown : box.texts) {
    if (shown == text) return true;
  }
  return false;
}

TEST(MessageBoxes, ShowUtf8TextsWholeUnderTheProgramsTitle) {
  const std::string text = "Cannot open file \"Z:\\tmp\\Vantrel Łódź 日本\\a.txt\". Access denied.";
  const std::wstring wide = L"Cannot open file \"Z:\\tmp\\Vantrel Łódź 日本\\a.txt\". Access denied.";
  Win32UserInterface ui;

  const ShownBox error = WhileAnswering(IDOK, [&] { ui.ShowError(text); });
  EXPECT_EQ(error.caption, L"Vantrel");
  EXPECT_TRUE(Holds(error, wide));

  const ShownBox information =
      WhileAnswering(IDOK, [&] { ui.ShowInformation("Entries exported as Z:\\日本.txt"); });
  EXPECT_TRUE(Holds(information, L"Entries exported as Z:\\日本.txt"));

  bool yes = false;
  const ShownBox question = WhileAnswering(IDYES, [&] { yes = ui.Confirm(text); });
  EXPECT_TRUE(Holds(question, wide));
  EXPECT_TRUE(yes);
  WhileAnswering(IDNO, [&] { yes = ui.Confirm(text); });
  EXPECT_FALSE(yes);
}

}  // namespace
}  // namespace vantrel::win32::testing

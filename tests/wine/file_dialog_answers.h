#pragma once
// Answers the real file dialogs from a script: each use records the title
// and the name offered, then types the next answer and presses OK, or
// cancels when the answer is empty or none is left. Names are UTF-8.
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "win32/wide_text.h"

#include <dlgs.h>  // after <windows.h>, which it needs

namespace vantrel::win32::testing {

inline std::string Utf8WindowText(HWND hwnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(hwnd, text, 1024);
  return Utf8FromWide(text);
}

struct FileDialogAnswers {
  std::deque<std::string> answers;
  std::vector<std::string> offered;
  std::vector<std::string> titles;

  void Attach(RecordingUserInterface& ui) {
    ui.SetDialogScript([this](HWND dialog) { Answer(dialog); });
  }

  void Answer(HWND dialog) {
    HWND name = GetDlgItem(dialog, cmb13);
    if (name == nullptr) name = GetDlgItem(dialog, edt1);
    offered.push_back(Utf8WindowText(name));
    titles.push_back(Utf8WindowText(dialog));
    const std::string answer = answers.empty() ? std::string() : answers.front();
    if (!answers.empty()) answers.pop_front();
    if (answer.empty()) {
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return;
    }
    SetWindowTextW(name, WideFromUtf8(answer).c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  }
};

}  // namespace vantrel::win32::testing

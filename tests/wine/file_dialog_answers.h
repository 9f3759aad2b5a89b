#pragma once
// Answers the real file dialogs from a script: each use records the title
// and the name offered, then types the next answer and presses OK, or
// cancels when the answer is empty or none is left.
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "main_window_fixture.h"

#include <dlgs.h>  // after <windows.h>, which it needs

namespace vantrel::win32::testing {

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
    offered.push_back(WindowText(name));
    titles.push_back(WindowText(dialog));
    const std::string answer = answers.empty() ? std::string() : answers.front();
    if (!answers.empty()) answers.pop_front();
    if (answer.empty()) {
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return;
    }
    SetWindowTextA(name, answer.c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  }
};

}  // namespace vantrel::win32::testing

#pragma once
// Form1: the main window. Builds the controls at their design positions,
// forwards clicks to TForm1 and draws what its models hold.
#include <windows.h>

#include <memory>
#include <string>

#include "app/tform1.h"
#include "platform/main_view.h"
#include "win32/entry_list_view.h"
#include "win32/group_bar.h"
#include "win32/handles.h"
#include "win32/owned_window.h"
#include "win32/win32_user_interface.h"

namespace vantrel::win32 {

class MainWindow : public OwnedWindow, public MainView {
 public:
  static constexpr int kClientWidth = 748;
  static constexpr int kClientHeight = 539;
  static constexpr int kExitButtonId = 100;  // not IDOK/IDCANCEL: Enter and Esc don't press it
  static constexpr int kListViewId = 101;
  static constexpr int kLabel1Id = 102;
  static constexpr int kCountLabelId = 103;

  explicit MainWindow(Win32UserInterface& ui);

  // The program ends its message loop when the window is destroyed; tests
  // that build many windows in one thread turn that off.
  void SetQuitOnDestroy(bool quit) { quitOnDestroy_ = quit; }
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Builds the window and its controls (hidden) and runs FormCreate. The
  // window needs the form's models and the form this object as its view, so
  // this is a step of its own; it throws, leaving no window, when Windows
  // cannot make one.
  void Create(TForm1& form);
  void Show(int showCommand);

  HWND Label1() const { return label1_; }
  HWND lblcount() const { return lblcount_; }
  HWND lvhosts() const { return listView_ ? listView_->Handle() : nullptr; }
  HWND RzGroupBar1() const { return groupBar_ ? groupBar_->Handle() : nullptr; }
  HWND btnexit() const { return btnexit_; }
  // The command panel's window object, for tests.
  GroupBar* PanelWindow() const { return groupBar_.get(); }

  // The wheel goes to the focused window, and the panel never takes the
  // focus: the message loop hands it wheel messages over it first.
  bool TakeWheelMessage(const MSG& message) {
    return groupBar_ && groupBar_->TakeWheelMessage(message);
  }

  // MainView
  WindowSize OuterSize() override;
  void SetPosition(int left, int top) override;
  void SetCaption(const std::string& caption) override;
  void SetCountText(const char* text) noexcept override;
  void EntriesChanged() override;
  void PanelChanged() noexcept override;
  void Close() override;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void WindowGone() override;
  void CreateControls(TForm1& form);
  void DrawLabel(const DRAWITEMSTRUCT& draw, UINT alignment);

  Win32UserInterface& ui_;
  TForm1* form_ = nullptr;
  HWND label1_ = nullptr;
  HWND lblcount_ = nullptr;
  HWND btnexit_ = nullptr;
  std::unique_ptr<EntryListView> listView_;
  std::unique_ptr<GroupBar> groupBar_;
  UniqueFont font_;
  UniqueFont boldFont_;
  bool quitOnDestroy_ = true;
};

}  // namespace vantrel::win32

// The windows' lifetimes: a window whose creation fails part way (any one of
// the windows it makes is refused) throws and leaves no window behind, the
// object made after it stands complete; once the main window is gone, no
// object holds a handle of it or its controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "main_window_fixture.h"
#include "win32/addentries.h"

namespace vantrel::win32::testing {
namespace {

// Refuses the n-th window created on this thread from now on (n from 1),
// through a computer-based-training hook, which Windows asks first.
class RefuseNthWindow {
 public:
  explicit RefuseNthWindow(int n) : refuse_(n) {
    active_ = this;
    hook_ = SetWindowsHookExA(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
  }
  ~RefuseNthWindow() {
    UnhookWindowsHookEx(hook_);
    active_ = nullptr;
  }
  RefuseNthWindow(const RefuseNthWindow&) = delete;
  RefuseNthWindow& operator=(const RefuseNthWindow&) = delete;

  bool Refused() const { return created_ >= refuse_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && active_ != nullptr && !OfTheInputMethod(lParam) &&
        ++active_->created_ == active_->refuse_)
      return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  // The system adds an input-method window of its own to a top-level window.
  static bool OfTheInputMethod(LPARAM lParam) {
    const char* name = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->lpszClass;
    return !IS_INTRESOURCE(name) && (lstrcmpiA(name, "IME") == 0 || lstrcmpiA(name, "MSCTFIME UI") == 0);
  }

  static inline RefuseNthWindow* active_ = nullptr;  // the hook has no context of its own
  HHOOK hook_ = nullptr;
  int refuse_;
  int created_ = 0;
};

BOOL CALLBACK CountChildren(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

BOOL CALLBACK CountWithChildren(HWND window, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  EnumChildWindows(window, &CountChildren, count);
  return TRUE;
}

// Every window of this thread, children included.
int ThreadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), &CountWithChildren, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Refuses each window that `build` makes in turn: each refusal throws and
// leaves the thread's windows as they were. Returns how many were refused.
int RefuseEachWindowOf(const std::function<void()>& build, const std::function<void()>& undo) {
  const int before = ThreadWindows();
  int refused = 0;
  for (int n = 1;; ++n) {
    bool threw = false;
    bool reached = false;
    {
      RefuseNthWindow refuse(n);
      try {
        build();
      } catch (const std::exception&) {
        threw = true;
      }
      reached = refuse.Refused();
    }
    if (!reached) {  // every window was made: the object is complete
      EXPECT_FALSE(threw);
      undo();
      return refused;
    }
    EXPECT_TRUE(threw) << "window " << n << " was refused, yet the object was made";
    if (threw) ++refused;
    undo();
    EXPECT_EQ(ThreadWindows(), before) << "window " << n << " refused";
  }
}

class WindowLifetimeTest : public RunningMainWindowTest {
 protected:
  void SetUp() override {}  // each test makes its own windows
};

TEST_F(WindowLifetimeTest, TheMainWindowWithItsListViewAndPanel) {
  window.SetQuitOnDestroy(false);
  std::unique_ptr<MainWindow> made;
  const int refused = RefuseEachWindowOf(
      [&] {
        made = std::make_unique<MainWindow>(ui);
        made->SetQuitOnDestroy(false);
        made->Create(form);
      },
      [&] {
        if (made && made->Handle() != nullptr) {
          EXPECT_NE(made->PanelWindow(), nullptr);
        } else if (made) {
          EXPECT_EQ(made->lvhosts(), nullptr);  // no handle kept of a control that went
        }
        made.reset();
      });
  // The window, two labels, the list view, the panel, its tooltip, Exit.
  EXPECT_GE(refused, 7);
}

TEST_F(WindowLifetimeTest, TheEntryGridDialogWithItsGrid) {
  Start();
  EntryGrid cells;
  std::unique_ptr<Taddentriesfrm> made;
  const int refused = RefuseEachWindowOf(
      [&] { made = std::make_unique<Taddentriesfrm>(window.Handle(), cells); },
      [&] {
        if (made) {
          EXPECT_NE(made->grid().Editor(), nullptr);
        }
        made.reset();
      });
  // The dialog, the grid, its editor, OK, Cancel, the hint.
  EXPECT_GE(refused, 6);
  EXPECT_EQ(addentriesfrm, nullptr);
}

TEST_F(WindowLifetimeTest, OnceTheMainWindowIsGoneNoObjectHoldsItsHandles) {
  Start();
  SendMessageA(window.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_EQ(window.lvhosts(), nullptr);
  EXPECT_EQ(window.RzGroupBar1(), nullptr);
  EXPECT_EQ(window.lblcount(), nullptr);
  // The form may still tell its view about changes: they go nowhere.
  form.Entries().Append("10.0.0.1", "late");
  form.UpdateEntryCount();
  window.EntriesChanged();
  window.PanelChanged();
  EXPECT_EQ(ThreadWindows(), 0);
}

}  // namespace
}  // namespace vantrel::win32::testing

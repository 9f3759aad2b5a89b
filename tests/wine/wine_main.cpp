// Entry of the Wine test executable: common controls, then GoogleTest. Run
// with --hold-file it is instead the other program of the held-file tests.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "file_holder.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], vantrel::win32::testing::kHoldFileSwitch) == 0)
    return vantrel::win32::testing::HoldFileThenExit(argv[2], argv[3]);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

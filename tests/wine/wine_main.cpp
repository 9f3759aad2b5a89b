// Entry of the Wine test executable: common controls, then GoogleTest. Run
// with --hold-file or --write-until-killed it is instead the other program of
// the held-file or the killed-write tests.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_holder.h"
#include "started_program.h"
#include "write_until_killed.h"

int main(int argc, char** argv) {
  namespace testing = vantrel::win32::testing;
  const std::vector<std::string> arguments = vantrel::win32::ProgramArguments();
  if (arguments.size() == 5 && arguments[1] == testing::kHoldFileSwitch)
    return testing::HoldFileThenExit(arguments[2], arguments[3], arguments[4]);
  if (arguments.size() == 5 && arguments[1] == testing::kWriteUntilKilledSwitch)
    return testing::WriteUntilKilled(arguments[2], arguments[3], arguments[4]);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// Start-up of the program over the real seams.
#include "end_to_end_fixture.h"

namespace vantrel::win32::testing {
namespace {

using StartupEndToEnd = EndToEndTest;

TEST_F(StartupEndToEnd, CaptionComesFromTheExecutablesOwnVersionResource) {
  EXPECT_EQ(WindowText(window->Handle()),
            "Vantrel V1.0.0.0, Copyright (c) 2026 Vantrel Project - https://vantrel.example.org");
  EXPECT_EQ(WindowText(window->lblcount()), "0 entries");
  EXPECT_EQ(form().Entries().Count(), 0u);  // nothing is read until asked
  EXPECT_TRUE(ui->messages.empty());
}

}  // namespace
}  // namespace vantrel::win32::testing

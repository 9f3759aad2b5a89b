// Start-up of the program over the real seams.
#include "app/window_rules.h"
#include "end_to_end_fixture.h"
#include "version_values.h"

namespace vantrel::win32::testing {
namespace {

using StartupEndToEnd = EndToEndTest;

TEST_F(StartupEndToEnd, CaptionComesFromTheExecutablesOwnVersionResource) {
  EXPECT_EQ(WindowText(window->Handle()),
            BuildCaption(VANTREL_PRODUCT_NAME, VANTREL_FILE_VERSION, VANTREL_LEGAL_COPYRIGHT,
                         VANTREL_WEBSITE));
  EXPECT_EQ(WindowText(window->Handle()).rfind("Vantrel V", 0), 0u);
  EXPECT_EQ(WindowText(window->lblcount()), "0 entries");
  EXPECT_EQ(form().Entries().Count(), 0u);  // nothing is read until asked
  EXPECT_TRUE(ui->messages.empty());
}

}  // namespace
}  // namespace vantrel::win32::testing

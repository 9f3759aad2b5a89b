// The manifest as compiled into the executable: elevation, common controls
// version 6, and nothing that would make Windows scale the window.
#include <gtest/gtest.h>

#include <string>

#include "support/res_file.h"

namespace vantrel {
namespace {

#ifdef VANTREL_RES_FILE
// 24 is the Windows resource type number for a manifest (RT_MANIFEST).
constexpr std::uint16_t kResManifest = 24;

std::string CompiledManifest() {
  const auto manifest = testing::FindResEntry(testing::ReadResFile(VANTREL_RES_FILE), kResManifest);
  // A missing entry gives an empty string, which the ASSERT in the test reports as a single
  // failure.
  if (!manifest) return {};
  return std::string(manifest->data.begin(), manifest->data.end());
}

TEST(ManifestResource, AsksForAdministratorRightsAndCommonControls6) {
  const std::string manifest = CompiledManifest();
  ASSERT_FALSE(manifest.empty());
  const char* const required[] = {
      R"(<assemblyIdentity version="1.0.0.0" processorArchitecture="*" name="UACAwareApplication" type="win32"/>)",
      "<description>",
      R"(<requestedExecutionLevel level="requireAdministrator"/>)",
      R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
      R"(publicKeyToken="6595b64144ccf1df" language="*")",
  };
  // Each fragment must appear verbatim, so attribute order and spacing in the manifest matter.
  for (const char* text : required) EXPECT_NE(manifest.find(text), std::string::npos) << text;
  // Any of these substrings anywhere in the manifest fails the test, so text that merely mentions
  // them fails as well.
  for (const char* absent : {"uiAccess", "dpiAware", "dpiAwareness", "@VANTREL_"}) {
    EXPECT_EQ(manifest.find(absent), std::string::npos) << absent;
  }
}
#endif

}  // namespace
}  // namespace vantrel

#include "app/window_rules.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct CentringCase {
  std::int32_t low, high, size, expected;
};

class CenteredEdgeTest : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CenteredEdgeTest, FollowsTheCentringRule) {
  const CentringCase c = GetParam();
  EXPECT_EQ(CenteredEdge(c.low, c.high, c.size), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CenteredEdgeTest,
    ::testing::Values(CentringCase{0, 800, 755, 22},       // 45 free, halved, rounded down
                      CentringCase{60, 824, 755, 64},      // taskbar on the left
                      CentringCase{0, 700, 755, 0},        // too small: screen edge
                      CentringCase{100, 800, 755, 0},      // too small: 0, not the work area's edge
                      CentringCase{40, 795, 755, 40},      // exactly as wide as the window
                      CentringCase{-1280, 0, 755, -1018},  // monitor left of the primary one
                      CentringCase{INT32_MIN, INT32_MAX, 10, -6}));  // no overflow

TEST(CaptionRule, JoinsTheFourVersionStrings) {
  EXPECT_EQ(BuildCaption("Vantrel", "1.2.3.4", "(c) Me", "https://x.org"),
            "Vantrel V1.2.3.4, (c) Me - https://x.org");
  // Empty copyright and website leave the literal pieces.
  EXPECT_EQ(BuildCaption("Vantrel", "1.0", "", ""), "Vantrel V1.0,  - ");
  EXPECT_EQ(BuildCaption("", "", "", ""), " V,  - ");
}

TEST(FullStopRule, AddsAFullStopOnlyAfterBytesAbove0x2E) {
  EXPECT_EQ(WithClosingFullStop(""), "");
  EXPECT_EQ(WithClosingFullStop("Failed"), "Failed.");
  EXPECT_EQ(WithClosingFullStop("Failed."), "Failed.");
  EXPECT_EQ(WithClosingFullStop("Failed "), "Failed ");
  EXPECT_EQ(WithClosingFullStop("Failed (x)"), "Failed (x)");
  EXPECT_EQ(WithClosingFullStop("Failed-"), "Failed-");  // 0x2D
  EXPECT_EQ(WithClosingFullStop("Failed/"), "Failed/.");  // 0x2F
  EXPECT_EQ(WithClosingFullStop("x\r\n"), "x\r\n");
  EXPECT_EQ(WithClosingFullStop("caf\xE9"), "caf\xE9.");  // high bytes count as above
}

TEST(HostsPath, AppendsTheEtcPathToTheSystemFolder) {
  EXPECT_EQ(HostsPathFromSystemFolder("C:\\WINDOWS\\system32"),
            "C:\\WINDOWS\\system32\\drivers\\etc\\hosts");
}

}  // namespace
}  // namespace vantrel

/*
 * Checks the window rules' plain functions against fixed inputs: where a centred window's low edge
 * falls, how the caption joins the version strings, when a closing full stop is added, how the
 * exception being handled becomes failure text, and where the hosts file lies under the system
 * folder. The centring cases run as one parameterized suite, each named after its `name` field.
 */
#include "app/window_rules.h"

#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include "support/case_name.h"

namespace vantrel {
namespace {

// One centring input: the range low..high the window must fit in, the window's size, and the
// expected low edge.
struct CentringCase {
  const char* name;
  std::int32_t low, high, size, expected;
};

// Lets the test runner print a failing case by name and numbers rather than raw bytes.
void PrintTo(const CentringCase& c, std::ostream* out) {
  *out << c.name << " (" << c.size << " wide in " << c.low << ".." << c.high << ")";
}

class CenteredEdgeTest : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CenteredEdgeTest, FollowsTheCentringRule) {
  const CentringCase c = GetParam();
  EXPECT_EQ(CenteredEdge(c.low, c.high, c.size), c.expected);
}

// Traced: (800 - 755) / 2 is 22.5, giving 22; 60 + (824 - 60 - 755) / 2 = 64; -1280 + (1280 - 755)
// / 2 = -1018; and INT32_MIN + (2^32 - 1 - 10) / 2 = -6.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CenteredEdgeTest,
    ::testing::Values(CentringCase{"FreeSpaceHalvedRoundedDown", 0, 800, 755, 22},
                      CentringCase{"TaskbarOnTheLeft", 60, 824, 755, 64},
                      CentringCase{"TooSmallStartsAtTheScreenEdge", 0, 700, 755, 0},
                      CentringCase{"TooSmallStartsAtZeroNotTheWorkAreasEdge", 100, 800, 755, 0},
                      CentringCase{"ExactlyAsWideAsTheWindow", 40, 795, 755, 40},
                      CentringCase{"MonitorLeftOfThePrimaryOne", -1280, 0, 755, -1018},
                      CentringCase{"WidestRangeDoesNotOverflow", INT32_MIN, INT32_MAX, 10, -6}),
    testing::CaseName());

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

TEST(FailureText, WordsTheExceptionBeingHandled) {
  // FailureText words the exception currently being handled, so it must be called inside the
  // catch; its result is copied while storage, which it may refer to, still lives.
  const auto textOf = [](auto thrown) {
    try {
      throw thrown;
    } catch (...) {
      std::string storage;
      return std::string(FailureText(storage));
    }
  };
  EXPECT_EQ(textOf(std::bad_alloc()), "Out of memory.");
  EXPECT_EQ(textOf(std::runtime_error("Disk gone")), "Disk gone.");
  EXPECT_EQ(textOf(std::runtime_error("Disk gone!")), "Disk gone!");
  EXPECT_EQ(textOf(42), "Unexpected failure.");
}

TEST(HostsPath, AppendsTheEtcPathToTheSystemFolder) {
  EXPECT_EQ(HostsPathFromSystemFolder("C:\\WINDOWS\\system32"),
            "C:\\WINDOWS\\system32\\drivers\\etc\\hosts");
}

}  // namespace
}  // namespace vantrel

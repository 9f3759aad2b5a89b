// Waiting out a file that another program holds for a moment.
#include "platform/held_file_retry.h"

#include <gtest/gtest.h>

#include "support/fake_retry_clock.h"

namespace vantrel {
namespace {

using std::chrono::milliseconds;
using testing::FakeRetryClock;

constexpr int kHeld = 32;    // a sharing violation, say
constexpr int kLasting = 5;  // access denied, say

// An operation that fails with `code` for its first `failures` attempts, each
// taking `cost` of the clock's time, and then succeeds.
struct FailingOperation {
  FakeRetryClock& clock;
  int failures;
  int code = kHeld;
  milliseconds cost{0};
  int attempts = 0;
  int operator()() {
    ++attempts;
    clock.now += cost;
    return attempts <= failures ? code : 0;
  }
};

int RunRetrying(FakeRetryClock& clock, FailingOperation& operation) {
  return RetryWhileHeld(clock, RetryBudget{}, operation, [](int code) { return code == kHeld; });
}

TEST(HeldFileRetry, WaitsWithGrowingPausesUntilTheHolderLetsGo) {
  struct Case {
    const char* name;
    int failures;
    int expectedCode;
    int expectedAttempts;
  };
  for (const Case& c : {Case{"free at once", 0, 0, 1},
                        Case{"held for one attempt", 1, 0, 2},
                        Case{"held for most of the budget", 9, 0, 10},
                        Case{"held past the budget", 10, kHeld, 10},
                        Case{"held far past the budget", 1000, kHeld, 10}}) {
    SCOPED_TRACE(c.name);
    FakeRetryClock clock;
    FailingOperation operation{clock, c.failures};
    EXPECT_EQ(RunRetrying(clock, operation), c.expectedCode);
    EXPECT_EQ(operation.attempts, c.expectedAttempts);
  }
}

TEST(HeldFileRetry, PausesDoubleUpToTheLongestAndEndExactlyAtTheBudget) {
  FakeRetryClock clock;
  FailingOperation operation{clock, 1000};
  RunRetrying(clock, operation);
  const std::vector<milliseconds> expected{
      milliseconds{10},  milliseconds{20},  milliseconds{40},  milliseconds{80}, milliseconds{160},
      milliseconds{200}, milliseconds{200}, milliseconds{200}, milliseconds{90}};
  EXPECT_EQ(clock.pauses, expected);
  EXPECT_EQ(clock.Waited(), RetryBudget{}.total);
}

TEST(HeldFileRetry, TimeSpentInTheAttemptsCountsAgainstTheBudget) {
  FakeRetryClock clock;
  FailingOperation operation{clock, 1000, kHeld, milliseconds{300}};
  EXPECT_EQ(RunRetrying(clock, operation), kHeld);
  // Each attempt takes 300 ms; the pauses after the first failure are 10, 20,
  // 40 and what is left of the second: 30.
  EXPECT_EQ(clock.pauses, (std::vector<milliseconds>{milliseconds{10}, milliseconds{20},
                                                     milliseconds{40}, milliseconds{30}}));
  EXPECT_EQ(clock.now, milliseconds{300} + RetryBudget{}.total + milliseconds{300});
}

TEST(HeldFileRetry, AnyOtherFailureEndsAtOnce) {
  FakeRetryClock clock;
  FailingOperation operation{clock, 1000, kLasting};
  EXPECT_EQ(RunRetrying(clock, operation), kLasting);
  EXPECT_EQ(operation.attempts, 1);
  EXPECT_TRUE(clock.pauses.empty());

  // A hold that turns into a lasting failure stops there too.
  int attempts = 0;
  const int code = RetryWhileHeld(clock, RetryBudget{}, [&] { return ++attempts < 3 ? kHeld : kLasting; },
                                  [](int c) { return c == kHeld; });
  EXPECT_EQ(code, kLasting);
  EXPECT_EQ(attempts, 3);
}

}  // namespace
}  // namespace vantrel

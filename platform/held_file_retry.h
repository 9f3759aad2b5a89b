#pragma once
// Another program (a virus scanner, the search indexer, the DNS client) may
// hold a file for a moment just when a command needs it. Such a failure is
// tried again after growing pauses, for about a second, before it counts.
#include <algorithm>
#include <chrono>

namespace vantrel {

// Time as the retries see it; tests put a clock of their own in its place.
class RetryClock {
 public:
  virtual ~RetryClock() = default;
  virtual std::chrono::milliseconds Now() = 0;
  virtual void Pause(std::chrono::milliseconds length) = 0;
};

// The machine's monotonic clock and a real sleep.
class SteadyRetryClock : public RetryClock {
 public:
  std::chrono::milliseconds Now() override;
  void Pause(std::chrono::milliseconds length) override;
};

// How long a held file is waited for, and the pauses in between.
struct RetryBudget {
  std::chrono::milliseconds total{1000};
  std::chrono::milliseconds firstPause{10};
  std::chrono::milliseconds longestPause{200};
};

// Runs `attempt` (0 on success, otherwise an error code) until it succeeds,
// fails with a code that `held` does not call a passing hold, or the budget
// is spent; then returns the last code. Each pause doubles the one before,
// up to the longest, and the last one is cut so that the final attempt comes
// when the budget ends.
template <class Attempt, class Held>
auto RetryWhileHeld(RetryClock& clock, const RetryBudget& budget, Attempt&& attempt, Held&& held) {
  using std::chrono::milliseconds;
  auto code = attempt();
  if (code == 0 || !held(code)) return code;
  const milliseconds start = clock.Now();
  milliseconds pause = budget.firstPause;
  for (;;) {
    const milliseconds left = budget.total - (clock.Now() - start);
    if (left <= milliseconds::zero()) return code;
    clock.Pause(std::min(pause, left));
    pause = std::min(pause * 2, budget.longestPause);
    code = attempt();
    if (code == 0 || !held(code)) return code;
  }
}

}  // namespace vantrel

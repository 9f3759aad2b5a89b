#pragma once
// A clock that moves only when the code under test pauses, or when a test
// says an attempt took time: retries run at once, and their pauses can be read.
#include <chrono>
#include <vector>

#include "platform/held_file_retry.h"

namespace vantrel::testing {

class FakeRetryClock : public RetryClock {
 public:
  std::chrono::milliseconds now{0};
  std::vector<std::chrono::milliseconds> pauses;

  std::chrono::milliseconds Now() override { return now; }
  void Pause(std::chrono::milliseconds length) override {
    pauses.push_back(length);
    now += length;
  }
  std::chrono::milliseconds Waited() const {
    std::chrono::milliseconds sum{0};
    for (const auto pause : pauses) sum += pause;
    return sum;
  }
};

}  // namespace vantrel::testing

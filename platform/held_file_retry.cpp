/*
 * Gives the retries real time: Now reads the monotonic steady clock in whole milliseconds, and
 * Pause blocks the calling thread.
 */
#include "platform/held_file_retry.h"

#include <thread>

namespace vantrel {

std::chrono::milliseconds SteadyRetryClock::Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyRetryClock::Pause(std::chrono::milliseconds length) {
  std::this_thread::sleep_for(length);
}

}  // namespace vantrel

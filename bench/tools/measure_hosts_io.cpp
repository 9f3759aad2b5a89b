// Loads a hosts file through the main window's logic on the real file system
// and, when an output path is given, saves the list there; prints the times
// and the process's peak memory.
//   measure_hosts_io <hosts file> [output path] [repeats]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/tform1.h"
#include "posix/posix_file_system.h"
#include "support/fake_platform.h"

namespace {

template <class Work>
double BestMilliseconds(int repeats, Work work) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <hosts file> [output path] [repeats]\n", argv[0]);
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argc > 2 ? argv[2] : "";
  const int repeats = argc > 3 ? std::atoi(argv[3]) : 1;

  vantrel::PosixFileSystem files;
  vantrel::testing::FakePlatform fake;
  vantrel::Platform platform = fake.PlatformWith(files);
  vantrel::TForm1 form(platform);

  const double readMs = BestMilliseconds(repeats, [&] { form.LoadHostsFile(input, false); });
  std::printf("read:  %zu rows in %.1f ms (%s)\n", form.Entries().Count(), readMs,
              fake.view.countText.c_str());
  if (!output.empty()) {
    bool written = true;
    const double writeMs =
        BestMilliseconds(repeats, [&] { written = written && form.SaveHostsFile(output); });
    if (!written) throw std::runtime_error("writing " + output + " failed");
    std::printf("write: %.1f ms\n", writeMs);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak RSS: %ld kB\n", usage.ru_maxrss);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}

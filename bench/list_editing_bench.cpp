// The list-editing commands on generated hosts lists of a large blocking
// list's size, with ICU as the collation, and `sort -f -u` over the same keys
// in the same run for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tform1.h"
#include "entries/byte_key_sort.h"
#include "entries/duplicate_removal.h"
#include "entries/hosts_text_reader.h"
#include "posix/icu_collation.h"
#include "support/fake_platform.h"
#include "generated_text.h"

namespace vantrel {
namespace {

// Texts come from GeneratedText, so each size is generated once for every benchmark in the run.
const std::string& Text(std::size_t lines) { return bench::GeneratedText(lines); }

// The window's logic over fakes, but for the collation, which is ICU's.
struct Program {
  // Declaration order matters: `platform` is built from `fake` and `collation`, and `form` from
  // `platform`.
  testing::FakePlatform fake;
  IcuCollation collation;
  Platform platform = fake.PlatformWith(collation);
  TForm1 form{platform};

  explicit Program(std::size_t lines) { Load(lines); }
  void Load(std::size_t lines) {
    // Clearing first makes Load a full reset, bringing back rows an earlier iteration removed.
    form.Entries().Clear();
    AppendHostsText(Text(lines), form.Entries());
  }
};

void RemoveDoubleEntries(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  Program program(lines);
  const std::size_t rows = program.form.Entries().Count();
  for (auto _ : state) {
    // Reloading is paused, so only the removal itself is timed.
    state.PauseTiming();
    program.Load(lines);
    state.ResumeTiming();
    program.form.RemoveDoubleEntries(nullptr);
  }
  state.counters["rows"] = static_cast<double>(rows);
  // Rows are counted before the loop and kept rows after the last iteration, so the two show how
  // many were removed.
  state.counters["kept"] = static_cast<double>(program.form.Entries().Count());
}
BENCHMARK(RemoveDoubleEntries)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The byte sort alone, over the rows' ICU sort keys made once beforehand:
// the part of the removal that is this program's own work.
void SortKeys(benchmark::State& state) {
  Program program(static_cast<std::size_t>(state.range(0)));
  const std::size_t rows = program.form.Entries().Count();
  std::vector<unsigned char> bytes;
  std::vector<std::uint32_t> lengths;
  std::string key;
  program.form.Entries().ForEachRow([&](std::string_view ip, std::string_view domain) {
    key.clear();
    AppendKey(key, ip, domain);
    // Each key is written into a 1024-byte buffer, and its length is capped at that size.
    unsigned char out[1024];
    const std::size_t length = std::min(program.collation.SortKey(key, out, sizeof out), sizeof out);
    bytes.insert(bytes.end(), out, out + length);
    lengths.push_back(static_cast<std::uint32_t>(length));
  });
  for (auto _ : state) {
    state.PauseTiming();
    KeyTable table(rows);
    std::size_t offset = 0;
    // A row's key starts at the sum of the earlier lengths: lengths 5 and 7 place rows at offsets
    // 0 and 5.
    for (std::size_t row = 0; row < rows; offset += lengths[row++]) table.Place(row, offset, lengths[row]);
    table.Anchor(0, rows, bytes.data());
    // The table is built with the timer paused, so only SortRowsAndMarkRepeats is measured.
    state.ResumeTiming();
    benchmark::DoNotOptimize(SortRowsAndMarkRepeats(table));
  }
  // The average sort key length in bytes.
  state.counters["bytes_a_key"] = static_cast<double>(bytes.size()) / static_cast<double>(rows);
}
BENCHMARK(SortKeys)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same keys sorted case-blind and made unique by the shell's sort.
void SortFoldUnique(benchmark::State& state) {
  Program program(static_cast<std::size_t>(state.range(0)));
  const std::filesystem::path keys =
      std::filesystem::temp_directory_path() / ("vantrel-keys-" + std::to_string(state.range(0)) + ".txt");
  {
    std::string text;
    program.form.Entries().ForEachRow([&text](std::string_view ip, std::string_view domain) {
      AppendKey(text, ip, domain);
      text.push_back('\n');
    });
    std::ofstream(keys, std::ios::binary) << text;
  }
  // The locale is fixed for sort; -f folds case and -u keeps one of each equal line, with the
  // output thrown away.
  const std::string command = "LC_ALL=C.UTF-8 sort -f -u " + keys.string() + " > /dev/null";
  for (auto _ : state) {
    // A nonzero exit status marks the benchmark as failed.
    if (std::system(command.c_str()) != 0) state.SkipWithError("sort failed");
  }
  std::filesystem::remove(keys);
}
// Real time is used because the work runs in a child process, which this process's CPU time would
// miss.
BENCHMARK(SortFoldUnique)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void SelectAll(benchmark::State& state) {
  Program program(static_cast<std::size_t>(state.range(0)));
  // After the first iteration every row is already selected.
  for (auto _ : state) program.form.btnselallClick(nullptr);
}
BENCHMARK(SelectAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void InvertSelection(benchmark::State& state) {
  Program program(static_cast<std::size_t>(state.range(0)));
  // Each iteration flips the selection back and forth.
  for (auto _ : state) program.form.btninvertClick(nullptr);
}
BENCHMARK(InvertSelection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void RemoveEverySecondRow(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  Program program(lines);
  for (auto _ : state) {
    state.PauseTiming();
    program.Load(lines);
    // Even indices 0, 2, 4 and so on are selected, so half the rows are removed.
    for (std::size_t i = 0; i < program.form.Entries().Count(); i += 2) program.form.Entries().SetSelected(i, true);
    // Supplies the yes that the removal's confirmation asks for in each iteration.
    program.fake.ui.confirmAnswers = {true};
    state.ResumeTiming();
    program.form.btnremoveClick(nullptr);
  }
}
BENCHMARK(RemoveEverySecondRow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

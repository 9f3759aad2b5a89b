// Reading hosts text into the entry list and writing it back, at sizes a
// large blocking list reaches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tform1.h"
#include "entries/hosts_text_reader.h"
#include "entries/hosts_text_writer.h"
#include "posix/posix_file_system.h"
#include "support/fake_platform.h"
#include "generated_text.h"

namespace vantrel {
namespace {

const std::string& Text(std::size_t lines) { return bench::GeneratedText(lines); }

// The generated text as a file in the temporary folder.
std::string FileOf(std::size_t lines) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vantrel-bench-" + std::to_string(lines) + ".txt"))
          .string();
  std::ofstream(path, std::ios::binary) << Text(lines);
  return path;
}

void ParseIntoList(benchmark::State& state) {
  const std::string& text = Text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    EntryList list;
    AppendHostsText(text, list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseIntoList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The whole read command: busy cursor, file read, parse, count label.
void LoadHostsFileCommand(benchmark::State& state) {
  const std::string path = FileOf(static_cast<std::size_t>(state.range(0)));
  PosixFileSystem files;
  testing::FakePlatform fake;
  Platform platform = fake.PlatformWith(files);
  TForm1 form(platform);
  for (auto _ : state) form.LoadHostsFile(path, false);
  std::filesystem::remove(path);
  state.counters["rows"] = static_cast<double>(form.Entries().Count());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text(state.range(0)).size()));
}
BENCHMARK(LoadHostsFileCommand)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BuildText(benchmark::State& state) {
  EntryList list;
  AppendHostsText(Text(static_cast<std::size_t>(state.range(0))), list);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    EmitHostsText(list, [&bytes](std::string_view piece) {
      bytes += piece.size();
      benchmark::DoNotOptimize(piece.data());
      return true;
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BuildText)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The real file system without the flush to disk: what is left is the
// writer's own work, comparable with `cat file > /dev/null`, which never syncs.
class UnsyncedFileSystem : public PosixFileSystem {
 public:
  std::unique_ptr<WritableFile> CreateTemporary(const std::string& path,
                                                std::string& error) override {
    struct Unsynced : WritableFile {
      std::unique_ptr<WritableFile> file;
      std::size_t Write(const char* data, std::size_t size) override { return file->Write(data, size); }
      bool Flush() override { return true; }
      bool KeepWhenClosed() override { return file->KeepWhenClosed(); }
    };
    auto inner = PosixFileSystem::CreateTemporary(path, error);
    if (!inner) return nullptr;
    auto wrapped = std::make_unique<Unsynced>();
    wrapped->file = std::move(inner);
    return wrapped;
  }
};

// The whole write: text, temporary file, flush to disk (unless the file
// system skips it), rename.
template <class Files>
void SaveHostsFileCommand(benchmark::State& state) {
  Files files;
  testing::FakePlatform fake;
  Platform platform = fake.PlatformWith(files);
  TForm1 form(platform);
  AppendHostsText(Text(static_cast<std::size_t>(state.range(0))), form.Entries());
  const std::string out = (std::filesystem::temp_directory_path() / "vantrel-bench-out.txt").string();
  for (auto _ : state) {
    if (!form.SaveHostsFile(out)) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(out)));
  std::filesystem::remove(out);
}
BENCHMARK_TEMPLATE(SaveHostsFileCommand, PosixFileSystem)
    ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SaveHostsFileCommand, UnsyncedFileSystem)
    ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

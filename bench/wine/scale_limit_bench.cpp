// How large a list the program handles, and what it does beyond that: a
// generated hosts file of <lines> lines in a temporary folder is read into
// the real main window ("Read Windows Hosts File"), cleared of double entries
// ("Remove Double Entries") and written back ("Write entries to Windows Hosts
// File"), each through its panel item, with the real file system and the
// Windows collation; message boxes are answered at once.
//
// Per step it prints whether the step completed or the message it showed,
// its time and the process's memory. A step that shows an error must leave
// the list (rows, their selection, the count label, the list view's count)
// and the folder's files (names, sizes, attributes, the hosts file's bytes)
// as they were before it, and the busy cursor gone: that is checked and
// printed. The steps after a clean failure run on the list as it was left
// (a write then shows whether the program still writes what it holds); a
// failure that changed something ends the run. Exit status: 0 when every
// step completed, 1 when a step failed cleanly, 2 when a failed step changed
// something or a written file does not hold the list.
//
// Usage: scale_limit_bench.exe <lines>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "app/tform1.h"
#include "bench_program.h"
#include "entries/hosts_text_writer.h"
#include "support/hosts_generator.h"
#include "support/temp_folder.h"
#include "win32/win32_collation.h"
#include "win32/win32_file_system.h"
#include "win32/win32_user_interface.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr double kMB = 1024.0 * 1024.0;

// Message boxes answered at once, the last one kept without allocating: it
// may come when memory has run out.
class RecordingUserInterface : public vantrel::win32::Win32UserInterface {
 public:
  char kind[16] = {};
  char text[512] = {};
  int shown = 0;

  void Reset() {
    kind[0] = text[0] = '\0';
    shown = 0;
  }
  void ShowError(const std::string& message) override { Record("error", message); }
  void ShowInformation(const std::string& message) override { Record("information", message); }
  bool Confirm(const std::string& message) override {
    Record("question", message);
    return true;
  }

 private:
  void Record(const char* what, const std::string& message) {
    ++shown;
    std::snprintf(kind, sizeof kind, "%s", what);
    std::snprintf(text, sizeof text, "%s", message.c_str());
  }
};

// FNV-1a, 64 bits.
class Hash {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// The process's address space, walked region by region. Wine shows the
// areas it keeps for the program's own allocations as reserved, so what the
// program can still get is every region not committed, free or reserved.
struct AddressSpace {
  double committedMB = 0;
  double committedAbove2GBMB = 0;
  double openMB = 0;
  double largestOpenMB[3] = {0, 0, 0};  // the three largest regions not committed, largest first
};

AddressSpace SurveyAddressSpace() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  AddressSpace space;
  auto at = reinterpret_cast<std::uintptr_t>(info.lpMinimumApplicationAddress);
  const auto top = reinterpret_cast<std::uintptr_t>(info.lpMaximumApplicationAddress);
  MEMORY_BASIC_INFORMATION region{};
  while (at < top && VirtualQuery(reinterpret_cast<void*>(at), &region, sizeof region) == sizeof region) {
    const auto base = reinterpret_cast<std::uintptr_t>(region.BaseAddress);
    const double size = static_cast<double>(region.RegionSize) / kMB;
    if (region.State == MEM_COMMIT) {
      space.committedMB += size;
      if (base >= 0x80000000u) space.committedAbove2GBMB += size;
    } else {
      space.openMB += size;
      double carried = size;
      for (double& largest : space.largestOpenMB)
        if (carried > largest) std::swap(carried, largest);
    }
    if (base + region.RegionSize <= at) break;
    at = base + region.RegionSize;
  }
  return space;
}

void PrintMemory(const char* when) {
  const AddressSpace space = SurveyAddressSpace();
  std::printf("  memory %s: committed %.0f MB (%.0f MB of it above 2 GB), commit charge %.0f MB, "
              "not committed %.0f MB, largest such regions %.0f, %.0f, %.0f MB\n",
              when, space.committedMB, space.committedAbove2GBMB,
              static_cast<double>(vantrel::bench::CommittedBytes()) / kMB, space.openMB, space.largestOpenMB[0],
              space.largestOpenMB[1], space.largestOpenMB[2]);
}

// The highest committed memory while a step runs, looked at every 50 ms on
// a thread of its own.
class PeakWatch {
 public:
  PeakWatch()
      : thread_([this] {
          while (!stop_.load()) {
            const AddressSpace space = SurveyAddressSpace();
            if (space.committedMB > peak_.committedMB) peak_ = space;
            Sleep(50);
          }
        }) {}
  ~PeakWatch() { Stop(); }
  PeakWatch(const PeakWatch&) = delete;
  PeakWatch& operator=(const PeakWatch&) = delete;
  const AddressSpace& Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    return peak_;
  }

 private:
  std::atomic<bool> stop_{false};
  AddressSpace peak_;
  std::thread thread_;
};

// What a failed step must leave as it was.
struct ListState {
  std::size_t rows = 0;
  std::size_t selected = 0;
  std::uint64_t hash = 0;
  char label[64] = {};
  int viewRows = 0;
  bool operator==(const ListState& other) const {
    return rows == other.rows && selected == other.selected && hash == other.hash &&
           std::strcmp(label, other.label) == 0 && viewRows == other.viewRows;
  }
};

ListState ListStateOf(vantrel::TForm1& form, vantrel::win32::MainWindow& window) {
  const vantrel::EntryList& entries = form.Entries();
  ListState state;
  state.rows = entries.Count();
  state.selected = entries.SelectedCount();
  Hash hash;
  std::size_t row = 0;
  entries.ForEachRow([&](std::string_view ip, std::string_view domain) {
    hash.Add(ip);
    hash.Add(std::string_view(entries.IsSelected(row++) ? "\1" : "\2", 1));
    hash.Add(domain);
    hash.Add(std::string_view("\n", 1));
  });
  state.hash = hash.Value();
  GetWindowTextA(window.lblcount(), state.label, sizeof state.label);
  state.viewRows = ListView_GetItemCount(window.lvhosts());
  return state;
}

std::uint64_t FileHash(const std::string& path) {
  static char buffer[1 << 20];
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  Hash hash;
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) hash.Add(std::string_view(buffer, got));
  CloseHandle(file);
  return hash.Value();
}

// Every file of the folder: name, size and attributes; and the hosts file's bytes.
std::string FolderStateOf(const vantrel::testing::TempFolder& folder, const std::string& hostsPath) {
  std::string state;
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA(folder.File("*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) continue;
      char line[400];
      std::snprintf(line, sizeof line, "%s %llu bytes, attributes 0x%lx; ", found.cFileName,
                    (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                    static_cast<unsigned long>(found.dwFileAttributes));
      state += line;
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  char hash[40];
  std::snprintf(hash, sizeof hash, "hosts bytes %016llx", static_cast<unsigned long long>(FileHash(hostsPath)));
  return state + hash;
}

// Whether the hosts file holds exactly the list as the writer words it.
bool FileHoldsList(const std::string& hostsPath, const vantrel::EntryList& entries) {
  Hash hash;
  vantrel::EmitHostsText(entries, [&hash](std::string_view piece) {
    hash.Add(piece);
    return true;
  });
  return FileHash(hostsPath) == hash.Value();
}

// Writes the generated text of `lines` lines to `path` in pieces.
unsigned long long GenerateHostsFile(std::size_t lines, const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  unsigned long long bytes = 0;
  vantrel::bench::HostsGenerator().Stream(lines, [&](std::string_view piece) {
    DWORD written = 0;
    WriteFile(file, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr);
    bytes += written;
  });
  CloseHandle(file);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scale_limit_bench.exe <lines>\n");
    return 3;
  }
  setvbuf(stdout, nullptr, _IONBF, 0);  // a run that dies still shows how far it got
  const std::size_t lines = std::stoul(argv[1]);

  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  std::printf("%zu-bit edition, highest address 0x%llx\n", sizeof(void*) * 8,
              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(info.lpMaximumApplicationAddress)));

  vantrel::testing::TempFolder folder;
  const std::string hostsPath = folder.File("hosts");
  auto start = Clock::now();
  const unsigned long long fileBytes = GenerateHostsFile(lines, hostsPath);
  if (fileBytes == 0) {
    std::printf("cannot write %s\n", hostsPath.c_str());
    return 3;
  }
  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_READONLY);
  std::printf("hosts file: %zu lines, %llu bytes (%.0f MB), generated in %.1f s\n", lines, fileBytes,
              static_cast<double>(fileBytes) / kMB, SecondsSince(start));

  vantrel::win32::Win32FileSystem files;
  RecordingUserInterface ui;
  vantrel::win32::Win32Collation collation;
  vantrel::bench::BenchProgram program(files, ui, collation);
  vantrel::TForm1& form = program.Form();
  vantrel::win32::MainWindow& window = program.Window();
  form.HostsFilePath = hostsPath;
  PrintMemory("at the start");

  struct Step {
    const char* name;
    vantrel::ItemHandler handler;
  };
  const Step steps[] = {{"Read Windows Hosts File", &vantrel::TForm1::ReadWindowsHostsFile},
                        {"Remove Double Entries", &vantrel::TForm1::RemoveDoubleEntries},
                        {"Write entries to Windows Hosts File", &vantrel::TForm1::WriteWindowsHostsFile}};
  int status = 0;
  for (const Step& step : steps) {
    const ListState listBefore = ListStateOf(form, window);
    const std::string filesBefore = FolderStateOf(folder, hostsPath);
    ui.Reset();
    AddressSpace peak;
    start = Clock::now();
    {
      PeakWatch watch;
      form.ClickItem(vantrel::bench::ItemOf(form, step.handler));
      UpdateWindow(window.lvhosts());
      vantrel::bench::PumpMessages();
      peak = watch.Stop();
    }
    const double seconds = SecondsSince(start);
    const bool failed = std::strcmp(ui.kind, "error") == 0;
    std::printf("%s: %s in %.1f s, %zu rows; message: %s\n", step.name, failed ? "FAILED" : "done", seconds,
                form.Entries().Count(), ui.shown > 0 ? ui.kind : "none");
    if (ui.shown > 0) std::printf("  \"%s\"\n", ui.text);
    std::printf("  memory at its peak: committed %.0f MB (%.0f MB of it above 2 GB), largest region not "
                "committed %.0f MB\n",
                peak.committedMB, peak.committedAbove2GBMB, peak.largestOpenMB[0]);
    PrintMemory("after it");
    if (!failed) {
      if (step.handler == &vantrel::TForm1::WriteWindowsHostsFile) {
        const bool holds = FileHoldsList(hostsPath, form.Entries());
        std::printf("  the hosts file holds the list: %s; %s\n", holds ? "yes" : "NO",
                    FolderStateOf(folder, hostsPath).c_str());
        if (!holds) status = 2;
      }
      continue;
    }
    const ListState listAfter = ListStateOf(form, window);
    const std::string filesAfter = FolderStateOf(folder, hostsPath);
    const bool listKept = listAfter == listBefore;
    const bool filesKept = filesAfter == filesBefore;
    std::printf("  list as before: %s (%zu rows, %zu selected, label \"%s\", list view %d rows)\n",
                listKept ? "yes" : "NO", listAfter.rows, listAfter.selected, listAfter.label, listAfter.viewRows);
    if (!listKept)
      std::printf("  before: %zu rows, %zu selected, label \"%s\", list view %d rows\n", listBefore.rows,
                  listBefore.selected, listBefore.label, listBefore.viewRows);
    std::printf("  files as before: %s (%s)\n", filesKept ? "yes" : "NO", filesAfter.c_str());
    if (!filesKept) std::printf("  before: %s\n", filesBefore.c_str());
    std::printf("  busy cursor gone: %s\n", ui.Busy() ? "NO" : "yes");
    if (!listKept || !filesKept || ui.Busy()) {
      status = 2;
      break;
    }
    if (status == 0) status = 1;
  }
  SetFileAttributesA(hostsPath.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
  return status;
}

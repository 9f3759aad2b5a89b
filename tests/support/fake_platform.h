#pragma once
// In-memory fakes of every seam, for driving TForm1 without a window.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "entries/entry_grid.h"
#include "platform/platform.h"
#include "platform/safe_write.h"

namespace vantrel::testing {

// What Windows says of a file another program holds open.
inline const std::string kSharingViolationText =
    "The process cannot access the file because it is being used by another process.";
// And of a replace that stopped halfway.
inline const std::string kHalfwayText =
    "Unable to move the replacement file to the file to be replaced. The file to be replaced has "
    "been renamed using the backup name.";

struct FakeFile {
  std::string bytes;
  std::uint32_t attributes = 0x20;  // archive
  bool lockedForWriting = false;    // another program holds it open for writing
  bool markedForDeletion = false;   // goes when its writer closes it
  std::chrono::seconds writtenAt{0};  // by the file system's clock
};

// Files keyed by full path; folders are entries with the directory bit.
// Faults are injected through the public fields.
class FakeFileSystem : public FileSystem {
 public:
  std::map<std::string, FakeFile> files;
  // The file system's own clock, which stamps what is written: ten hours
  // after the files a test puts in place were last written.
  std::chrono::seconds clock = std::chrono::hours(10);
  std::size_t diskSpace = SIZE_MAX;     // bytes that can still be written
  bool failReplace = false;
  bool failFlush = false;
  bool failSetAttributes = false;
  bool noDeletionMark = false;     // the file system cannot mark a file for deletion
  bool failClearingMark = false;
  // A replace stops halfway and neither file can move: the old target stays
  // parked beside the replacement, which stays too.
  bool replaceStopsHalfway = false;
  // Runs once, as the next replace begins: another program's turn.
  std::function<void()> onReplace;
  std::string accessDenied = "Access is denied.";
  std::string notFound = "The system cannot find the file specified.";

  void AddFolder(const std::string& path) { files[path] = FakeFile{{}, 0x10, false}; }
  bool Exists(const std::string& path) const { return files.count(path) != 0; }

  std::uint32_t GetAttributes(const std::string& path) override {
    const auto it = files.find(path);
    return it == files.end() ? kInvalidFileAttributes : it->second.attributes;
  }
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    const auto it = files.find(path);
    if (it == files.end() || failSetAttributes) return false;
    it->second.attributes = attributes;
    return true;
  }
  bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) override {
    const auto it = files.find(path);
    if (it == files.end()) return error = notFound, false;
    if (it->second.attributes & kAttributeDirectory) return error = accessDenied, false;
    if (it->second.lockedForWriting)
      return error = kSharingViolationText, false;
    bytes = it->second.bytes;
    return true;
  }
  bool ProbeWritable(const std::string& path, std::string& error) override {
    const auto it = files.find(path);
    if (it == files.end()) return error = notFound, false;
    if ((it->second.attributes & (kAttributeDirectory | kAttributeReadOnly)) != 0)
      return error = accessDenied, false;
    if (it->second.lockedForWriting)
      return error = kSharingViolationText, false;
    return true;
  }
  std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::string& error) override {
    return Create(path, false, error);
  }
  std::unique_ptr<WritableFile> CreateTemporary(const std::string& path,
                                                std::string& error) override {
    return Create(path, !noDeletionMark, error);
  }
  bool ReplaceWith(const std::string& target, const std::string& replacement,
                   const std::function<bool()>& release, Placement placement,
                   std::uint32_t attributes, ReplaceFailure& failure) override {
    if (!release()) return false;
    // From here on the name is the file system's: what throws removes it.
    try {
      if (onReplace) std::exchange(onReplace, nullptr)();
      if (failReplace) return files.erase(replacement), failure.text = accessDenied, false;
      const auto it = files.find(replacement);
      if (it == files.end()) return failure.text = notFound, false;
      // Only a target that was there is replaced; a free name stays free for
      // the replacement only as long as no other file takes it.
      if (placement == Placement::IntoFreeName && Exists(target)) {
        files.erase(it);
        failure.nameTaken = true;
        return failure.text = "The file exists.", false;
      }
      if (replaceStopsHalfway && Exists(target)) {
        failure.parked = ParkedName(replacement, 0);
        files[failure.parked] = std::move(files[target]);
        files.erase(target);
        return failure.text = kHalfwayText, false;
      }
      FakeFile& replaced = files[target];
      replaced.bytes = std::move(it->second.bytes);
      replaced.writtenAt = it->second.writtenAt;
      files.erase(replacement);
      if (attributes != kInvalidFileAttributes) replaced.attributes = attributes;
      return true;
    } catch (...) {
      files.erase(replacement);
      throw;
    }
  }
  bool RemoveFile(const std::string& path) override { return files.erase(path) != 0; }
  std::vector<std::string> FindFiles(const std::string& folder, const std::string& prefix,
                                     const std::string& suffix) override {
    std::vector<std::string> found;
    for (const auto& [path, file] : files) {
      const std::string_view name = std::string_view(path).substr(std::min(folder.size(), path.size()));
      if (path.compare(0, folder.size(), folder) == 0 && name.find_first_of("\\/") == name.npos &&
          (file.attributes & kAttributeDirectory) == 0 && name.size() >= prefix.size() + suffix.size() &&
          name.substr(0, prefix.size()) == prefix && name.substr(name.size() - suffix.size()) == suffix)
        found.push_back(path);
    }
    return found;
  }
  bool RemoveAbandoned(const std::string& path, const std::string& fresh,
                       std::chrono::seconds quiet) override {
    const auto it = files.find(path);
    const auto reference = files.find(fresh);
    if (it == files.end() || reference == files.end() || it->second.lockedForWriting ||
        it->second.markedForDeletion || reference->second.writtenAt - it->second.writtenAt < quiet)
      return false;
    files.erase(it);
    return true;
  }

  // Folder part of a path, for the "folder must exist" rule.
  static std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
  }
  std::vector<std::string> folders;  // folders that exist besides those in `files`

  // Opening fails on a missing file, a folder, or one another program holds.
  std::unique_ptr<ReadableFile> OpenExclusive(const std::string& path, std::string& error) override;
  std::size_t readableBytes = SIZE_MAX;  // how far into any file a read gets

 private:
  std::unique_ptr<WritableFile> Create(const std::string& path, bool marked, std::string& error);
};

class FakeWritableFile : public WritableFile {
 public:
  FakeWritableFile(FakeFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
  ~FakeWritableFile() override {
    const auto it = fs_.files.find(path_);
    if (it != fs_.files.end() && it->second.markedForDeletion) fs_.files.erase(it);
  }
  FakeWritableFile(const FakeWritableFile&) = delete;
  FakeWritableFile& operator=(const FakeWritableFile&) = delete;
  std::size_t Write(const char* data, std::size_t size) override {
    const std::size_t room = std::min(size, fs_.diskSpace);
    fs_.diskSpace -= room;
    FakeFile& file = fs_.files[path_];
    file.bytes.append(data, room);
    file.writtenAt = fs_.clock;
    return room;
  }
  bool Flush() override { return !fs_.failFlush; }
  bool KeepWhenClosed() override {
    FakeFile& file = fs_.files[path_];
    if (file.markedForDeletion && fs_.failClearingMark) return false;
    file.markedForDeletion = false;
    return true;
  }

 private:
  FakeFileSystem& fs_;
  std::string path_;
};

inline std::unique_ptr<WritableFile> FakeFileSystem::Create(const std::string& path, bool marked,
                                                            std::string& error) {
  const std::string folder = FolderOf(path);
  const bool folderKnown =
      folder.empty() || (files.count(folder) && (files[folder].attributes & kAttributeDirectory)) ||
      std::find(folders.begin(), folders.end(), folder) != folders.end();
  if (!folderKnown) return error = "The system cannot find the path specified.", nullptr;
  if (files.count(path)) return error = "The file exists.", nullptr;
  // Made first, as the real one is: nothing can fail once the file exists.
  auto file = std::make_unique<FakeWritableFile>(*this, path);
  FakeFile& created = files[path];
  created = FakeFile{};
  created.markedForDeletion = marked;
  created.writtenAt = clock;
  return file;
}

class FakeReadableFile : public ReadableFile {
 public:
  FakeReadableFile(FakeFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
  bool Size(std::uint64_t& size) override {
    size = fs_.files[path_].bytes.size();
    return true;
  }
  // Stops at the end of the file or at `readableBytes`, as a failed read would.
  bool CopyTo(WritableFile& target, std::uint64_t count) override {
    const std::string& bytes = fs_.files[path_].bytes;
    const std::size_t end = std::min({bytes.size(), fs_.readableBytes,
                                      offset_ + static_cast<std::size_t>(count)});
    const std::string chunk = bytes.substr(std::min(offset_, end), end - std::min(offset_, end));
    offset_ += chunk.size();
    return target.Write(chunk.data(), chunk.size()) == chunk.size() && chunk.size() == count;
  }

 private:
  FakeFileSystem& fs_;
  std::string path_;
  std::size_t offset_ = 0;
};

inline std::unique_ptr<ReadableFile> FakeFileSystem::OpenExclusive(const std::string& path,
                                                                   std::string& error) {
  const auto it = files.find(path);
  if (it == files.end()) return error = notFound, nullptr;
  if (it->second.attributes & kAttributeDirectory) return error = accessDenied, nullptr;
  if (it->second.lockedForWriting) return error = kSharingViolationText, nullptr;
  return std::make_unique<FakeReadableFile>(*this, path);
}

// Where the fake system folder below puts the hosts file.
inline const std::string kEtc = "C:\\windows\\system32\\drivers\\etc";
inline const std::string kHosts = kEtc + "\\hosts";

class FakeSystemInfo : public SystemInfo {
 public:
  std::string systemDirectory = "C:\\windows\\system32";
  std::string executablePath = "C:\\Tools\\Vantrel.exe";
  ScreenRect workArea{0, 0, 1024, 768};
  std::string SystemDirectory() override { return systemDirectory; }
  std::string ExecutablePath() override { return executablePath; }
  ScreenRect WorkArea() override { return workArea; }
};

class FakeVersionInfo : public VersionInfo {
 public:
  std::map<std::string, std::string> strings;
  std::string Get(const std::string& key) override {
    const auto it = strings.find(key);
    return it == strings.end() ? std::string() : it->second;
  }
};

class FakeProfile : public Profile {
 public:
  std::map<std::string, std::string> values;  // "file|section|key" -> value
  bool failWrites = false;
  std::vector<std::string> writes;            // keys in the order written
  static std::string Key(const std::string& f, const std::string& s, const std::string& k) {
    return f + "|" + s + "|" + k;
  }
  std::string ReadString(const std::string& f, const std::string& s, const std::string& k) override {
    const auto it = values.find(Key(f, s, k));
    return it == values.end() ? std::string() : it->second;
  }
  bool WriteString(const std::string& f, const std::string& s, const std::string& k,
                   const std::string& v) override {
    if (failWrites) return false;
    values[Key(f, s, k)] = v;
    writes.push_back(k);
    return true;
  }
};

// Records what the program shows; dialogs answer from a script.
class FakeUserInterface : public UserInterface {
 public:
  struct Message {
    std::string kind;  // "error", "information", "confirm"
    std::string text;
    bool cursorBusy;   // the cursor's state when the box came up
  };
  std::vector<Message> messages;
  std::deque<bool> confirmAnswers;            // default: No
  std::deque<std::string> dialogChoices;      // empty string = cancel
  std::vector<FileDialog> dialogsShown;       // as they were when shown
  bool busy = false;
  int busyCalls = 0;

  void ShowError(const std::string& text) override { messages.push_back({"error", text, busy}); }
  void ShowInformation(const std::string& text) override {
    messages.push_back({"information", text, busy});
  }
  bool Confirm(const std::string& text) override {
    messages.push_back({"confirm", text, busy});
    if (confirmAnswers.empty()) return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
  }
  bool Execute(FileDialog& dialog) override {
    dialogsShown.push_back(dialog);
    if (dialogChoices.empty()) return false;
    const std::string choice = dialogChoices.front();
    dialogChoices.pop_front();
    if (choice.empty()) return false;
    dialog.fileName = choice;
    return true;
  }
  void SetBusyCursor(bool value) override {
    busy = value;
    ++busyCalls;
  }

  // The user in front of the entry grid dialog: edits the cells it is shown
  // and returns true for OK, false for Cancel or the close box. Without a
  // user the dialog is cancelled untouched.
  std::function<bool(EntryGrid&)> gridUser;
  struct GridShown {
    std::string caption;
    bool infoShown;
    std::size_t rowCount;
    bool cursorBusy;
  };
  std::vector<GridShown> gridsShown;

  void ShowEntryGrid(GridCells& cells) override {
    gridsShown.push_back({cells.Caption(), cells.InfoShown(), cells.RowCount(), busy});
    if (gridUser && gridUser(dynamic_cast<EntryGrid&>(cells))) cells.SetEntriesAccepted(true);
  }
};

class FakeMainView : public MainView {
 public:
  WindowSize outerSize{754, 568};
  int left = 0, top = 0;
  std::string caption = "Form1";
  std::string countText = "lblcount";
  int entriesChanged = 0;
  int panelChanged = 0;
  bool closed = false;

  WindowSize OuterSize() override { return outerSize; }
  void SetPosition(int l, int t) override { left = l, top = t; }
  void SetCaption(const std::string& c) override { caption = c; }
  void SetCountText(const char* t) noexcept override { countText = t; }
  void EntriesChanged() override { ++entriesChanged; }
  void PanelChanged() noexcept override { ++panelChanged; }
  void Close() override { closed = true; }
};

// Letter case of ASCII ignored, every other byte by its value; counts the
// comparisons, its clones' included, so tests can see how many a command made.
class FakeCollation : public Collation {
 public:
  mutable std::atomic<std::size_t> comparisons{0};

  static unsigned char Fold(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32) : byte;
  }
  int Compare(std::string_view a, std::string_view b) const override {
    ++counter_->comparisons;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
      if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
  std::size_t SortKey(std::string_view text, unsigned char* out,
                      std::size_t capacity) const override {
    if (text.size() <= capacity) {
      for (std::size_t i = 0; i < text.size(); ++i) out[i] = Fold(text[i]);
    }
    return text.size();
  }
  std::unique_ptr<Collation> Clone() const override {
    auto copy = std::make_unique<FakeCollation>();
    copy->counter_ = counter_;
    return copy;
  }

 private:
  const FakeCollation* counter_ = this;
};

// Counts flushes; `onFlush` lets a test note, at that moment, what the
// files and message boxes hold, which shows the order of events.
class FakeResolverCache : public ResolverCache {
 public:
  int flushes = 0;
  std::function<void()> onFlush;
  void Flush() override {
    ++flushes;
    if (onFlush) onFlush();
  }
};

// All fakes together, wired into a Platform. A test that needs a seam of its
// own (a file system with a fault, the real INI files) passes it to
// PlatformWith, which wires it in the fakes' place and keeps the others.
struct FakePlatform {
  FakeFileSystem files;
  FakeSystemInfo system;
  FakeVersionInfo version;
  FakeProfile profile;
  FakeUserInterface ui;
  FakeMainView view;
  FakeCollation collation;
  FakeResolverCache resolverCache;
  Platform platform{files, system, version, profile, ui, view, collation, resolverCache};

  // Each replacement takes the place of the seam it implements; it must
  // outlive the Platform, as the fakes must.
  template <typename... Replacements>
  Platform PlatformWith(Replacements&... replacements) {
    static_assert(((Seams::kImplemented<Replacements> == 1) && ...),
                  "each replacement implements exactly one seam");
    static_assert(Seams::kNoneTwice<Replacements...>, "one replacement per seam");
    return Platform{Chosen<FileSystem>(files, replacements...),
                    Chosen<SystemInfo>(system, replacements...),
                    Chosen<VersionInfo>(version, replacements...),
                    Chosen<Profile>(profile, replacements...),
                    Chosen<UserInterface>(ui, replacements...),
                    Chosen<MainView>(view, replacements...),
                    Chosen<Collation>(collation, replacements...),
                    Chosen<ResolverCache>(resolverCache, replacements...)};
  }

 private:
  template <typename Seam, typename... Types>
  static constexpr int kCountOf = (0 + ... + int{std::is_base_of_v<Seam, Types>});
  template <typename... Seam>
  struct SeamList {
    template <typename T>
    static constexpr int kImplemented = (0 + ... + kCountOf<Seam, T>);
    template <typename... Types>
    static constexpr bool kNoneTwice = ((kCountOf<Seam, Types...> <= 1) && ...);
  };
  using Seams =
      SeamList<FileSystem, SystemInfo, VersionInfo, Profile, UserInterface, MainView, Collation,
               ResolverCache>;

  template <typename Seam, typename... Replacements>
  static Seam& Chosen(Seam& fake, Replacements&... replacements) {
    Seam* chosen = &fake;
    auto consider = [&chosen](auto& replacement) {
      if constexpr (std::is_base_of_v<Seam, std::remove_reference_t<decltype(replacement)>>)
        chosen = &replacement;
    };
    (consider(replacements), ...);
    return *chosen;
  }
};

}  // namespace vantrel::testing

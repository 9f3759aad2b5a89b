#include "win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <new>

#include "entries/entry_list.h"
#include "platform/safe_write.h"
#include "win32/handles.h"
#include "win32/wide_text.h"

namespace vantrel::win32 {
namespace {

constexpr DWORD kChunk = 1u << 30;  // ReadFile and WriteFile take 32-bit sizes

bool IsSharingConflict(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

// Replacing also meets a scanner as access denied or as a replaced file that
// cannot be removed yet.
bool IsReplaceConflict(DWORD code) {
  return IsSharingConflict(code) || code == ERROR_ACCESS_DENIED ||
         code == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// A move that does not replace meets a file that holds the name already.
bool IsNameTaken(DWORD code) { return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS; }

// Puts the system's text for `code` into `error`; always false.
bool Fail(DWORD code, std::string& error) {
  error = SystemErrorText(code);
  return false;
}

bool Succeeded(DWORD code, std::string& error) { return code == ERROR_SUCCESS || Fail(code, error); }

// The mark a file system without it refuses; the handle needs DELETE access.
bool SetDeletion(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(remove)};
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                    sizeof disposition) != FALSE;
}

// 100 ns ticks since 1601, as FILETIME counts them.
ULONGLONG Ticks(const FILETIME& time) {
  return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// The bits SetFileAttributesW takes; none of them means "normal".
DWORD SettableAttributes(std::uint32_t attributes) {
  constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                              FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD settable = attributes & kSettable;
  return settable != 0 ? settable : FILE_ATTRIBUTE_NORMAL;
}

class Win32WritableFile : public WritableFile {
 public:
  // Made before the file is created, so that nothing can fail once it exists.
  void Adopt(UniqueHandle file, bool marked) {
    file_ = std::move(file);
    marked_ = marked;
  }

  std::size_t Write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size - done, kChunk));
      DWORD wrote = 0;
      if (!WriteFile(file_.get(), data + done, ask, &wrote, nullptr) || wrote == 0) break;
      done += wrote;
    }
    return done;
  }

  bool Flush() override { return FlushFileBuffers(file_.get()) != FALSE; }

  bool KeepWhenClosed() override {
    if (marked_ && !SetDeletion(file_.get(), false)) return false;
    marked_ = false;
    return true;
  }

 private:
  UniqueHandle file_;
  bool marked_ = false;
};

class Win32ReadableFile : public ReadableFile {
 public:
  explicit Win32ReadableFile(UniqueHandle file) : file_(std::move(file)) {}

  bool Size(std::uint64_t& size) override {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file_.get(), &length)) return false;
    size = static_cast<std::uint64_t>(length.QuadPart);
    return true;
  }

  bool CopyTo(WritableFile& target, std::uint64_t count) override {
    constexpr DWORD kBuffer = 1u << 20;
    const std::unique_ptr<char[]> buffer(new char[kBuffer]);
    while (count > 0) {
      const DWORD ask = static_cast<DWORD>(std::min<std::uint64_t>(count, kBuffer));
      DWORD got = 0;
      // Zero bytes means the file ended before its size said it would.
      if (!ReadFile(file_.get(), buffer.get(), ask, &got, nullptr) || got == 0) return false;
      if (target.Write(buffer.get(), got) != got) return false;
      count -= got;
    }
    return true;
  }

 private:
  UniqueHandle file_;
};

}  // namespace

// Fetched wide and kept as UTF-8, like the paths it is shown with.
std::string SystemErrorText(unsigned long code) {
  wchar_t buffer[1024];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, buffer, 1024, nullptr);
  while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' ||
                        buffer[length - 1] == L' '))
    --length;
  if (length == 0) return "System error " + std::to_string(code);
  return Utf8FromWide(std::wstring_view(buffer, length));
}

template <class Attempt>
DWORD Win32FileSystem::WhileHeld(Attempt&& attempt, bool (*held)(DWORD)) {
  return RetryWhileHeld(clock_, RetryBudget{}, attempt, held);
}

DWORD Win32FileSystem::Open(UniqueHandle& file, const std::string& path, DWORD access, DWORD share,
                            DWORD disposition, DWORD flags) {
  const WidePath widePath(path);
  return WhileHeld(
      [&] { return api_.Open(widePath.c_str(), access, share, disposition, flags, file); },
      IsSharingConflict);
}

// Renames `from` to `to`, written through to the disk.
DWORD Win32FileSystem::Move(const wchar_t* from, const wchar_t* to, IfTaken ifTaken) {
  return WhileHeld([&] { return api_.Move(from, to, ifTaken); }, IsReplaceConflict);
}

// The new bytes are in place: an attribute that cannot be set is no failed write.
void Win32FileSystem::PutAttributes(const wchar_t* path, std::uint32_t attributes) noexcept {
  WhileHeld([&] { return api_.SetAttributes(path, SettableAttributes(attributes)); },
            IsSharingConflict);
}

// What a failed replace leaves of the new file goes at once, with its name
// converted already: nothing of the failed write stays.
void Win32FileSystem::Discard(const wchar_t* replacement) noexcept {
  WhileHeld([&] { return api_.Delete(replacement); }, IsSharingConflict);
}

// The backup holds the replaced bytes and may carry their read-only bit. The
// new bytes are in place: one that cannot be removed now goes at the next
// restart, since the leftover sweep never removes a parked file.
void Win32FileSystem::RemoveBackup(const wchar_t* backup) noexcept {
  api_.SetAttributes(backup, FILE_ATTRIBUTE_NORMAL);
  const DWORD code = WhileHeld([&] { return api_.Delete(backup); }, IsReplaceConflict);
  if (code != ERROR_SUCCESS && code != ERROR_FILE_NOT_FOUND)
    MoveFileExW(backup, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

// A parked name beside `replacement` that no file has, for ReplaceFileW's
// backup; empty when there is none. ReplaceFileW overwrites a backup that
// is there, and a parked file may be the only copy of an earlier old file.
std::string Win32FileSystem::UnusedName(const std::string& replacement) {
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    std::string name = ParkedName(replacement, attempt);
    const WidePath wideName(name);
    DWORD attributes = 0;
    if (api_.GetAttributes(wideName.c_str(), attributes) != ERROR_SUCCESS) return name;
  }
  return std::string();
}

DWORD Win32FileSystem::AttributesOf(const wchar_t* path) {
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  WhileHeld([&] { return api_.GetAttributes(path, attributes); }, IsSharingConflict);
  return attributes;
}

// Only the system's "not found" says a name is free: an attribute read that
// fails otherwise tells nothing.
bool Win32FileSystem::IsFree(const wchar_t* path) noexcept {
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  return WhileHeld([&] { return api_.GetAttributes(path, attributes); }, IsSharingConflict) ==
         ERROR_FILE_NOT_FOUND;
}

std::uint32_t Win32FileSystem::GetAttributes(const std::string& path) {
  const WidePath widePath(path);
  return AttributesOf(widePath.c_str());
}

bool Win32FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  const WidePath widePath(path);
  const DWORD settable = SettableAttributes(attributes);
  return WhileHeld([&] { return api_.SetAttributes(widePath.c_str(), settable); },
                   IsSharingConflict) == ERROR_SUCCESS;
}

bool Win32FileSystem::ReadWholeFile(const std::string& path, std::string& bytes,
                                    std::string& error) {
  UniqueHandle file;
  if (!Succeeded(Open(file, path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN),
                error))
    return false;

  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return Fail(GetLastError(), error);
  // Hosts text longer than one text of the list holds is no hosts file;
  // refusing it keeps every size below in 32 bits on both editions.
  // The 32-bit edition's strings stop at 2 GB: beyond what a string can
  // hold, or what memory gives, it is a lack of memory.
  if (!EntryList::FitsOneText(static_cast<unsigned long long>(size.QuadPart)))
    return Fail(ERROR_FILE_TOO_LARGE, error);
  if (static_cast<unsigned long long>(size.QuadPart) > bytes.max_size())
    return Fail(ERROR_NOT_ENOUGH_MEMORY, error);
  try {
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
  } catch (const std::exception&) {  // bad_alloc, length_error
    return Fail(ERROR_NOT_ENOUGH_MEMORY, error);
  }

  // Writers are shut out while the handle is open, so the size holds.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kChunk));
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + done, ask, &got, nullptr)) {
      bytes.clear();
      return Fail(GetLastError(), error);
    }
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return true;
}

bool Win32FileSystem::ProbeWritable(const std::string& path, std::string& error) {
  UniqueHandle file;
  return Succeeded(Open(file, path, GENERIC_WRITE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL), error);
}

std::unique_ptr<WritableFile> Win32FileSystem::Create(const std::string& path, bool marked,
                                                      std::string& error) {
  auto writable = std::make_unique<Win32WritableFile>();
  UniqueHandle file;
  // DELETE access lets the file be marked for deletion.
  if (!Succeeded(Open(file, path, GENERIC_WRITE | DELETE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL),
                 error))
    return nullptr;
  // Marked by the very next call, with nothing in between that could fail,
  // wait or take memory. FILE_FLAG_DELETE_ON_CLOSE would mark it within the
  // create itself, but
  // that mark cannot be cleared before the rename: FileDispositionInfo
  // leaves it, and FileDispositionInfoEx, which clears it, needs Windows 10
  // and is missing in Wine 8.
  const bool isMarked = marked && SetDeletion(file.get(), true);
  writable->Adopt(std::move(file), isMarked);
  return writable;
}

std::unique_ptr<WritableFile> Win32FileSystem::CreateNew(const std::string& path,
                                                         std::string& error) {
  return Create(path, false, error);
}

std::unique_ptr<WritableFile> Win32FileSystem::CreateTemporary(const std::string& path,
                                                               std::string& error) {
  return Create(path, true, error);
}

// ReplaceFileW. Whatever it leaves, the new file has taken the target's
// place or is gone, except where a replace that stopped halfway could put
// neither file in place (see Recover). Its error code is not taken on trust
// before the new bytes go: a failure that left no file at the target's name
// stopped halfway too, whatever it says (older Wine reports
// ERROR_UNABLE_TO_REMOVE_REPLACED after moving the target away).
DWORD Win32FileSystem::Replace(const wchar_t* to, const wchar_t* from, const wchar_t* parked,
                               Left& left) noexcept {
  const DWORD code = WhileHeld([&] { return api_.Replace(to, from, parked); }, IsReplaceConflict);
  if (code == ERROR_SUCCESS) {
    RemoveBackup(parked);
    return code;
  }
  if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 || IsFree(to))
    return Recover(to, from, parked, left);
  Discard(from);
  return code;
}

// ReplaceFileW stopped halfway, or failed and left the target's name free:
// the old file sits at the parked name (if the replace moved it at all),
// the new one at its own, and the target's name is free, unless another
// program has written a file there since. The new file goes there, or else the old
// one back, whichever a holder lets go of first; neither move replaces a
// file that has taken the name (that program's write stands, and the old
// file, which it may never have seen, stays parked). Where neither can move,
// both stay: they are the only copies of the old bytes and of the new.
DWORD Win32FileSystem::Recover(const wchar_t* to, const wchar_t* from, const wchar_t* parked,
                               Left& left) noexcept {
  const wchar_t* placed = nullptr;
  // The new bytes first, waited for as any held file is.
  DWORD code = Move(from, to, IfTaken::Fail);
  if (code == ERROR_SUCCESS) placed = from;
  if (placed == nullptr && !IsNameTaken(code)) {
    code = WhileHeld(
        [&] {
          const DWORD newFile = api_.Move(from, to, IfTaken::Fail);
          if (newFile == ERROR_SUCCESS) placed = from;
          if (newFile == ERROR_SUCCESS || IsNameTaken(newFile)) return newFile;
          const DWORD oldFile = api_.Move(parked, to, IfTaken::Fail);
          if (oldFile == ERROR_SUCCESS) placed = parked;
          if (oldFile == ERROR_SUCCESS || IsNameTaken(oldFile)) return oldFile;
          return IsReplaceConflict(newFile) ? newFile : oldFile;  // waits while either is held
        },
        IsReplaceConflict);
  }
  if (placed == from) {
    RemoveBackup(parked);
    return ERROR_SUCCESS;
  }
  // The target holds a whole file again: the new bytes go, as in any failed write.
  if (placed == parked) {
    Discard(from);
    return ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
  }
  // Another program's file has the name, or neither could move. The old
  // bytes stay parked, if the replace parked them at all (a target that
  // another program removed was not); the new ones stay only beside them,
  // as the one other copy while the name is empty.
  left.nameTaken = IsNameTaken(code);
  left.parkedStays = !IsFree(parked);
  if (left.nameTaken || !left.parkedStays) Discard(from);
  return left.nameTaken ? code : ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

// A target that is not there: nothing to park. The new file moves into the
// free name only, never over a file that another program created there
// meanwhile, and nothing of a failed write stays.
DWORD Win32FileSystem::MoveIntoPlace(const wchar_t* to, const wchar_t* from, Left& left) noexcept {
  const DWORD code = Move(from, to, IfTaken::Fail);
  if (code != ERROR_SUCCESS) {
    left.nameTaken = IsNameTaken(code);
    Discard(from);
  }
  return code;
}

bool Win32FileSystem::ReplaceWith(const std::string& target, const std::string& replacement,
                                  const std::function<bool()>& release, Placement placement,
                                  std::uint32_t attributes, ReplaceFailure& failure) {
  // Every name is converted before anything moves: from the replace on no
  // step needs memory, so neither its recovery nor what follows can fail for
  // want of it. A parked name makes every partial failure of a replace leave
  // the old file under a name of its own, from where it is put back.
  const WidePath wideTarget(target);
  const WidePath wideReplacement(replacement);
  const wchar_t* const to = wideTarget.c_str();
  const wchar_t* const from = wideReplacement.c_str();
  const bool replacing =
      placement == Placement::OverTheTarget && AttributesOf(to) != INVALID_FILE_ATTRIBUTES;
  std::string parkedName = replacing ? UnusedName(replacement) : std::string();
  // No free parked name: nothing moves, the replacement goes with its mark.
  if (replacing && parkedName.empty()) return Fail(ERROR_FILE_EXISTS, failure.text);
  const WidePath wideParked(parkedName);
  // The replacement keeps its deletion mark through every step above.
  if (!release()) return false;
  Left left;
  const DWORD code = replacing ? Replace(to, from, wideParked.c_str(), left)
                               : MoveIntoPlace(to, from, left);
  if (code != ERROR_SUCCESS) {
    failure.nameTaken = left.nameTaken;
    if (left.parkedStays) failure.parked = std::move(parkedName);  // moved: needs no memory
    return Fail(code, failure.text);
  }
  if (attributes != kInvalidFileAttributes) PutAttributes(to, attributes);
  return true;
}

bool Win32FileSystem::RemoveFile(const std::string& path) {
  const WidePath widePath(path);
  // A scanner may still hold a file that was just closed.
  return WhileHeld([&] { return api_.Delete(widePath.c_str()); }, IsSharingConflict) ==
         ERROR_SUCCESS;
}

std::vector<std::string> Win32FileSystem::FindFiles(const std::string& folder,
                                                    const std::string& prefix,
                                                    const std::string& suffix) {
  std::vector<std::string> found;
  const WidePath pattern(folder + prefix + "*" + suffix);
  WIN32_FIND_DATAW entry{};
  const UniqueFind search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
  if (search.get() == INVALID_HANDLE_VALUE) return found;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      found.push_back(folder + Utf8FromWide(entry.cFileName));
  } while (FindNextFileW(search.get(), &entry));
  return found;
}

bool Win32FileSystem::RemoveAbandoned(const std::string& path, const std::string& fresh,
                                      std::chrono::seconds quiet) {
  // No sharing and no waiting: any other handle (a running write's own)
  // makes the open fail at once, and so does a pending deletion. A link is
  // removed itself, never what it points to.
  const WidePath widePath(path);
  UniqueHandle file;
  if (api_.Open(widePath.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, OPEN_EXISTING,
                FILE_FLAG_OPEN_REPARSE_POINT, file) != ERROR_SUCCESS)
    return false;
  FILETIME written{};
  if (!GetFileTime(file.get(), nullptr, nullptr, &written)) return false;
  // The file system stamped both times, the local clock neither.
  const WidePath wideFresh(fresh);
  WIN32_FILE_ATTRIBUTE_DATA reference{};
  if (!GetFileAttributesExW(wideFresh.c_str(), GetFileExInfoStandard, &reference)) return false;
  const auto quietTicks = static_cast<ULONGLONG>(quiet.count()) * 10'000'000u;
  if (Ticks(reference.ftLastWriteTime) < Ticks(written) + quietTicks) return false;
  return SetDeletion(file.get(), true);
}

std::unique_ptr<ReadableFile> Win32FileSystem::OpenExclusive(const std::string& path,
                                                             std::string& error) {
  UniqueHandle file;
  if (!Succeeded(Open(file, path, GENERIC_READ, 0, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN),
                error))
    return nullptr;
  return std::make_unique<Win32ReadableFile>(std::move(file));
}

}  // namespace vantrel::win32
